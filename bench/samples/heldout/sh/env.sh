export PATH="$HOME/.local/bin:$PATH"
export EDITOR=vim
alias ll='ls -la'
source ~/.bashrc

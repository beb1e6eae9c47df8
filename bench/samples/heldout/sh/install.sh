sudo apt-get update
sudo apt-get install -y build-essential cmake git
git clone https://example.org/project.git
cd project && mkdir build && cd build
cmake .. && make -j"$(nproc)"

#!/usr/bin/env bash
# What one run of the highlighting engine costs, by the kind of run libtintara
# plans (tintara/fragment_batch.cpp, cost_of): the mean wall time of ROUNDS
# runs over 1, 8 and 32 small blocks, laid out as libtintara lays them out.
#   shared: one definition (c) for all blocks, --config-file
#   fresh:  a definition with state (sh) under a name of its own per block, --data-dir
#   nested: a definition with nested sections (html, with css and js) in a folder of its own per block
#   single: one html block through standard input
# A run's start is the time for 1 block; each further block costs
# (time for 32 - time for 1) / 31.
#
#   bench/run_costs.sh [ROUNDS]
set -euo pipefail
rounds=${1:-20}
defs=/usr/share/highlight/langDefs
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

c='int main(int argc, char **argv) {\n  printf("%%d arguments\\n", argc);\n  return N;\n}\n'
sh='if [ -f "$configN" ]; then\n  echo "using $configN"\nfi\nmake -j"$(nproc)" && sudo make install\n'
html='<!doctype html>\n<html>\n<head><style type="text/css">p { color: red; }</style>\n<script>const n = N;</script></head>\n<body><p>Hi</p></body>\n</html>\n'

mkdir -p shared fresh/data/langDefs nested/data/langDefs out
fresh_map="FileMapping={"; nested_map="FileMapping={"
for n in $(seq 1 32); do
  printf "${c//N/$n}" >shared/$n
  printf "${sh//N/$n}" >fresh/$n.tintara$n
  ln -s $defs/sh.lang fresh/data/langDefs/tintara$n.lang
  fresh_map+="{ Lang=\"tintara$n\", Extensions={\"tintara$n\"} },"
  printf "${html//N/$n}" >nested/$n.tintara$n
  mkdir nested/data/langDefs/tintara$n
  for l in html css js php jsp java; do ln -s $defs/$l.lang nested/data/langDefs/tintara$n/$l.lang; done
  nested_map+="{ Lang=\"tintara$n/html\", Extensions={\"tintara$n\"} },"
done
echo "$fresh_map}" >fresh/data/filetypes.conf
echo "$nested_map}" >nested/data/filetypes.conf
printf "${html//N/1}" >single.html

mean_us() {
  local start=$(date +%s%N)
  for _ in $(seq "$rounds"); do "$@" >/dev/null 2>&1 </dev/null; done
  echo $(( ($(date +%s%N) - start) / rounds / 1000 ))
}
files() { local kind=$1 count=$2; for n in $(seq 1 "$count"); do
  if [ "$kind" = shared ]; then echo $n; else echo $n.tintara$n; fi; done; }
run() {
  local kind=$1 count=$2
  case $kind in
    shared) (cd shared && mean_us highlight -O html -f --config-file=$defs/c.lang -q -d ../out $(files shared "$count")) ;;
    *) (cd $kind && mean_us highlight -O html -f --data-dir="$work/$kind/data" -q -d ../out $(files $kind "$count")) ;;
  esac
}
printf '%-7s %9s %9s %9s %12s\n' kind "1 (us)" "8 (us)" "32 (us)" "block (us)"
for kind in shared fresh nested; do
  one=$(run $kind 1); eight=$(run $kind 8); all=$(run $kind 32)
  printf '%-7s %9d %9d %9d %12d\n' $kind "$one" "$eight" "$all" $(( (all - one) / 31 ))
done
single=$(start=$(date +%s%N); for _ in $(seq "$rounds"); do highlight -O html -f --config-file=$defs/html.lang <single.html >/dev/null; done; echo $(( ($(date +%s%N) - start) / rounds / 1000 )))
printf '%-7s %9d\n' single "$single"

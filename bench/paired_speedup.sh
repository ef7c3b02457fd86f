#!/bin/sh
# The speed-up of the search on several threads over one, from paired runs.
#
#   bench/paired_speedup.sh [RUNS [THREADS [ENGINE]]]
#
# Runs the five longest searches of the bench suite (middle games at levels
# 11 and 12, exact endgames at levels 7 and 12), each a `search` process,
# first on one thread and then on THREADS (default 2), RUNS times (default
# 15) in turn, and prints the median wall time of each and the median and
# range of the pairs' ratios. A parallel search throws away a different
# share of its work on every run, so one run says little.
set -eu
runs=${1:-15}
threads=${2:-2}
engine=${3:-build/virelle-engine}

searches() {
  "$engine" search --threads "$1" --level 11 "----------O-X----OOXX-O-XXXXXXXXXXOOXXX-X--OXXX---OOOO-----O-O-- O"
  "$engine" search --threads "$1" --level 12 "---------OOO--O--XOO--O-XOOXXXXXOOXOOO--OOOOOOOXOX-OOO-X--XOO--X X"
  "$engine" search --threads "$1" --level 12 "-OOO------OXO----OXOXOO-XXXOOXOXXXOOOOXXXOXOXOOXO-OOOOO----O-O-- X"
  "$engine" search --threads "$1" --level 7 "-OOO-----OOXO--X-OOOXOX-XXXOOXOXXXOOOOXXXOXOXOOXO-XXXXOX--XO-O-O O"
  "$engine" search --threads "$1" --level 12 "OOOX----OOXX-X--OXXXXXXOOOOOXOOOOXXXXOXOO--OX-XO-XXXXXOO----XO-- O"
}

seconds() {
  start=$(date +%s.%N)
  searches "$1" >/dev/null
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { print b - a }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

one=$(mktemp) several=$(mktemp) ratios=$(mktemp)
trap 'rm -f "$one" "$several" "$ratios"' EXIT
searches 1 >/dev/null  # warm-up
i=0
while [ "$i" -lt "$runs" ]; do
  a=$(seconds 1)
  b=$(seconds "$threads")
  echo "$a" >>"$one"
  echo "$b" >>"$several"
  awk -v a="$a" -v b="$b" 'BEGIN { print a / b }' >>"$ratios"
  i=$((i + 1))
done
printf '1 thread:   median %.3f s\n' "$(median <"$one")"
printf '%d threads: median %.3f s\n' "$threads" "$(median <"$several")"
printf 'speed-up:   median %.2fx, pairs %.2fx to %.2fx (%d pairs)\n' "$(median <"$ratios")" \
  "$(sort -g "$ratios" | head -n 1)" "$(sort -g "$ratios" | tail -n 1)" "$runs"

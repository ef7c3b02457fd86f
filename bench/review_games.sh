#!/bin/sh
# How long the review of whole games takes on two cores.
#
#   bench/review_games.sh [ENGINE]
#
# Plays five whole games between the computer's levels (`play --level L
# --human-level H`), then reviews each with `analyse --threads 2` pinned to
# the first two processors (taskset -c 0,1), and prints for each game its
# records and how many of its positions the solver took, the review's wall
# time, then the median and the longest.
set -eu
engine=${1:-build/virelle-engine}
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT

times=$folder/times
for pair in "8 6" "6 8" "4 4" "10 2" "2 10"; do
  set -- $pair
  game=$folder/game-$1-$2.vir
  "$engine" play --level "$1" --human-level "$2" --save "$game" >/dev/null
  start=$(date +%s.%N)
  taskset -c 0,1 "$engine" analyse --threads 2 "$game" >"$folder/review"
  end=$(date +%s.%N)
  seconds=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", b - a }')
  records=$(grep -c '^ply=' "$folder/review")
  exact=$(grep -c '^ply=.* exact=yes' "$folder/review" || true)
  echo "levels $1/$2: $records records, $exact exact, $seconds s"
  echo "$seconds" >>"$times"
done
sort -g "$times" | awk '{ v[NR] = $1 } END { printf "median %.1f s, longest %.1f s\n", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2, v[NR] }'

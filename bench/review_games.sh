#!/bin/sh
# How long the review of whole games takes on two cores.
#
#   bench/review_games.sh [ENGINE]
#
# Plays five whole games between the computer's levels (`play --level L
# --human-level H`), then reviews each with `analyse --threads 2` pinned to
# the first two processors (taskset -c 0,1), and prints for each game its
# records and how many of them are exact, the review's wall time and the
# processor time of both threads (on a shared machine the wall time grows
# with the others' load, the processor time much less), then the medians
# and the longest. Needs /usr/bin/time (Debian's package time).
set -eu
engine=${1:-build/virelle-engine}
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT

times=$folder/times
for pair in "8 6" "6 8" "4 4" "10 2" "2 10"; do
  set -- $pair
  game=$folder/game-$1-$2.vir
  "$engine" play --level "$1" --human-level "$2" --save "$game" >/dev/null
  /usr/bin/time -f '%e %U %S' -o "$folder/time" taskset -c 0,1 "$engine" analyse --threads 2 "$game" >"$folder/review"
  read -r wall user system <"$folder/time"
  records=$(grep -c '^ply=' "$folder/review")
  exact=$(grep -c '^ply=.* exact=yes' "$folder/review" || true)
  processor=$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.1f", u + s }')
  echo "levels $1/$2: $records records, $exact exact, $wall s, processor $processor s"
  echo "$wall $processor" >>"$times"
done
median() { sort -g | awk '{ v[NR] = $1 } END { printf "%.1f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
longest() { sort -g | tail -n 1; }
wallMedian=$(cut -d' ' -f1 "$times" | median)
wallLongest=$(cut -d' ' -f1 "$times" | longest)
processorMedian=$(cut -d' ' -f2 "$times" | median)
processorLongest=$(cut -d' ' -f2 "$times" | longest)
echo "wall: median $wallMedian s, longest $wallLongest s; processor: median $processorMedian s, longest $processorLongest s"

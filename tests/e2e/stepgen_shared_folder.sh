#!/usr/bin/env bash
# Pairs of stepgen runs started together in one folder, each with 300 steps;
# run b's axioms are run a's goals under the same names, so a problem built
# from the other run's context has its goal among its axioms. In every pair
# either one run is refused (status 1, the folder named, nothing of it left
# in the folder) and the other leaves exactly what it leaves alone, or the
# two did not overlap and the folder holds the second one's files. No
# problem may hold its goal among its axioms.
# Usage: stepgen_shared_folder.sh STEPGEN [PAIRS]; prints the counts.
set -u
stepgen=$1
pairs=${2:-3}
steps=300
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for ((i = 1; i <= steps; i++)); do
  printf 'fof(ax%d,axiom,p(c%d)).\nfof(s%d,theorem,q(c%d)).\n' "$i" "$i" "$i" "$i" >>"$work/a.p"
  printf 'fof(ax%d,axiom,q(c%d)).\nfof(s%d,theorem,p(c%d)).\n' "$i" "$i" "$i" "$i" >>"$work/b.p"
done
for run in a b; do
  mkdir "$work/alone_$run"
  (cd "$work/alone_$run" && "$stepgen" -a -n "$work/$run.p" >/dev/null 2>&1) || {
    echo "run $run alone failed"
    exit 1
  }
done

# The problems of `folder` whose goal stands among their axioms.
goal_among_axioms() {
  awk 'FNR == 1 { delete axiom }
       /^fof\(ax[0-9]*,axiom,/ { f = $0; sub(/^fof\(ax[0-9]*,axiom,/, "", f); axiom[f] = 1 }
       /^fof\(goal, conjecture,/ { f = $0; sub(/^fof\(goal, conjecture,/, "", f); if (f in axiom) n++ }
       END { print n + 0 }' "$1"/theorems/*.p
}

refused=0 serial=0 failed=0 mixed=0
for ((k = 1; k <= pairs; k++)); do
  dir="$work/pair$k"
  mkdir "$dir"
  (cd "$dir" && exec "$stepgen" -a -n "$work/a.p" >/dev/null 2>"$work/err_a") &
  pid_a=$!
  (cd "$dir" && exec "$stepgen" -a -n "$work/b.p" >/dev/null 2>"$work/err_b") &
  pid_b=$!
  wait "$pid_a"
  status_a=$?
  wait "$pid_b"
  status_b=$?
  bad=$(goal_among_axioms "$dir")
  mixed=$((mixed + bad))
  held="Folder $(cd "$dir" && pwd -P) is held by another stepgen run"
  if [[ $status_a$status_b == 10 && $(cat "$work/err_a") == "$held" ]]; then
    winner=b
    refused=$((refused + 1))
  elif [[ $status_a$status_b == 01 && $(cat "$work/err_b") == "$held" ]]; then
    winner=a
    refused=$((refused + 1))
  elif [[ $status_a$status_b == 00 ]]; then
    # Not overlapping: the later run's files replace the earlier one's.
    if diff -r -q "$work/alone_a" "$dir" >/dev/null; then winner=a; else winner=b; fi
    serial=$((serial + 1))
  else
    echo "pair $k: statuses $status_a $status_b; a said: $(cat "$work/err_a"); b said: $(cat "$work/err_b")"
    failed=$((failed + 1))
    continue
  fi
  if ! diff -r -q "$work/alone_$winner" "$dir" >/dev/null || ((bad != 0)); then
    echo "pair $k: the folder is not what run $winner leaves alone ($bad problems hold their goal as an axiom)"
    diff -r -q "$work/alone_$winner" "$dir" | head -5
    failed=$((failed + 1))
  fi
done
echo "pairs $pairs: one run refused in $refused, runs one after the other in $serial, failed $failed;" \
  "problems with their goal among their axioms: $mixed"
((failed == 0))

#!/usr/bin/env bash
# The batch's overall limit ends it with its final block ("Time limit
# reached!" and the statistics) printed once, as the last lines of its
# standard output: its solver, here still parsing a large problem, ends
# before that block and prints nothing after it, also once the run's last
# process has ended. Both batch modes, each run in a session of its own
# (its processes are those of its group).
set -u
prover=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
command -v setsid > /dev/null || { echo "skipped: no setsid"; exit 77; }
source "$(dirname "$0")/batch_helpers.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Some 24 MB, seconds of parsing, far past the limit of 1 s.
awk 'BEGIN { for (i = 0; i < 600000; i++) printf "fof(l%d, axiom, p%d => p%d).\n", i, i, i + 1;
             print "fof(goal, conjecture, p600000)." }' > "$work/large.p"
write_batch_file "$work/batch.txt" 60 1 "$work/large.p" "$work/large.out"

status=0
for mode in casc_ltb casc_simple_ltb; do
  setsid "$prover" --mode "$mode" --input_file "$work/batch.txt" > "$work/out" 2> "$work/err" &
  pid=$!
  await_process_end "$pid" 300
  kill -9 "$pid" 2> /dev/null
  wait "$pid"
  code=$?
  if ! await_group_end "$pid"; then
    fail "$mode: processes left after the batch: $(group_processes "$pid")"
    kill -9 -- "-$pid" 2> /dev/null
  fi
  # The block: "Time limit reached!", then the statistics between two rules.
  after=$(sed -n '/^Time limit reached!$/,$p' "$work/out" | tail -n +2)
  rules=$(grep -c '^------------------------------$' <<< "$after")
  if [[ $code != 1 || $(grep -c '^Time limit reached!$' "$work/out") != 1 || $rules != 2 ||
    $(tail -n 1 "$work/out") != ------------------------------ ]]; then
    fail "$mode: exit code $code (1 expected), not one final block at the end of the output"
  fi
done
exit $status

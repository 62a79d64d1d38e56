#!/usr/bin/env bash
# A problem cut by the batch's overall limit (1 s, against a problem limit
# of 30 s): once the batch process has ended, its solver and slices end on
# their parent-death signal and report it, and the writer copies those
# reports before it ends, so the output file ends with an "Aborted by
# signal SIGHUP" report and its statistics. Two runs of each batch mode,
# each in a session of its own (its processes are those of its group).
set -u
prover=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
# A problem of no category with a first slice list: its slices run the
# fallback codes, given all the time left, so that only the end of the batch
# ends them.
comb=$(cd "$(dirname "$0")/cases/batch_overall_limit" && pwd)/comb.p
command -v setsid > /dev/null || { echo "skipped: no setsid"; exit 77; }
source "$(dirname "$0")/batch_helpers.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$comb" "$work/comb.p"
write_batch_file "$work/batch.txt" 30 1 "$work/comb.p" "$work/comb.out"

status=0
for mode in casc_ltb casc_simple_ltb; do
  for run in 1 2; do
    label="$mode run $run"
    rm -f "$work/comb.out"
    setsid "$prover" --mode "$mode" --input_file "$work/batch.txt" > "$work/out" 2>&1 &
    pid=$!
    wait "$pid"
    code=$?
    if ! await_group_end "$pid"; then
      echo "$label: processes left"
      status=1
      kill -9 -- "-$pid" 2> /dev/null
    fi
    if [[ $code != 1 ]] || ! grep -qx 'Time limit reached!' "$work/out"; then
      echo "$label: the batch did not end at its overall limit (exit code $code)"
      status=1
    fi
    # The last section that the file shows begun: a slice's first line, a
    # report of an end, or a status line.
    last=$(grep -E '^(Aborted by signal |Time limit reached!|% |[^ ]+ on comb$)' "$work/comb.out" | tail -n 1)
    if [[ $last != "Aborted by signal SIGHUP on $work/comb.p" ||
      $(tail -n 2 "$work/comb.out" | head -n 1) != "------------------------------" ]]; then
      echo "$label: the output file does not end with an abort report and its statistics:"
      cat "$work/comb.out"
      status=1
    fi
  done
done
exit $status

#!/usr/bin/env bash
# A problem cut by the batch's overall limit (1 s, against a problem limit
# of 30 s): the batch process hangs up its solver, whose slices end and
# report it as the solver does, and the writer copies those reports before
# it ends, so the output file ends with an "Aborted by
# signal SIGHUP" report and its statistics. Two runs of each batch mode,
# each in a session of its own (its processes are those of its group).
# A loaded machine may reach the overall limit before the solver has
# started a slice; such a run shows nothing of the abort reports (it may
# leave no output file at all), so it is repeated with the overall limit
# doubled, up to 16 s, which still cuts the problem.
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
status=0
# run_cut MODE LABEL OVERALL_LIMIT: one run of the batch; 2 when no slice
# had started before the overall limit, else 0 or 1 by the checks.
run_cut() {
  local mode=$1 label=$2 code last result=0
  write_batch_file "$work/batch.txt" 30 "$3" "$work/comb.p" "$work/comb.out"
  rm -f "$work/comb.out"
  setsid "$prover" --mode "$mode" --input_file "$work/batch.txt" > "$work/out" 2>&1 &
  local pid=$!
  wait "$pid"
  code=$?
  if ! await_group_end "$pid" 300; then
    echo "$label: processes left"
    result=1
    kill -9 -- "-$pid" 2> /dev/null
  fi
  if [[ $code != 1 ]] || ! grep -qx 'Time limit reached!' "$work/out"; then
    echo "$label: the batch did not end at its overall limit (exit code $code)"
    result=1
  fi
  if ! grep -q '^slice pid ' "$work/out"; then
    return $((result == 0 ? 2 : result))
  fi
  # The last section that the file shows begun: a slice's first line, a
  # report of an end, or a status line.
  last=$(grep -E '^(Aborted by signal |Time limit reached!|% |[^ ]+ on comb$)' "$work/comb.out" 2> /dev/null | tail -n 1)
  if [[ $last != "Aborted by signal SIGHUP on $work/comb.p" ||
    $(tail -n 2 "$work/comb.out" | head -n 1) != "------------------------------" ]]; then
    echo "$label: a slice started, but the output file does not end with an abort report and its statistics:"
    cat "$work/comb.out" 2> /dev/null || echo "(no output file)"
    result=1
  fi
  return $result
}

for mode in casc_ltb casc_simple_ltb; do
  for run in 1 2; do
    for limit in 1 2 4 8 16; do
      run_cut "$mode" "$mode run $run (overall limit $limit s)" "$limit"
      result=$?
      [[ $result != 2 ]] && break
      echo "$mode run $run: no slice started within the overall limit of $limit s"
    done
    if [[ $result == 2 ]]; then
      echo "$mode run $run: no slice started within any overall limit"
      status=1
    elif [[ $result != 0 ]]; then
      status=1
    fi
  done
done
exit $status

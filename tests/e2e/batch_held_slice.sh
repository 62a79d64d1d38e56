#!/usr/bin/env bash
# A slice of a batch problem stopped for good, or killed from outside, while
# the problem's proof is on the way holds nothing up and leaves no second
# result: the chain problem (its proof about half a megabyte) goes to an
# output fifo read at 50 kB/s, then agatha; every slice of the chain problem
# gets the signal once it blocks writing into a pipe, or once it has run a
# second, whichever comes first. Both batch modes, SIGSTOP under a problem
# limit of 2 s and SIGKILL under 3 s, overall limit 30 s. Each run must end
# well before its overall limit (26 s; a batch held by a stopped slice ends
# only there), agatha must have been tried, and the chain file must hold at
# most one status line and a whole proof, or a cut told by its last line or
# on standard error (then with a nonzero exit code).
set -u
prover=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
examples=$(cd "$(dirname "$0")/../../examples" && pwd)
command -v setsid > /dev/null || { echo "skipped: no setsid"; exit 77; }
[[ -r /proc/self/wchan ]] || { echo "skipped: no /proc/PID/wchan"; exit 77; }
command -v python3 > /dev/null || { echo "skipped: no python3"; exit 77; }
source "$(dirname "$0")/batch_helpers.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
write_chain_problem "$work/chain.p"
cp "$examples/agatha.p" "$work/agatha.p"
status=0

failed() {
  echo "FAIL $label: $*"
  echo "--- standard error:"
  cat "$work/err"
  status=1
}

for mode in casc_ltb casc_simple_ltb; do
  for signal in STOP KILL; do
    label="$mode, SIG$signal"
    limit=$([[ $signal == STOP ]] && echo 2 || echo 3)
    rm -f "$work/chain.out" "$work/agatha.out" "$work/copy" "$work/copy.ready"
    mkfifo "$work/chain.out"
    write_batch_problems "$work/batch.txt" "$limit" 30 "$work/chain.p" "$work/chain.out" \
      "$work/agatha.p" "$work/agatha.out"
    start_slow_reader 50000 "$work/copy" "$work/chain.out"
    start=$SECONDS
    setsid "$prover" --mode "$mode" --input_file "$work/batch.txt" > "$work/out" 2> "$work/err" &
    pid=$!
    declare -A seen=()
    signalled=0
    # The chain problem's slices, until its solver has ended.
    while kill -0 "$pid" 2> /dev/null && ! grep -q "^% SZS status Ended for $work/chain.p" "$work/out"; do
      for slice in $(sed -n 's/^slice pid \([0-9]*\) .*/\1/p' "$work/out"); do
        [[ ${seen[$slice]:-} == done ]] && continue
        [[ -z ${seen[$slice]:-} ]] && seen[$slice]=$SECONDS
        wchan=
        { read -r wchan < "/proc/$slice/wchan"; } 2> /dev/null
        if [[ $wchan == *pipe_write ]] || ((SECONDS - ${seen[$slice]} >= 1)); then
          kill -s "$signal" "$slice" 2> /dev/null && signalled=$((signalled + 1))
          seen[$slice]=done
        fi
      done
      sleep 0.05
    done
    await_process_end "$pid" 600
    seconds=$((SECONDS - start))
    kill -9 -- "-$pid" 2> /dev/null
    wait "$pid"
    code=$?
    await_process_end "$copier" 100 || kill "$copier" 2> /dev/null
    wait "$copier" 2> /dev/null
    unset seen
    statuses=$(grep -c "^% SZS status" "$work/copy" 2> /dev/null)
    starts=$(grep -c "^% SZS output start" "$work/copy" 2> /dev/null)
    ends=$(grep -c "^% SZS output end" "$work/copy" 2> /dev/null)
    echo "$label: exit $code after about $seconds s (problem limit $limit s), $signalled slices signalled;" \
      "chain file: $statuses status lines, $starts proofs begun, $ends ended, last line: $(tail -n 1 "$work/copy" | cut -c1-100)"
    ((seconds <= 26)) || failed "the batch took $seconds s"
    grep -q "^% SZS status" "$work/agatha.out" 2> /dev/null || failed "agatha was not tried"
    ((statuses <= 1 && starts <= 1)) || failed "more than one status line or proof in the chain file"
    if ((starts != ends)); then
      tail -n 1 "$work/copy" | grep -q "^% Output cut for " || grep -q "^Cannot write output file $work/chain.out" "$work/err" ||
        failed "a cut proof that is not told"
      [[ $code != 0 ]] || failed "a cut proof with exit code 0"
    fi
  done
done
exit $status

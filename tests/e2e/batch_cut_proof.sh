#!/usr/bin/env bash
# A slice killed in the middle of its proof leaves no success behind: the
# proof of a 3,000-link chain (about half a megabyte) goes to an output fifo
# that the test keeps open but does not read, so the slice that writes it
# blocks once the fifo and the pipe are full. That slice is killed; then the
# fifo is read. The next slice that refutes the problem must write its own
# proof, so the batch reports Theorem only with a whole proof in the file.
# Both batch modes, each in a session of its own.
# The limits are generous (200 s for the problem, 400 s overall), so that
# a loaded machine whose slices run out of their own times still reaches a
# fallback slice with time enough to refute the chain; a batch that works
# ends at its first Theorem, long before them.
set -u
prover=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
command -v setsid > /dev/null || { echo "skipped: no setsid"; exit 77; }
[[ -r /proc/self/wchan ]] || { echo "skipped: no /proc/PID/wchan"; exit 77; }
source "$(dirname "$0")/batch_helpers.sh"

work=$(mktemp -d)
trap 'exec 3>&- 4<&- 2> /dev/null; rm -rf "$work"' EXIT
write_chain_problem "$work/chain.p"
mkfifo "$work/chain.out"
write_batch_file "$work/batch.txt" 200 400 "$work/chain.p" "$work/chain.out"

# The slice of this run that is blocked writing into a pipe, if any.
blocked_slice() {
  local pid
  for pid in $(sed -n 's/^slice pid \([0-9]*\) .*/\1/p' "$work/out"); do
    [[ $(cat "/proc/$pid/wchan" 2> /dev/null) == *pipe_write ]] && echo "$pid" && return
  done
}

status=0
for mode in casc_ltb casc_simple_ltb; do
  # A reader that reads nothing yet, so that the writer's open succeeds.
  exec 3<> "$work/chain.out"
  setsid "$prover" --mode "$mode" --input_file "$work/batch.txt" > "$work/out" 2> "$work/err" 3>&- &
  pid=$!
  # Until a slice blocks or the batch ends, for 300 s at the most.
  slice=
  for _ in $(seq 1 6000); do
    slice=$(blocked_slice)
    [[ -n $slice ]] && break
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.05
  done
  if [[ -z $slice ]]; then
    echo "$mode: no slice blocked in its proof"
    cat "$work/out" "$work/err"
    kill -9 -- "-$pid" 2> /dev/null
    exec 3>&-
    status=1
    continue
  fi
  kill -9 "$slice"
  # The copy reads from a descriptor opened before the test's own reader
  # closes, so that the fifo never lacks one.
  exec 4< "$work/chain.out"
  exec 3>&-
  cat <&4 > "$work/copy" &
  reader=$!
  exec 4<&-
  await_process_end "$pid" 4500
  kill -9 -- "-$pid" 2> /dev/null
  wait "$pid"
  code=$?
  await_process_end "$reader" 100 || kill "$reader"
  wait "$reader"
  starts=$(grep -c '^% SZS output start' "$work/copy")
  # The last proof begun in the file is whole.
  last=$(grep -E '^% SZS output (start|end)' "$work/copy" | tail -n 1)
  if [[ $code != 0 ]] || ! grep -q '^% SZS status Theorem for ' "$work/out"; then
    echo "$mode: the batch did not report Theorem (exit code $code)"
    cat "$work/out" "$work/err"
    status=1
  fi
  if [[ $starts -lt 2 || $last != "% SZS output end"* ]]; then
    echo "$mode: Theorem without a whole proof ($starts proofs begun, last marker: $last)"
    status=1
  fi
done
exit $status

#!/usr/bin/env bash
# A slice killed from outside leaves no success behind: the proof of a
# 3,000-link chain (about half a megabyte) goes to an output fifo read at
# 60 kB/s (slower than it comes, but with progress, so that the writer is
# not cut). The first slice that blocks writing into a pipe, or else the
# first that still runs, is killed. A killed slice delivers nothing; the
# slice that refutes the problem delivers its own proof, so the batch
# reports Theorem only with a whole proof in the file.
# Both batch modes, each in a session of its own.
# The limits are generous (200 s for the problem, 400 s overall), so that
# a loaded machine whose slices run out of their own times still reaches a
# fallback slice with time enough to refute the chain; a batch that works
# ends at its first Theorem, long before them.
set -u
prover=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
command -v setsid > /dev/null || { echo "skipped: no setsid"; exit 77; }
[[ -r /proc/self/wchan ]] || { echo "skipped: no /proc/PID/wchan"; exit 77; }
command -v python3 > /dev/null || { echo "skipped: no python3"; exit 77; }
source "$(dirname "$0")/batch_helpers.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
write_chain_problem "$work/chain.p"
mkfifo "$work/chain.out"
write_batch_file "$work/batch.txt" 200 400 "$work/chain.p" "$work/chain.out"

# The slice of this run that is blocked writing into a pipe, else the
# first one that still runs, if any.
blocked_slice() {
  local pid running=
  for pid in $(sed -n 's/^slice pid \([0-9]*\) .*/\1/p' "$work/out"); do
    [[ $(cat "/proc/$pid/wchan" 2> /dev/null) == *pipe_write ]] && echo "$pid" && return
    [[ -z $running ]] && kill -0 "$pid" 2> /dev/null && running=$pid
  done
  echo "$running"
}

status=0
for mode in casc_ltb casc_simple_ltb; do
  rm -f "$work/copy" "$work/copy.ready"
  start_slow_reader 60000 "$work/copy" "$work/chain.out"
  setsid "$prover" --mode "$mode" --input_file "$work/batch.txt" > "$work/out" 2> "$work/err" &
  pid=$!
  # Until a slice blocks or the batch ends, for 300 s at the most.
  slice=
  for _ in $(seq 1 6000); do
    slice=$(blocked_slice)
    [[ -n $slice ]] && break
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.05
  done
  if [[ -n $slice ]]; then
    kill -9 "$slice"
  else
    # Every slice ended before one could be killed: the outcome still holds.
    echo "$mode: no slice left to kill"
  fi
  await_process_end "$pid" 4500
  kill -9 -- "-$pid" 2> /dev/null
  wait "$pid"
  code=$?
  await_process_end "$copier" 100 || kill "$copier"
  wait "$copier"
  starts=$(grep -c '^% SZS output start' "$work/copy")
  # The last proof begun in the file is whole.
  last=$(grep -E '^% SZS output (start|end)' "$work/copy" | tail -n 1)
  if [[ $code != 0 ]] || ! grep -q '^% SZS status Theorem for ' "$work/out"; then
    echo "$mode: the batch did not report Theorem (exit code $code)"
    cat "$work/out" "$work/err"
    status=1
  fi
  if [[ $starts -lt 1 || $last != "% SZS output end"* ]]; then
    echo "$mode: Theorem without a whole proof ($starts proofs begun, last marker: $last)"
    status=1
  fi
done
exit $status

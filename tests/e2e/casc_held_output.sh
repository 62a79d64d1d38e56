#!/usr/bin/env bash
# Whatever holds the standard output of a competition run, the run ends by
# its limit, with at most one status line, and a proof is whole or its cut
# is told (a line on standard error, exit code 1):
# - the chain problem's half-megabyte proof under -t 2 behind a 4 KiB pipe
#   that is never read;
# - the same under -t 3, the pipe read from 2.5 s on, and the slice stopped
#   for good (SIGSTOP) while it writes its proof, or, where it never waits
#   for the pipe, while it runs.
# The bound checked is wide (the limit and 15 s), since the machine may be
# loaded; a run held by its output never ends at all.
set -u
prover=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
reader=$(cd "$(dirname "$0")" && pwd)/slow_reader.py
command -v python3 > /dev/null || { echo "skipped: no python3"; exit 77; }
source "$(dirname "$0")/batch_helpers.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
write_chain_problem "$work/chain.p"
status=0

# await_run_end PID TENTHS: 1 when the process still runs after that long.
await_run_end() {
  for _ in $(seq 1 "$2"); do
    ended "$1" && return 0
    sleep 0.1
  done
  return 1
}

failed() {
  echo "FAIL: $*"
  echo "--- standard error:"
  cat "$work/err"
  status=1
}

# The pipe is never read: the reader sleeps far longer than the run takes.
start=$SECONDS
python3 "$reader" 1000 0 "$work/out" -- "$prover" --mode casc -t 2 --input_file "$work/chain.p" \
  > "$work/code" 2> "$work/err" &
runner=$!
await_child "$runner" talvoro
run=$child
if [[ -z $run ]]; then
  failed "no run started"
else
  await_run_end "$run" 600
  seconds=$((SECONDS - start))
  kill -9 "$run" 2> /dev/null
  kill "$runner" 2> /dev/null
  wait "$runner" 2> /dev/null
  echo "never-read pipe, limit 2 s: ended after about $seconds s; standard error: $(cat "$work/err")"
  ((seconds <= 17)) || failed "never-read pipe: the run took $seconds s against its limit of 2 s"
  grep -q "^The output of chain was cut: " "$work/err" || failed "never-read pipe: no cut told"
fi

# The slice stopped for good.
start=$SECONDS
python3 "$reader" 2.5 0 "$work/out" -- "$prover" --mode casc -t 3 --input_file "$work/chain.p" \
  > "$work/code" 2> "$work/err" &
runner=$!
await_child "$runner" talvoro
run=$child
slice=
first=
while [[ -n $run ]] && ! ended "$run"; do
  children_of "$run"
  slice=${children[0]:-}
  if [[ -n $slice ]]; then
    wchan=
    { read -r wchan < "/proc/$slice/wchan"; } 2> /dev/null
    # Stopped while it waits for the pipe, or after its first second.
    [[ $wchan == *pipe_write ]] && break
    [[ -z $first ]] && first=$SECONDS
    ((SECONDS - first >= 1)) && break
  fi
  sleep 0.02
done
[[ -n $slice ]] && kill -STOP "$slice" 2> /dev/null
if ! await_run_end "$runner" 600; then
  failed "stopped slice: the run still runs 60 s after its start"
  kill -9 "$run" 2> /dev/null
fi
wait "$runner"
code=$(cat "$work/code")
seconds=$((SECONDS - start))
statuses=$(grep -c "^% SZS status" "$work/out")
starts=$(grep -c "^% SZS output start" "$work/out")
ends=$(grep -c "^% SZS output end Proof for chain" "$work/out")
echo "stopped slice, limit 3 s: exit $code after about $seconds s, $statuses status lines, $starts proofs begun," \
  "$ends ended, $(wc -c < "$work/out") bytes; standard error: $(cat "$work/err")"
((seconds <= 18)) || failed "stopped slice: the run took $seconds s against its limit of 3 s"
((statuses <= 1 && starts <= 1)) || failed "stopped slice: more than one status line or proof"
if ((starts != ends)); then
  grep -q "^The output of chain was cut: " "$work/err" || failed "stopped slice: a cut proof not told"
  [[ $code != 0 ]] || failed "stopped slice: a cut proof with exit code 0"
fi
exit $status

#!/usr/bin/env bash
# Ends the competition mode's parent by a signal sent to it alone while a
# slice runs: SIGHUP, two SIGTERMs, SIGPIPE. However the parent ends, no
# process of the run may be left and nothing may be written after the
# parent's end. Every run has its own session, so its processes are those
# of its process group.
set -u
prover=$1
problem=$(cd "$(dirname "$0")/../tools/casc" && pwd)/endless.p
command -v setsid > /dev/null || { echo "skipped: no setsid"; exit 77; }
source "$(dirname "$0")/batch_helpers.sh"

out=$(mktemp)
trap 'rm -f "$out"' EXIT
status=0

# One ending: its name, the parent's expected exit code, the signals sent.
run() {
  local name=$1 expected=$2
  shift 2
  : > "$out"
  setsid "$prover" --mode casc -t 20 --input_file "$problem" > "$out" 2>&1 &
  local pid=$!
  # A slice has printed its first line; looked for as long as the run goes.
  if ! await_line "$out" " on endless" "$pid"; then
    echo "$name: no slice started"
    cat "$out"
    status=1
    kill -9 -- "-$pid" 2> /dev/null
    wait "$pid"
    return
  fi
  sleep 0.2
  for signal in "$@"; do
    kill -s "$signal" "$pid"
    sleep 0.2
  done
  wait "$pid"
  local code=$?
  local size
  size=$(wc -c < "$out")
  local left
  left=$(group_processes "$pid")
  if [[ -n $left ]]; then
    echo "$name: processes left after the parent's end:"
    echo "$left"
    status=1
  fi
  # A slice left behind is given (at most 10 s) to show what it writes.
  for _ in $(seq 1 100); do
    [[ -z $(group_processes "$pid") ]] && break
    sleep 0.1
  done
  sleep 0.5
  if [[ $(wc -c < "$out") != "$size" ]]; then
    echo "$name: output grew after the parent's end from $size bytes to:"
    cat "$out"
    status=1
  fi
  if [[ $code != "$expected" ]]; then
    echo "$name: exit code $code, expected $expected"
    status=1
  fi
  kill -9 -- "-$pid" 2> /dev/null
}

run SIGHUP 2 HUP
run "two SIGTERMs" 2 TERM TERM
run SIGPIPE 141 PIPE
exit $status

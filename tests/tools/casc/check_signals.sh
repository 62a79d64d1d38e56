#!/usr/bin/env bash
# Signals sent to a competition run on a problem without proof:
# 1. SIGINT to the whole process group while a slice runs ends the run with
#    "% Terminated by SIGINT!", the status User and exit code 3;
# 2. SIGKILL to the running slice only fails that slice: the next slice
#    starts and the run never reports success.
# Each run must print exactly one "% SZS status" line.
# check_signals.sh <talvoro> <endless.p>
set -u
prover=$1
problem=$2
name=$(basename "$problem" .p)
work=$(mktemp -d)
run_pid=
trap '[[ -n $run_pid ]] && kill -KILL -- -"$run_pid" 2>/dev/null; rm -rf "$work"' EXIT
status=0

fail() {
  echo "FAIL: $*"
  echo "--- output:"
  cat "$work/out"
  echo "---"
  status=1
}

# Waits (at most 30 s) until the output holds at least $2 lines that hold $1.
wait_for() {
  local tries
  for ((tries = 0; tries < 600; tries++)); do
    if (($(grep -cF -- "$1" "$work/out") >= $2)); then
      return 0
    fi
    if ! kill -0 "$run_pid" 2>/dev/null; then
      return 1
    fi
    sleep 0.05
  done
  return 1
}

# Starts the run in a process group of its own (job control), as a terminal
# would start it.
start_run() {
  set -m
  "$prover" --mode casc "$@" --input_file "$problem" > "$work/out" 2>&1 &
  run_pid=$!
  set +m
}

finish_run() {
  wait "$run_pid"
  code=$?
  run_pid=
}

one_status_line() {
  local count
  count=$(grep -c '^% SZS status' "$work/out")
  [[ $count == 1 ]] || fail "$count SZS status lines"
}

# 1. Ctrl-C during a slice.
start_run -t 60
if wait_for " on $name" 1; then
  sleep 0.2
  kill -INT -- -"$run_pid"
  finish_run
  [[ $code == 3 ]] || fail "SIGINT: exit code $code, expected 3"
  grep -qx '% Terminated by SIGINT!' "$work/out" || fail "SIGINT: no termination line"
  grep -qx "% SZS status User for $name" "$work/out" || fail "SIGINT: no User status"
  one_status_line
else
  finish_run
  fail "SIGINT: no slice started"
fi

# 2. The running slice killed from outside. A slice may end by itself while
# the test looks for it, so the test kills the first slice process it finds
# alive (not yet a zombie).
start_run -t 4
if wait_for " on $name" 1; then
  killed=0
  for ((tries = 0; tries < 500 && !killed; tries++)); do
    slice=$(pgrep -P "$run_pid" | head -n 1)
    if [[ -n $slice ]]; then
      started=$(grep -cF " on $name" "$work/out")
      state=$(awk '{print $3}' "/proc/$slice/stat" 2>/dev/null)
      if [[ -n $state && $state != Z ]] && kill -KILL "$slice" 2>/dev/null; then
        killed=1
      fi
    fi
    ((killed)) || sleep 0.01
  done
  if ((killed)); then
    wait_for " on $name" $((started + 1)) || fail "SIGKILL: no next slice started"
  else
    fail "SIGKILL: no running slice found"
  fi
  finish_run
  [[ $code == 1 ]] || fail "SIGKILL: exit code $code, expected 1"
  if grep -q -e '^% Success' -e '^% SZS status Theorem' -e '^% SZS status Unsatisfiable' "$work/out"; then
    fail "SIGKILL: success reported"
  fi
  grep -qE "^% SZS status (Timeout|GaveUp) for $name\$" "$work/out" || fail "SIGKILL: no Timeout or GaveUp status"
  one_status_line
else
  finish_run
  fail "SIGKILL: no slice started"
fi

exit $status

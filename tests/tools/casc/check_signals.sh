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
source "$(dirname "$0")/../../e2e/batch_helpers.sh"
work=$(mktemp -d)
run_pid=
trap '[[ -n $run_pid ]] && kill -KILL -- -"$run_pid" 2>/dev/null; rm -rf "$work"' EXIT
status=0

# Prints the pid of a slice of the run that is alive (not yet a zombie) and
# is not $1, waiting at most 30 s; fails when none comes or the run ends.
# A slice's lines reach the output only when it ends, so the test finds
# running slices among the run's children.
running_slice() {
  local tries slice
  for ((tries = 0; tries < 3000; tries++)); do
    children_of "$run_pid"
    for slice in "${children[@]}"; do
      if ! ended "$slice" && [[ $slice != "${1:-}" ]]; then
        echo "$slice"
        return 0
      fi
    done
    ended "$run_pid" && return 1
    sleep 0.01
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
if running_slice > /dev/null; then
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
# alive; the killed slice delivers nothing, and a next slice must start.
# The limit leaves the next slice its time however slowly the first was
# found.
start_run -t 10
if running_slice > /dev/null; then
  killed=0
  for ((tries = 0; tries < 100 && killed == 0; tries++)); do
    slice=$(running_slice) || break
    kill -KILL "$slice" 2>/dev/null && killed=$slice
  done
  if ((killed)); then
    running_slice "$killed" > /dev/null || fail "SIGKILL: no next slice started"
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

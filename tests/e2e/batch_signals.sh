#!/usr/bin/env bash
# Signals that no batch process handles itself and whose default action
# ends a process at once (SIGUSR1, SIGUSR2, SIGPROF, SIGVTALRM, SIGPIPE,
# SIGSTKFLT, SIGSYS and the real-time signals; not SIGXFSZ, which the
# program ignores so that a write past a file-size limit fails), sent to
# the whole process group of a casc_ltb or casc_simple_ltb run while its
# slices run: every process ends, still killed by that signal, and no
# System V semaphore set is left. A second argument repeats every run that many
# times (once by default); the variable SIGNALS may name the signals to try
# instead of all of them (as kill -s takes them, e.g. "PIPE RTMIN"). Each run has an IPC namespace of its own (so
# that only its own sets are counted; needs unshare --ipc) and a session of
# its own (its processes are those of its group).
set -u
prover=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
repeats=${2:-1}
endless=$(cd "$(dirname "$0")/../tools/casc" && pwd)/endless.p
command -v setsid > /dev/null || { echo "skipped: no setsid"; exit 77; }
command -v ipcs > /dev/null || { echo "skipped: no ipcs"; exit 77; }
unshare --ipc true 2> /dev/null || { echo "skipped: unshare --ipc is not allowed here"; exit 77; }
helpers=$(cd "$(dirname "$0")" && pwd)/batch_helpers.sh
source "$helpers"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$endless" "$work/endless.p"
write_batch_file "$work/batch.txt" 60 60 "$work/endless.p" "$work/endless.out"

# One run in its own IPC namespace; prints "code C left P sets S" or why
# the signal could not be sent.
one_run() {
  unshare --ipc bash -c '
    prover=$1 mode=$2 signal=$3 work=$4
    source "$5"
    setsid "$prover" --mode "$mode" --input_file "$work/batch.txt" > "$work/out" 2>&1 &
    pid=$!
    started=no
    for _ in $(seq 1 600); do
      grep -q "^slice pid " "$work/out" && started=yes && break
      sleep 0.05
    done
    if [[ $started != yes ]]; then
      echo "no slice started"
      kill -9 -- "-$pid" 2> /dev/null
      exit
    fi
    sleep 0.3
    kill -s "$signal" -- "-$pid"
    for _ in $(seq 1 300); do
      kill -0 "$pid" 2> /dev/null || break
      sleep 0.1
    done
    kill -9 "$pid" 2> /dev/null
    wait "$pid" 2> /dev/null
    code=$?
    await_group_end "$pid"
    left=$(group_processes "$pid" | wc -l)
    kill -9 -- "-$pid" 2> /dev/null
    sets=$(ipcs -s | awk "tolower(\$1) ~ /^0x7a1c/" | wc -l)
    echo "code $code left $left sets $sets"
  ' run "$prover" "$@" "$work" "$helpers" 2> /dev/null
}

status=0
for mode in casc_ltb casc_simple_ltb; do
  for signal in ${SIGNALS:-USR1 USR2 PROF VTALRM PIPE STKFLT SYS RTMIN RTMAX}; do
    number=$(kill -l "$signal")
    expected="code $((128 + number)) left 0 sets 0"
    for ((run = 1; run <= repeats; run++)); do
      result=$(one_run "$mode" "$signal")
      if [[ $result != "$expected" ]]; then
        echo "$mode, SIG$signal to the group (run $run): $result, expected $expected"
        status=1
      fi
    done
  done
done
exit $status

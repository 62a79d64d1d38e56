#!/usr/bin/env bash
# A batch whose child is held for good leaves nothing behind: 5 s after the
# batch process has ended, no process of the run and no semaphore set is
# left. Both batch modes, three ways:
# - fifo: the output file is a fifo whose reader has stopped reading, so
#   that the writer blocks on it and the slice writing the proof blocks in
#   the pipe while it holds the output lock; the overall limit ends the
#   batch;
# - late: the same, with a problem limit that ends first, so that the
#   blocked slice is killed and the solver blocks in the pipe with its
#   closing lines until the overall limit ends the batch;
# - slice: the first slice is stopped (SIGSTOP) and never resumed; its
#   problem ends at its limit all the same, the next problem is solved,
#   and the batch ends with 0;
# - solver: the solver is stopped and never resumed by whoever stopped it;
#   the batch continues it after its problem's limit, so that it ends its
#   problem, and the next problem is solved.
# Each run has an IPC namespace of its own (so that only its own sets are
# counted; needs unshare --ipc) and a session of its own (its processes are
# those of its group).
set -u
prover=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
endless=$(cd "$(dirname "$0")/../tools/casc" && pwd)/endless.p
command -v setsid > /dev/null || { echo "skipped: no setsid"; exit 77; }
command -v ipcs > /dev/null || { echo "skipped: no ipcs"; exit 77; }
unshare --ipc true 2> /dev/null || { echo "skipped: unshare --ipc is not allowed here"; exit 77; }
helpers=$(cd "$(dirname "$0")" && pwd)/batch_helpers.sh
source "$helpers"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
write_chain_problem "$work/chain.p"
cp "$endless" "$work/endless.p"
mkfifo "$work/stalled.out"
write_batch_file "$work/fifo.txt" 30 6 "$work/chain.p" "$work/stalled.out"
write_batch_file "$work/late.txt" 4 12 "$work/chain.p" "$work/stalled.out"
write_batch_problems "$work/two.txt" 4 60 "$work/endless.p" "$work/endless.out" "$work/chain.p" "$work/chain.out"

# One run in its own IPC namespace: prints "code C left P sets S", P and S
# counted 5 s after the batch process ended.
one_run() {
  unshare --ipc bash -c '
    prover=$1 mode=$2 way=$3 work=$4
    source "$5"
    batch=$work/two.txt
    case $way in
      fifo | late) batch=$work/$way.txt && exec 3<> "$work/stalled.out" ;;
    esac
    setsid "$prover" --mode "$mode" --input_file "$batch" > "$work/out" 2> "$work/err" 3>&- &
    pid=$!
    if [[ $way == slice || $way == solver ]]; then
      for _ in $(seq 1 600); do
        grep -q "^slice pid " "$work/out" && break
        sleep 0.05
      done
      if [[ $way == slice ]]; then
        kill -STOP "$(sed -n "s/^slice pid \([0-9]*\) .*/\1/p" "$work/out" | head -1)"
      else
        kill -STOP "$(sed -n "s/^solver pid //p" "$work/out" | head -1)"
      fi
    fi
    # Far past the overall limit of either batch file.
    for _ in $(seq 1 900); do
      kill -0 "$pid" 2> /dev/null || break
      sleep 0.1
    done
    kill -9 "$pid" 2> /dev/null
    wait "$pid" 2> /dev/null
    code=$?
    sleep 5
    left=$(group_processes "$pid" | wc -l)
    sets=$(ipc_sets)
    kill -9 -- "-$pid" 2> /dev/null
    exec 3>&-
    echo "code $code left $left sets $sets"
  ' run "$prover" "$@" "$work" "$helpers" 2> /dev/null
}

status=0
for mode in casc_ltb casc_simple_ltb; do
  for way in fifo late slice solver; do
    case $way in
      fifo | late) expected="code 1 left 0 sets 0" ;;
      slice) expected="code 0 left 0 sets 0" ;;
      solver) expected="code 0 left 0 sets 0" ;;
    esac
    result=$(one_run "$mode" "$way")
    if [[ $result != "$expected" ]]; then
      echo "$mode, $way: $result, expected $expected"
      echo "--- output:"; grep -v '^slice pid ' "$work/out"; echo "--- error:"; cat "$work/err"; echo "---"
      status=1
    fi
    if [[ $way == slice || $way == solver ]] && ! grep -qx "% SZS status Theorem for $work/chain.p" "$work/out"; then
      echo "$mode, $way: the next problem was not solved"
      status=1
    fi
  done
done
exit $status

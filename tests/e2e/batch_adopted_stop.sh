#!/usr/bin/env bash
# What the batch process adopts from a killed solver leaves with the batch,
# also when it is stopped for good: a batch of SYO623-1 (no slice proves it
# in seconds) and a trivial theorem; once the first solver runs a slice,
# the solver, one of its running slices and its writer are stopped
# (SIGSTOP; the solver first, so that it continues neither) and never
# continued, and then the solver is killed, so that the slice and the
# writer, whose pending hang-ups wait for a SIGCONT, are the batch
# process's. The limits (60 s a problem, 120 s in all) only bound the run
# where the batch would hang. Two ways:
# - end: the first problem gives up, its file told lost, the second is
#   proved, and the batch ends with 1;
# - hup: the second problem is SYO623-1 too, and the batch process gets
#   SIGHUP while it runs, once the stopped slice is its child.
# Once the batch process has ended, no process of its session (its own,
# from setsid) is left, nor a semaphore set in its IPC namespace. Both
# batch modes.
set -u
prover=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
bench=${2:-$(cd "$(dirname "$0")/../../.." && pwd)/shared/bench}
problem=$bench/problems/SYO623-1.p
[[ -f $problem ]] || { echo "skipped: no $problem"; exit 77; }
helpers=$(cd "$(dirname "$0")" && pwd)/batch_helpers.sh
source "$helpers"
require_sessions_and_ipc_namespaces

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$problem" "$work/syo.p"
printf '%s\n' "fof(a, axiom, q)." "fof(goal, conjecture, q)." > "$work/trivial.p"
cp "$problem" "$work/again.p"
write_batch_problems "$work/end.txt" 60 120 "$work/syo.p" "$work/syo.out" "$work/trivial.p" "$work/trivial.out"
write_batch_problems "$work/hup.txt" 60 120 "$work/syo.p" "$work/syo.out" "$work/again.p" "$work/again.out"

# One run in an IPC namespace of its own: prints "code C left P sets S",
# P and S counted once the batch process has ended (the processes after
# 5 s at most, which only a process left for good takes), or "no slice".
one_run() {
  unshare --ipc bash -c '
    prover=$1 mode=$2 way=$3 work=$4
    source "$5"
    setsid "$prover" --mode "$mode" --input_file "$work/$way.txt" > "$work/out" 2> "$work/err" &
    pid=$!
    # state PID: its state letter, empty once it is gone; await_state PID
    # LETTER: waits (a minute at most) until the process is in that state,
    # or gone.
    state() { awk "{ print \$3 }" "/proc/$1/stat" 2> /dev/null; }
    await_state() {
      local start=$SECONDS now
      for (( ; SECONDS - start < 60; )); do
        now=$(state "$1")
        [[ $now == "$2" || -z $now ]] && return
        sleep 0.05
      done
    }
    solver= writer= slice=
    # Two minutes at most, however slowly the machine forks. A slice that
    # has ended by the time the solver is stopped is passed over: the
    # solver goes on until it has forked another one, a few times at most.
    start=$SECONDS
    seen=0
    for _ in 1 2 3 4 5 6 7 8; do
      while ((SECONDS - start < 120)) && kill -0 "$pid" 2> /dev/null; do
        (($(grep -c "^slice pid " "$work/out") > seen)) && break
        sleep 0.05
      done
      seen=$(grep -c "^slice pid " "$work/out")
      solver=$(sed -n "s/^solver pid //p" "$work/out" | head -1)
      writer=$(sed -n "s/^writer pid //p" "$work/out" | head -1)
      [[ -n $solver && -n $writer ]] || break
      # The solver stopped first forks no more slices and continues none
      # that is stopped from outside, as it would continue its writer.
      kill -STOP "$solver"
      await_state "$solver" T
      # Only a slice of the first solver, while that solver is there.
      [[ $(state "$solver") == T ]] || break
      for one in $(sed -n "s/^slice pid \([0-9]*\) .*/\1/p" "$work/out"); do
        [[ $(state "$one") == [RSD] && $(awk "{ print \$4 }" "/proc/$one/stat" 2> /dev/null) == "$solver" ]] &&
          slice=$one && break
      done
      [[ -n $slice ]] && break
      kill -CONT "$solver"
    done
    if [[ -z $slice ]]; then
      echo "no running slice after $((SECONDS - start)) s: $(grep -v "^slice pid" "$work/out" | tail -3)"
      kill -9 -- "-$pid" 2> /dev/null
      exit
    fi
    for held in "$slice" "$writer"; do
      kill -STOP "$held"
      await_state "$held" T
    done
    kill -9 "$solver"
    if [[ $way == hup ]]; then
      start=$SECONDS
      until [[ $(awk "{ print \$4 }" "/proc/$slice/stat" 2> /dev/null) == "$pid" ]] || ((SECONDS - start >= 60)); do
        sleep 0.05
      done
      kill -HUP "$pid"
    fi
    await_process_end "$pid" 600
    kill -9 "$pid" 2> /dev/null
    wait "$pid" 2> /dev/null
    code=$?
    await_group_end "$pid" 50
    left=$(group_processes "$pid" | wc -l)
    sets=$(ipc_sets)
    kill -9 -- "-$pid" 2> /dev/null
    echo "code $code left $left sets $sets"
  ' run "$prover" "$1" "$2" "$work" "$helpers" 2> /dev/null
}

status=0
runs=0
for mode in casc_ltb casc_simple_ltb; do
  for way in end hup; do
    result=$(one_run "$mode" "$way")
    # A machine so busy that every slice of the first problem had ended
    # whenever the solver was stopped leaves nothing to test in this run.
    if [[ $result == "no running slice"* ]]; then
      echo "$mode, $way: not run: $result"
      continue
    fi
    runs=$((runs + 1))
    expected="left 0 sets 0"
    [[ $way == end ]] && expected="code 1 $expected"
    if [[ $result != *"$expected" ]] || ! grep -qx "% SZS status GaveUp for $work/syo.p" "$work/out" ||
      ! grep -q "^Cannot write output file $work/syo.out of problem $work/syo.p: its solver was killed" "$work/err" ||
      { [[ $way == end ]] && ! grep -qx "% SZS status Theorem for $work/trivial.p" "$work/out"; }; then
      echo "$mode, $way: $result, expected $expected, the first problem given up and told lost, the second proved"
      echo "--- output:"; grep -v '^slice pid ' "$work/out"; echo "--- error:"; cat "$work/err"; echo "---"
      status=1
    fi
  done
done
if ((status == 0 && runs == 0)); then
  echo "skipped: no run had a running slice to stop"
  exit 77
fi
exit $status

#!/usr/bin/env bash
# Each problem's lost output file is told for that problem, whatever the
# others lose meanwhile. The chain problem's proof goes into a fifo read
# at 20 kB/s, and its solver is killed while it still delivers, after the
# problem behind it has ended having lost its file too, in one of two ways:
# - writer: the trivial problem's output file is in a folder that does not
#   exist (its writer tells the loss);
# - solver: the solver of a problem that no slice proves is killed while it
#   runs (the batch process tells the loss); once the chain problem's
#   solver is killed, a second reader drains the fifo, so that its writer
#   copies what its pipe holds to the end, and only the batch process can
#   tell the cut proof.
# Standard error names both problems' files, and the batch ends with 1.
# Both ways in casc_ltb, the second in casc_simple_ltb too, each in a
# session of its own (its processes are those of its group).
set -u
prover=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
endless=$(cd "$(dirname "$0")/../tools/casc" && pwd)/endless.p
command -v setsid > /dev/null || { echo "skipped: no setsid"; exit 77; }
source "$(dirname "$0")/batch_helpers.sh"

work=$(mktemp -d)
copier=
trap '[[ -n $copier ]] && kill "$copier" 2> /dev/null; rm -rf "$work"' EXIT
write_chain_problem "$work/chain.p"
printf '%s\n' "fof(a, axiom, q)." "fof(goal, conjecture, q)." > "$work/trivial.p"
cp "$endless" "$work/endless.p"
mkfifo "$work/chain.out"
write_batch_problems "$work/writer.txt" 20 60 "$work/chain.p" "$work/chain.out" "$work/trivial.p" \
  "$work/missing/trivial.out"
write_batch_problems "$work/solver.txt" 20 60 "$work/chain.p" "$work/chain.out" "$work/endless.p" \
  "$work/endless.out"

# await_line PATTERN PID: waits (30 s at most) until the batch output has a
# line matching PATTERN while PID runs; 1 when it has none.
await_line() {
  for _ in $(seq 1 600); do
    grep -q "$1" "$work/out" && return 0
    kill -0 "$2" 2> /dev/null || break
    sleep 0.05
  done
  grep -q "$1" "$work/out"
}

# one_run MODE WAY; the second problem's name and output in second and
# second_out.
one_run() {
  local mode=$1 way=$2 pid solver second second_out code drain=
  second=$work/trivial.p second_out=$work/missing/trivial.out
  [[ $way == solver ]] && second=$work/endless.p second_out=$work/endless.out
  rm -f "$work/copy" "$work/copy.ready"
  start_slow_reader 20000 "$work/copy" "$work/chain.out"
  setsid "$prover" --mode "$mode" --input_file "$work/$way.txt" > "$work/out" 2> "$work/err" &
  pid=$!
  if [[ $way == solver ]]; then
    # The second solver's pid line comes once the first one's outcome is in.
    solver=
    for _ in $(seq 1 600); do
      solver=$(sed -n 's/^solver pid //p' "$work/out" | sed -n 2p)
      [[ -n $solver ]] && break
      kill -0 "$pid" 2> /dev/null || break
      sleep 0.05
    done
    [[ -n $solver ]] && kill -9 "$solver"
  fi
  solver=
  if await_line "^% SZS status Ended for $second\$" "$pid"; then
    solver=$(grep -m 1 "^solver pid " "$work/out")
    solver=${solver#solver pid }
  fi
  if [[ -z $solver ]] || ! kill -0 "$solver" 2> /dev/null; then
    echo "skipped: $mode $way: the chain problem's solver was not still delivering when the next problem ended"
    kill -9 -- "-$pid" 2> /dev/null
    exit 77
  fi
  kill -9 "$solver"
  if [[ $way == solver ]]; then
    cat < "$work/chain.out" > /dev/null &
    drain=$!
    for _ in $(seq 1 200); do
      [[ $(readlink "/proc/$drain/fd/0") == "$work/chain.out" ]] && break
      sleep 0.05
    done
    kill "$copier" 2> /dev/null
  fi
  await_process_end "$pid" 600
  kill -9 "$pid" 2> /dev/null
  wait "$pid"
  code=$?
  kill "$copier" $drain 2> /dev/null
  wait "$copier" $drain 2> /dev/null
  copier=
  if ! grep -q "^Cannot .* output file $work/chain.out of problem $work/chain.p: " "$work/err"; then
    fail "$mode $way: the chain problem's lost file was not told: $(cat "$work/err")"
  fi
  if ! grep -q "^Cannot .* output file $second_out of problem $second: " "$work/err"; then
    fail "$mode $way: the second problem's lost file was not told: $(cat "$work/err")"
  fi
  [[ $code == 1 ]] || fail "$mode $way: exit code $code, 1 expected"
  if ! await_group_end "$pid" 50; then
    fail "$mode $way: processes of the run left after its end: $(group_processes "$pid")"
    kill -9 -- "-$pid" 2> /dev/null
  fi
}

status=0
one_run casc_ltb writer
one_run casc_ltb solver
one_run casc_simple_ltb solver
exit $status

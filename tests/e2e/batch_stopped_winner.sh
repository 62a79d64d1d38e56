#!/usr/bin/env bash
# In both batch modes a slice stopped for good right after its proof (it
# has begun its LaTeX file, into a fifo read at 20 kB/s, and is stopped
# again whenever it is continued) holds neither the problem nor its proof:
# its proof is in the output file while the slice is held, the file has
# one status line and the whole proof, the batch counts the problem solved
# and ends well within the problem's limit, and no process of the run is
# left. The slice never finishes its LaTeX file (about 370 kB at 20 kB/s):
# standard error tells the cut, and the batch ends with exit code 1, as for
# any proof file not written whole.
set -u
prover=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
command -v python3 > /dev/null || { echo "skipped: no python3"; exit 77; }
command -v setsid > /dev/null || { echo "skipped: no setsid"; exit 77; }
source "$(dirname "$0")/batch_helpers.sh"

work=$(mktemp -d)
trap 'kill -9 "$copier" 2> /dev/null; wait "$copier" 2> /dev/null; rm -rf "$work"' EXIT
# A chain of 300 links: its LaTeX file is made at once and written slowly.
write_chain_problem "$work/chain.p" 300
write_batch_file "$work/batch.txt" 60 120 "$work/chain.p" "$work/chain.out"
mkfifo "$work/tex"
status=0
copier=

# latex_writer SOLVER: the slice of the solver that has the fifo open;
# shell builtins only, so that it looks often enough.
latex_writer() {
  local slices slice fd
  { read -r -a slices < "/proc/$1/task/$1/children"; } 2> /dev/null
  for slice in "${slices[@]}"; do
    for fd in /proc/"$slice"/fd/*; do
      [[ $fd -ef $work/tex ]] && echo "$slice" && return
    done
  done
}

# run_mode MODE: one batch run, its winner stopped; sets winner, held,
# start, stopped, ended and code.
run_mode() {
  local mode=$1
  rm -f "$work/chain.out" "$work/tex.out" "$work/tex.out.ready"
  start_slow_reader 20000 "$work/tex.out" "$work/tex"
  start=$SECONDS
  setsid "$prover" --mode "$mode" --input_file "$work/batch.txt" --latex_output "$work/tex" \
    > "$work/out" 2> "$work/err" &
  pid=$!
  winner=
  solver=
  for _ in $(seq 1 1200); do
    [[ -z $solver ]] && solver=$(sed -n 's/^solver pid //p' "$work/out")
    [[ -n $solver ]] && winner=$(latex_writer "$solver")
    [[ -n $winner ]] && break
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.01
  done
  stopped=$SECONDS
  # Stopped for good: stopped again whenever something continues it. Its
  # proof is in the output file while it is held.
  held=
  while [[ -n $winner ]] && kill -STOP "$winner" 2> /dev/null && kill -0 "$pid" 2> /dev/null; do
    [[ -z $held ]] && grep -q "^% SZS output end Proof for chain$" "$work/chain.out" 2> /dev/null &&
      held=$((SECONDS - start))
    sleep 0.05
  done
  await_process_end "$pid" 600
  kill -9 "$pid" 2> /dev/null
  wait "$pid"
  code=$?
  ended=$SECONDS
  kill -9 "$copier" 2> /dev/null
  wait "$copier" 2> /dev/null
  await_group_end "$pid" || { fail "$mode: processes left after the batch"; kill -9 -- "-$pid" 2> /dev/null; }
}

tried=0
for mode in casc_ltb casc_simple_ltb; do
  # A loaded machine may end every slice by its time limit before its
  # LaTeX file: the run is tried again then, three times at most.
  for attempt in 1 2 3; do
    run_mode "$mode"
    [[ -n $winner ]] && break
    echo "$mode: no slice began the LaTeX file in run $attempt"
  done
  if [[ -z $winner ]]; then
    continue
  fi
  tried=$((tried + 1))
  statuses=$(grep -c "^% SZS status" "$work/chain.out")
  ends=$(grep -c "^% SZS output end Proof for chain$" "$work/chain.out")
  echo "$mode: winner ${winner:-none} stopped at about $((stopped - start)) s, its proof in the output at" \
    "about ${held:-no time} s, batch ended at about" \
    "$((ended - start)) s with exit $code; $statuses status lines, $ends proof ends; $(grep -x 'Solved.*' "$work/out");" \
    "standard error: $(head -c 400 "$work/err")"
  [[ -n $held ]] || fail "$mode: the proof of the stopped slice was not in the output file while it was held"
  if [[ $statuses != 1 ]] || ! grep -q "^% SZS status Theorem for chain$" "$work/chain.out" || [[ $ends != 1 ]] ||
    ! grep -qx "Solved 1 out of 1" "$work/out"; then
    fail "$mode: the problem's proof was not delivered whole and counted"
  fi
  ((ended - start < 40)) || fail "$mode: the stopped slice held the batch for $((ended - start)) s"
  # The slice tells it when its own limit ends the file, its solver when
  # the slice is killed first.
  grep -q -e "^Cannot write the LaTeX proof file $work/tex: " \
    -e "^The slice that printed the proof of $work/chain.p ended .* after it$" "$work/err" ||
    fail "$mode: the cut LaTeX file was not told"
  [[ $code == 1 ]] || fail "$mode: the batch ended with exit code $code, not 1"
done
((tried > 0)) || { echo "skipped: no slice began its LaTeX file"; exit 77; }
exit $status

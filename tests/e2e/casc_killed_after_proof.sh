#!/usr/bin/env bash
# A harness that kills a competition run's whole process group once its
# slice has the proof finds the proof in the output: the chain problem
# under --mode casc -t 30 --latex_output to a fifo read at 20 kB/s, whose
# slice writes its LaTeX file long after its proof is whole; once the
# fifo's reader has its first bytes (the proof is whole by then) the slice
# is stopped, the run has until the slice's deadline to pass the proof on,
# then the group is SIGKILLed. The
# output then holds one status line and the whole proof.
set -u
prover=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
command -v python3 > /dev/null || { echo "skipped: no python3"; exit 77; }
command -v setsid > /dev/null || { echo "skipped: no setsid"; exit 77; }
source "$(dirname "$0")/batch_helpers.sh"

work=$(mktemp -d)
trap 'kill -9 "$copier" 2> /dev/null; wait "$copier" 2> /dev/null; rm -rf "$work"' EXIT
write_chain_problem "$work/chain.p"
mkfifo "$work/tex"
status=0

start_slow_reader 20000 "$work/tex.out" "$work/tex"
start=$SECONDS
setsid "$prover" --mode casc -t 30 --input_file "$work/chain.p" --latex_output "$work/tex" \
  > "$work/out" 2> "$work/err" &
pid=$!
# The LaTeX file begins: the slice's proof is whole. The slice is stopped
# there, as a loaded machine or a harness may hold it.
for _ in $(seq 1 600); do
  [[ -s $work/tex.out ]] && break
  sleep 0.05
done
[[ -s $work/tex.out ]] || fail "the LaTeX file never began"
slice=
{ read -r slice _ < "/proc/$pid/task/$pid/children"; } 2> /dev/null
[[ -n $slice ]] && kill -STOP "$slice"
# It is passed on at once; the wait ends at the latest when the stopped
# slice is gone (its deadline ends it), or after 60 s.
alive() {
  local stat
  { read -r stat < "/proc/$1/stat"; } 2> /dev/null || return 1
  stat=${stat##*) }
  [[ ${stat:0:1} != Z ]]
}
for _ in $(seq 1 600); do
  grep -q "^% SZS output end Proof for chain" "$work/out" && break
  [[ -n $slice ]] && alive "$slice" || break
  sleep 0.1
done
kill -9 -- "-$pid" 2> /dev/null
{ wait "$pid"; } 2> /dev/null
code=$?
seconds=$((SECONDS - start))
await_group_end "$pid" || fail "processes left after the group was killed"
statuses=$(grep -c "^% SZS status" "$work/out")
ends=$(grep -c "^% SZS output end Proof for chain$" "$work/out")
echo "killed after the proof: exit $code after about $seconds s, $statuses status lines, $ends proof ends," \
  "$(wc -c < "$work/out") bytes of output, $(wc -c < "$work/tex.out") bytes of LaTeX"
if [[ $statuses != 1 ]] || ! grep -q "^% SZS status Theorem for chain$" "$work/out" || [[ $ends != 1 ]]; then
  fail "the output lacks the status line or the whole proof"
fi
exit $status

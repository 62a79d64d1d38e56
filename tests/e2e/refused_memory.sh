#!/usr/bin/env bash
# Runs whose memory the system refuses before their own memory limit (an
# address-space or data-size limit below what -m allows), in the search or
# while the problem is read, end as at the memory limit: in the default mode with "Memory limit exceeded!", the
# statistics of a memory-limit end and exit code 1; in the competition and
# batch modes with one status line, and in no mode by a signal or with an
# unknown termination reason. Skipped (77) without the benchmark folder.
#
#   refused_memory.sh PROVER BENCH-DIR
set -u
prover=$1
here=$(cd "$(dirname "$0")" && pwd)
swv=$2/problems/SWV559-1.007.p
agt=$2/problems/AGT006+1.p
# Large enough for the refusal to come while it is read.
pla=$2/problems/PLA045+1.p
[[ -f $swv && -f $agt && -f $pla ]] || { echo "skipped: no $swv, $agt or $pla"; exit 77; }
source "$here/batch_helpers.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

# crashed FILE...: whether an output tells of a signal, an exception that
# ended the process or an unknown end.
crashed() {
  grep -q -e 'by signal' -e '^terminate called' -e 'Termination reason: Unknown' "$@"
}

# The default mode: "LIMIT-FLAG KB PROBLEM -m" per line.
while read -r flag kb problem m; do
  (
    ulimit "$flag" "$kb"
    exec "$prover" -sa discount -t 300 -m "$m" --input_file "$problem"
  ) > "$work/out" 2>&1
  code=$?
  what="-m $m under ulimit $flag $kb on ${problem##*/}"
  if crashed "$work/out" || [[ $code != 1 ]] || ! grep -qx 'Memory limit exceeded!' "$work/out" ||
    ! grep -qx 'Termination reason: Memory limit' "$work/out"; then
    fail "$what: exit code $code, not a memory-limit end"
  fi
done <<CASES
-v 22000 $swv 20
-v 25600 $swv 20
-d 25600 $swv 20
-v 184320 $agt 200
-d 184320 $agt 200
-d 180000 $agt 200
-v 12000 $pla 20
CASES

# The competition mode: every slice ends at the memory limit.
(
  ulimit -v 22000
  exec "$prover" --mode casc -t 300 -m 20 --input_file "$swv"
) > "$work/out" 2>&1
if crashed "$work/out" || [[ $(grep -c '^% SZS status' "$work/out") != 1 ]] ||
  ! grep -qx 'Memory limit exceeded!' "$work/out"; then
  fail "competition mode under ulimit -v 22000: not every slice ended at the memory limit"
fi

# The batch modes: the slices' ends go to the problem's output file, a
# solver's end while it reads the problem to the batch's output.
for mode in casc_ltb casc_simple_ltb; do
  for run in "$swv 25600" "$pla 14000"; do
    read -r problem kb <<< "$run"
    write_batch_file "$work/batch.txt" 300 600 "$problem" "$work/result"
    rm -f "$work/result"
    touch "$work/result"
    (
      ulimit -v "$kb"
      exec "$prover" --mode "$mode" -m 20 --input_file "$work/batch.txt"
    ) > "$work/out" 2>&1
    if crashed "$work/out" "$work/result" || ! grep -qx 'Memory limit exceeded!' "$work/out" "$work/result" ||
      [[ $(grep -c "^% SZS status GaveUp for" "$work/out") != 1 ]]; then
      fail "$mode under ulimit -v $kb on ${problem##*/}: a run did not end at the memory limit"
      cat "$work/result"
    fi
  done
done
exit $status

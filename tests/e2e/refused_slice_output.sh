#!/usr/bin/env bash
# A proof of some 48 MB under address-space and data-size limits that leave
# the default mode room to prove it, but not room for a watcher to hold the
# proof a slice prints: the competition mode and both batch modes deliver
# it whole all the same (their watchers pass on what they cannot hold as it
# comes, and the batch writer copies it), with one status line, exit code
# 0 and no crash. A limit under which the default mode itself fails here
# is left out; with none left the test is skipped (77). Under smaller
# limits a small problem's runs end however they can, but never by a
# crash, never with a proof cut untold, and a batch's status agrees with
# its problem's file.
#
#   refused_slice_output.sh PROVER
set -u
prover=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/batch_helpers.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
write_chain_problem "$work/chain.p" 1000 6000

# broken FILE...: whether an output tells of a crash or of a refusal that
# ended a process otherwise than at the memory limit.
broken() {
  grep -q -e 'by signal' -e '^terminate called' -e 'Termination reason: Unknown' -e 'Insufficient system memory' "$@"
}

# failed MESSAGE: a failed check, with the lines of the last run that are
# no proof lines (the proof is long).
failed() {
  echo "FAIL: $*"
  grep -v -e '^fof(' -e '^cnf(' -e '^[0-9]*\. ' "$work/out" | cut -c1-200 | tail -n 40
  status=1
}

# limited FLAG KB ARGS...: the prover under the limit, its output in
# $work/out, both streams; its exit code.
limited() {
  local flag=$1 kb=$2
  shift 2
  (
    ulimit "$flag" "$kb"
    exec "$prover" "$@"
  ) > "$work/out" 2>&1
}

checked=0
for limit in "-v 100000" "-d 100000" "-v 200000" "-d 200000"; do
  read -r flag kb <<< "$limit"
  limited "$flag" "$kb" -t 60 --input_file "$work/chain.p"
  if [[ $? != 0 ]] || ! grep -q '^Refutation found' "$work/out"; then
    echo "ulimit $flag $kb: the default mode does not prove the problem here; left out"
    continue
  fi
  checked=$((checked + 1))

  limited "$flag" "$kb" --mode casc -t 60 --input_file "$work/chain.p"
  code=$?
  if broken "$work/out" || [[ $code != 0 ]] || [[ $(grep -c '^% SZS status' "$work/out") != 1 ]] ||
    ! grep -qx '% SZS status Theorem for chain' "$work/out" || ! grep -qx '% SZS output end Proof for chain' "$work/out" ||
    ! grep -q '^% Success in time' "$work/out"; then
    failed "competition mode under ulimit $flag $kb: exit code $code, the proof not delivered whole"
  fi

  for mode in casc_ltb casc_simple_ltb; do
    write_batch_file "$work/batch.txt" 60 120 "$work/chain.p" "$work/result"
    rm -f "$work/result"
    limited "$flag" "$kb" --mode "$mode" --input_file "$work/batch.txt"
    code=$?
    if broken "$work/out" "$work/result" || [[ $code != 0 ]] || ! grep -qx 'Solved 1 out of 1' "$work/out" ||
      [[ $(grep -c '^% SZS status Theorem' "$work/result") != 1 ]] ||
      [[ $(grep -c '^% SZS output end Proof' "$work/result") != 1 ]] || grep -q 'Output cut' "$work/result"; then
      failed "$mode under ulimit $flag $kb: exit code $code, the proof not delivered whole"
    fi
  done
done
# Limits that leave the processes of a small problem's runs little room
# (while the problem is read, while slices are forked, while a proof is
# printed): whatever ends, nothing crashes, a proof that goes out cut is
# told as cut, and a batch's status agrees with its problem's file unless
# the file is reported lost.
write_chain_problem "$work/small.p" 300 2000
# cut_untold FILE: a proof that began and neither ended nor was told cut.
cut_untold() {
  grep -q '^% SZS output start' "$1" && ! grep -q '^% SZS output end' "$1" && ! grep -q '^% Output cut' "$1"
}
for flag in -v -d; do
  for kb in $(seq 10000 1000 20000); do
    limited "$flag" "$kb" --mode casc -t 60 --input_file "$work/small.p"
    code=$?
    if broken "$work/out" || [[ $(grep -c '^% SZS status' "$work/out") -gt 1 ]] || cut_untold "$work/out" ||
      { [[ $code == 0 ]] && ! grep -qx '% SZS output end Proof for small' "$work/out"; }; then
      failed "competition mode on the small problem under ulimit $flag $kb: exit code $code"
    fi
    for mode in casc_ltb casc_simple_ltb; do
      write_batch_file "$work/batch.txt" 60 120 "$work/small.p" "$work/result"
      rm -f "$work/result"
      touch "$work/result"
      limited "$flag" "$kb" --mode "$mode" --input_file "$work/batch.txt"
      # A file reported lost is told so.
      grep -q '^Cannot [a-z]* output file' "$work/out" && continue
      if broken "$work/out" "$work/result" || cut_untold "$work/result" ||
        { grep -q '^% SZS status Theorem for' "$work/out" && ! grep -q '^% SZS output end' "$work/result"; } ||
        { grep -q '^% SZS status GaveUp for' "$work/out" && grep -q '^% SZS output end' "$work/result" &&
          ! grep -q '^% Output cut' "$work/result"; }; then
        failed "$mode on the small problem under ulimit $flag $kb"
        cut -c1-200 "$work/result" | tail -n 20
      fi
    done
  done
done

[[ $checked == 0 ]] && { echo "skipped: no limit leaves the default mode room to prove the problem"; exit 77; }
exit $status

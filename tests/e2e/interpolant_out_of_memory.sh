#!/usr/bin/env bash
# A refutation whose interpolant runs out of memory stands: a derivation
# whose interpolant has a pair for each of 2^39 paths, without a time
# limit, prints its proof, tells that the interpolant was not made, and
# ends as a refutation with exit code 0 -- at the pool's own limit (-m 20),
# at a data-size limit the system enforces, and in a competition slice.
#
#   interpolant_out_of_memory.sh PROVER
set -u
prover=$1
chain=$(cd "$(dirname "$0")/cases/interpolant_time_limit" && pwd)/chain.p
options=(--show_interpolant on --splitting off --propositional_to_bdd off --input_file "$chain")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

# check WHAT CODE: the output in $work/out is a refutation's, whole, with
# the interpolant told missing, and the exit code CODE is 0.
check() {
  if [[ $2 != 0 ]] || ! grep -qx 'Refutation found. Thanks to Zorna!' "$work/out" ||
    ! grep -qx 'Interpolant not made: memory ran out while it was built' "$work/out" ||
    ! grep -qx 'Termination reason: Refutation' "$work/out" || grep -q 'Memory limit exceeded!' "$work/out"; then
    echo "$1: exit code $2, not a refutation with its interpolant told missing"
    grep -v '^[0-9]' "$work/out" | head -n 20
    status=1
  fi
}

"$prover" -t 0 -m 20 "${options[@]}" > "$work/out" 2>&1
check "-m 20" $?

(
  ulimit -d 60000
  exec "$prover" -t 0 "${options[@]}"
) > "$work/out" 2>&1
check "ulimit -d 60000" $?

"$prover" --mode casc -t 30 -m 40 "${options[@]}" > "$work/out" 2>&1
code=$?
check "--mode casc -m 40" $code
if [[ $(grep '^% SZS status ' "$work/out") != "% SZS status Unsatisfiable for chain" ]] ||
  ! grep -qx '% SZS output end Proof for chain' "$work/out"; then
  echo "--mode casc -m 40: not one status line and a whole proof"
  status=1
fi
exit $status

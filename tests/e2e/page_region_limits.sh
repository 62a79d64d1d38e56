#!/usr/bin/env bash
# The pool takes its page runs from a reserved range in a process without
# address-space and data limits, and from the heap under either limit. The
# search is the same both ways: a benchmark problem gives the same
# statistics and proof unlimited, under `ulimit -v` and under `ulimit -d`,
# and a run past its memory limit ends with "Memory limit exceeded!" in
# all three. Skipped (77) without the benchmark folder.
#
#   page_region_limits.sh PROVER BENCH-DIR
set -u
prover=$1
problem=$2/problems/GRP074-1.p
[[ -f $problem ]] || { echo "skipped: no $problem"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

# run LABEL LIMIT-FLAG PROVER-OPTIONS...: the prover under the limit (none
# for "-"), its output without time and memory lines in $work/LABEL.
run() {
  local label=$1 limit=$2
  shift 2
  (
    [[ $limit == - ]] || ulimit "$limit" 64000000
    exec "$prover" -sa discount -t 300 --input_file "$problem" "$@"
  ) 2>&1 | sed -E '/^(Memory used|Time elapsed):/d' > "$work/$label"
}

for limit in - -v -d; do
  run "proof$limit" "$limit"
  run "memory$limit" "$limit" -m 20
done
grep -q '^Refutation found' "$work/proof-" || { echo "no refutation without limits:"; cat "$work/proof-"; status=1; }
for limit in -v -d; do
  if ! cmp -s "$work/proof-" "$work/proof$limit"; then
    echo "ulimit $limit changes the search:"
    diff "$work/proof-" "$work/proof$limit" | head -20
    status=1
  fi
done
for limit in - -v -d; do
  grep -qx 'Memory limit exceeded!' "$work/memory$limit" || {
    echo "-m 20 under ulimit '$limit' did not end at the memory limit:"
    cat "$work/memory$limit"
    status=1
  }
done
exit $status

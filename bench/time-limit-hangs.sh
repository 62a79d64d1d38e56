#!/usr/bin/env bash
# Ends runs at the time limit over and over and counts those that hang: the
# clock's handler ends a run from wherever it interrupted it, also from
# inside the allocator, so anything it allocates can deadlock the process
# (the sanitizer build's allocator shows this most often). Two kinds of run:
#  - a 40-level chain of <~> clausified without naming, ended by -t 1 while
#    it allocates clauses;
#  - a batch with an overall limit of -1 s, ended at its first tick.
# A run counts as hung when it has not ended after 30 s.
#
# Usage: bench/time-limit-hangs.sh [PROVER [RUNS]]; PROVER defaults to
# build-asan/talvoro of this source tree, RUNS (each kind) to 50. Exit 0
# when no run hung, 1 otherwise.
set -u
source_dir=$(cd "$(dirname "$0")/.." && pwd)
prover=${1:-$source_dir/build-asan/talvoro}
runs=${2:-50}
prover=$(cd "$(dirname "$prover")" && pwd)/$(basename "$prover")
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
formula=p40
for ((i = 39; i >= 1; i--)); do
  formula="(p$i <~> $formula)"
done
echo "fof(c, conjecture, $formula)." > "$work/chain.p"
cat > "$work/batch.txt" <<'BATCH'
% SZS start BatchConfiguration
division.category LTB.TEST
limit.time.problem.wc 30
limit.time.overall.wc -1
% SZS end BatchConfiguration
% SZS start BatchIncludes
% SZS end BatchIncludes
% SZS start BatchProblems
chain.p chain.out
% SZS end BatchProblems
BATCH

# run NAME ARGS...: RUNS runs in the work folder; prints the counts.
run() {
  local name=$1
  shift
  local hung=0 ran=0 code
  for ((r = 0; r < runs; r++)); do
    (cd "$work" && timeout -k 5 30 "$prover" "$@" > /dev/null 2>&1)
    code=$?
    ran=$((ran + 1))
    if [[ $code == 124 || $code == 137 ]]; then
      hung=$((hung + 1))
    fi
  done
  echo "$name: $ran runs, $hung hung"
  [[ $hung == 0 ]]
}

status=0
run "chain -t 1" --naming 0 -t 1 --input_file chain.p || status=1
run "batch overall -1" --mode casc_ltb --input_file batch.txt || status=1
exit $status

#!/usr/bin/env bash
# The split-step check fails when it checked nothing: a problem with no
# proof, or with -a any problem that gives no step (no proof, or a proof
# without the rule), fails the run; a problem that gives a step passes.
# The checking provers are replaced by a SPASS that confirms every step, so
# that only the counting is tested. Skipped without the benchmark folder.
set -u
export TALVORO=$1
script=$(cd "$(dirname "$0")/../../bench" && pwd)/split-refutation-check.sh
bench_dir=${TALVORO_BENCH_DIR:-$(cd "$(dirname "$0")/../../.." && pwd)/shared/bench}
[[ -f $bench_dir/problems.tsv ]] || { echo "skipped: no benchmark folder at $bench_dir"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
printf '#!/bin/sh\necho "SPASS beiseite: Proof found."\n' > "$work/bin/SPASS"
chmod +x "$work/bin/SPASS"

# ALG372-1 is proved with one split refutation step, ANA003-4 without one;
# CAT020-2 is satisfiable.
status=0
# One run a line: the expected exit code, the flags and the listed problems.
runs=(
  "1||CAT020-2.p"
  "1||ANA003-4.p"
  "0||ALG372-1.p CAT020-2.p"
  "1|-a|ALG372-1.p CAT020-2.p"
  "1|-a|ALG372-1.p ANA003-4.p"
  "0|-a|ALG372-1.p"
)
for run in "${runs[@]}"; do
  IFS='|' read -r expected flags names <<< "$run"
  printf '%s\n' $names > "$work/list"
  output=$(PATH=$work/bin:$PATH TALVORO_BENCH_DIR=$bench_dir bash "$script" -t 5 -j 2 $flags -l "$work/list")
  code=$?
  if [[ $code != "$expected" ]]; then
    echo "$flags $names: exit code $code, expected $expected:"
    echo "$output"
    status=1
  fi
done
exit $status

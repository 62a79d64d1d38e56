#!/usr/bin/env bash
# Runs one end-to-end case: talvoro with the words of CASE/args (where
# @BENCH@ stands for the shared benchmark folder and @CASE@ for the case
# folder), then compares standard output with CASE/expected byte for byte
# and the exit code with CASE/exit (0 when the file is absent). When
# CASE/filter exists, standard output first goes through it as a sed -E
# script (run sandboxed: it can neither run commands nor touch files), so
# that a case can mask what changes from run to run, such as times and
# memory figures.
# A case whose CASE/needs names a path that does not exist is skipped.
set -u
prover=$1
case_dir=$2
bench_dir=${TALVORO_BENCH_DIR:-$(cd "$(dirname "$0")/../../.." && pwd)/shared/bench}

if [[ -f $case_dir/needs ]]; then
  while read -r need; do
    [[ -z $need ]] && continue
    need=${need//@BENCH@/$bench_dir}
    if [[ ! -e $need ]]; then
      echo "skipped: $need is absent"
      exit 77
    fi
  done < "$case_dir/needs"
fi

args_text=$(cat "$case_dir/args")
args_text=${args_text//@BENCH@/$bench_dir}
args_text=${args_text//@CASE@/$case_dir}
read -r -a args <<< "$args_text"

expected_exit=0
[[ -f $case_dir/exit ]] && expected_exit=$(cat "$case_dir/exit")

actual=$(mktemp)
trap 'rm -f "$actual"' EXIT
if [[ -f $case_dir/filter ]]; then
  "$prover" "${args[@]}" | sed -E --sandbox -f "$case_dir/filter" > "$actual"
  code=${PIPESTATUS[0]}
else
  "$prover" "${args[@]}" > "$actual"
  code=$?
fi

status=0
if ! diff -u "$case_dir/expected" "$actual"; then
  echo "standard output differs"
  status=1
fi
if [[ $code != "$expected_exit" ]]; then
  echo "exit code $code, expected $expected_exit"
  status=1
fi
exit $status

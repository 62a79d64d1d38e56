#!/usr/bin/env bash
# Runs one end-to-end case: talvoro with the words of CASE/args (where
# @BENCH@ stands for the shared benchmark folder and @CASE@ for the case
# folder), then compares standard output with CASE/expected byte for byte
# and the exit code with CASE/exit (0 when the file is absent).
# A case whose CASE/needs names a path that does not exist is skipped.
# A case with a file CASE/workdir runs in a fresh temporary copy of its
# folder (for files that name each other relatively, and for the files a
# run writes); one with a file CASE/filter has standard output passed
# through that sed script (extended syntax, sandboxed: it can neither run
# commands nor touch files) before the comparison, for
# text that differs from run to run, such as process ids and times.
# A case with a file CASE/generate runs in a fresh copy too, and that bash
# script runs there first, with the case folder as its argument, to write
# inputs too big to check in.
# A case with a file CASE/stdin has standard input read from the path
# written there (@CASE@ standing for the case folder), or closed when it
# says closed; otherwise standard input is the one this script has.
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
run_dir=$PWD
fresh=false
[[ -f $case_dir/workdir || -f $case_dir/generate ]] && fresh=true
if $fresh; then
  prover=$(cd "$(dirname "$prover")" && pwd)/$(basename "$prover")
  run_dir=$(mktemp -d)
  cp -R "$case_dir"/. "$run_dir"/
fi
trap 'rm -f "$actual"; $fresh && rm -rf "$run_dir"' EXIT
if [[ -f $case_dir/generate ]] && ! (case_path=$(cd "$case_dir" && pwd) && cd "$run_dir" && bash ./generate "$case_path"); then
  echo "generate failed"
  exit 1
fi
stdin_source=
if [[ -f $case_dir/stdin ]]; then
  stdin_source=$(cat "$case_dir/stdin")
  stdin_source=${stdin_source//@CASE@/$case_dir}
fi
if [[ $stdin_source == closed ]]; then
  (cd "$run_dir" && exec "$prover" "${args[@]}" <&-) > "$actual"
elif [[ -n $stdin_source ]]; then
  (cd "$run_dir" && exec "$prover" "${args[@]}") < "$stdin_source" > "$actual"
else
  (cd "$run_dir" && exec "$prover" "${args[@]}") > "$actual"
fi
code=$?
if [[ -f $case_dir/filter ]]; then
  sed -E --sandbox -f "$case_dir/filter" "$actual" > "$actual.filtered" && mv "$actual.filtered" "$actual"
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

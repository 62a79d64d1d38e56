#!/usr/bin/env bash
# Runs talvoro with standard output on a full device (/dev/full) and with
# standard output closed, for runs that succeed, runs that do not and the
# paths that end before any mode runs: the lost output must be reported on
# standard error and the exit code must be 1. Skipped without /dev/full.
set -u
prover=$1
cases_dir=$(cd "$(dirname "$0")/cases" && pwd)
[[ -w /dev/full ]] || { echo "skipped: /dev/full is absent"; exit 77; }

agatha=$cases_dir/../../../examples/agatha.p
# One run a line: its arguments.
runs=(
  "--input_file $agatha"
  "--input_file $cases_dir/satisfiable/tweety.p"
  "--mode casc --input_file $cases_dir/casc_fof_theorem/socrates.p"
  "--mode clausify --input_file $agatha"
  "--mode profile --input_file $agatha"
  "--mode spider --input_file $agatha"
  # ended by the clock at the time limit
  "-t 0.3 --input_file $cases_dir/../../tools/casc/endless.p"
  # ended while the command line is read
  "--version"
  "--no_such_option on"
)
status=0
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
for run in "${runs[@]}"; do
  read -r -a args <<< "$run"
  for output in full closed; do
    if [[ $output == full ]]; then
      "$prover" "${args[@]}" > /dev/full 2> "$errors"
    else
      "$prover" "${args[@]}" >&- 2> "$errors"
    fi
    code=$?
    if [[ $code != 1 ]]; then
      echo "$run (standard output $output): exit code $code, expected 1"
      status=1
    fi
    if ! grep -q "^Error writing to standard output" "$errors"; then
      echo "$run (standard output $output): no report on standard error:"
      cat "$errors"
      status=1
    fi
  done
done
exit $status

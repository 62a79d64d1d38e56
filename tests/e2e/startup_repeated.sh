#!/usr/bin/env bash
# Starts talvoro many times on a problem file that does not exist, under the
# emulator when one is given (the i386 build runs its programs under
# qemu-i386): every start must get through the program's set-up and end with
# the user error and exit code 1. A signal that interrupts the static set-up
# ended some starts under the emulator before main, with an uncaught
# exception; on hardware it did not show.
set -u
prover=$1
shift
emulator=("$@")
starts=60
expected="unspecified_test on nonexist
User error: Cannot open problem file: nonexist.p"
run_dir=$(mktemp -d)
trap 'rm -rf "$run_dir"' EXIT
cd "$run_dir" || exit 1
failed=0
for ((i = 0; i < starts; i++)); do
  output=$("${emulator[@]}" "$prover" --input_file nonexist.p 2>&1)
  code=$?
  if [[ $code != 1 || $output != "$expected" ]]; then
    failed=$((failed + 1))
    if ((failed == 1)); then
      echo "start $i: exit code $code, output:"
      echo "$output"
    fi
  fi
done
if ((failed != 0)); then
  echo "$failed of $starts starts failed"
  exit 1
fi

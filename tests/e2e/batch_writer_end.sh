#!/usr/bin/env bash
# A batch problem's writer that does not end with exit code 0 loses its
# output file, and the batch says so: on standard error, naming the file
# and the problem, and with exit code 1. Two ways, in both batch modes:
# - a caller's file-size limit of 1 KiB cuts the copy of a half-megabyte
#   proof (the writer gets "File too large" instead of dying by SIGXFSZ);
# - the writer of a problem that no slice solves is killed while the
#   slices run.
set -u
prover=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
endless=$(cd "$(dirname "$0")/../tools/casc" && pwd)/endless.p
command -v setsid > /dev/null || { echo "skipped: no setsid"; exit 77; }
source "$(dirname "$0")/batch_helpers.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
write_chain_problem "$work/chain.p"
cp "$endless" "$work/endless.p"
write_batch_file "$work/chain.txt" 30 60 "$work/chain.p" "$work/chain.out"
# Room for a loaded machine to start the slices before the problem's limit
# ends the writer by itself.
write_batch_file "$work/endless.txt" 10 60 "$work/endless.p" "$work/endless.out"

status=0
# expect_lost LABEL CODE PROBLEM OUTPUT REASON: the batch ended with 1 and
# reported the output file as lost, for the reason given.
expect_lost() {
  local report="Cannot write output file $4 of problem $3: $5"
  if [[ $2 != 1 ]] || ! grep -qxF "$report" "$work/err"; then
    echo "$1: exit code $2, expected 1 and \"$report\" on standard error; it has:"
    cat "$work/err"
    status=1
  fi
}

for mode in casc_ltb casc_simple_ltb; do
  # Standard output goes to a pipe, which the limit does not cut.
  bash -c 'ulimit -f 1 && exec "$0" --mode "$1" --input_file "$2"' \
    "$prover" "$mode" "$work/chain.txt" 2> "$work/err" | cat > "$work/out"
  expect_lost "$mode, file-size limit" "${PIPESTATUS[0]}" "$work/chain.p" "$work/chain.out" "File too large"

  setsid "$prover" --mode "$mode" --input_file "$work/endless.txt" > "$work/out" 2> "$work/err" &
  pid=$!
  # Until the writer is named and a slice runs (20 s at most).
  writer=
  for _ in $(seq 1 400); do
    grep -q '^slice pid ' "$work/out" && writer=$(sed -n 's/^writer pid //p' "$work/out") && break
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.05
  done
  killed=no
  [[ -n $writer ]] && kill -9 "$writer" 2> /dev/null && killed=yes
  await_process_end "$pid"
  kill -9 -- "-$pid" 2> /dev/null
  wait "$pid"
  code=$?
  if [[ $killed == yes ]]; then
    expect_lost "$mode, writer killed" $code "$work/endless.p" "$work/endless.out" \
      "its writer was ended by signal SIGKILL"
  else
    # The problem ended before its writer could be killed: then its file
    # is whole, and nothing may say otherwise.
    echo "$mode: the writer had ended before it could be killed (writer pid ${writer:-not seen})"
    if [[ $code != 0 ]] || grep -q "^Cannot write output file" "$work/err"; then
      echo "$mode, writer not killed: exit code $code, standard error:"
      cat "$work/err"
      status=1
    fi
  fi
  grep -qx "% SZS status GaveUp for $work/endless.p" "$work/out" || {
    echo "$mode, writer killed: no GaveUp line"
    status=1
  }
done
exit $status

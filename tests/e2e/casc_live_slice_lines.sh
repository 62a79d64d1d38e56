#!/usr/bin/env bash
# A competition run passes a slice's lines on while the slice runs: under
# --show_active on, some slice's strategy line and first "Active:" line
# reach the output while that slice is still running (HAL003+1 of the
# shared benchmark problems, whose slices run for seconds without a proof).
# Looked for until the run ends; not timed.
set -u
prover=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "$0")" && pwd)
problem=$here/../../../shared/bench/problems/HAL003+1.p
[[ -f $problem ]] || { echo "skipped: no shared benchmark problems"; exit 77; }
source "$here/batch_helpers.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

"$prover" --mode casc -t 20 --show_active on --input_file "$problem" > "$work/out" 2> "$work/err" &
pid=$!
seen=
while kill -0 "$pid" 2> /dev/null; do
  # The slice announced last, whether its lines are there, whether it
  # runs, and whether no later slice was announced meanwhile (the parent
  # announces a slice before it forks it).
  before=$(grep -c "^% remaining time: " "$work/out")
  lines=$(awk '/^% remaining time: /{strategy = 0; active = 0; next}
               / on HAL003\+1$/{strategy = 1; next}
               strategy && /^Active: /{active = 1}
               END {print strategy && active}' "$work/out")
  children_of "$pid"
  slice=${children[0]:-}
  after=$(grep -c "^% remaining time: " "$work/out")
  if [[ $lines == 1 && -n $slice && $before == "$after" ]] && kill -0 "$slice" 2> /dev/null; then
    seen=$before
    break
  fi
  sleep 0.02
done
kill -9 "$pid" 2> /dev/null
wait "$pid" 2> /dev/null
if [[ -n $seen ]]; then
  echo "the strategy line and an Active: line of slice $seen reached the output while it ran"
else
  fail "no slice's strategy line and Active: line reached the output while the slice ran"
fi
exit $status

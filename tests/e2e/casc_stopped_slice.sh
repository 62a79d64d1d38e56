#!/usr/bin/env bash
# The competition mode's parent does not wait for a stopped slice past the
# slice's limit: with -t 10 and its slice stopped (SIGSTOP) and never
# resumed, the run ends well within 30 s of the stop, as a timeout, and no
# process of it is left. The slice is looked for once its strategy line is
# out, so that it surely runs, and it runs until its limit; the limit is
# ample for a slow start. The run has a session of its own (its processes
# are those of its group).
set -u
prover=$1
problem=$(cd "$(dirname "$0")/../tools/casc" && pwd)/endless.p
command -v setsid > /dev/null || { echo "skipped: no setsid"; exit 77; }
source "$(dirname "$0")/batch_helpers.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
setsid "$prover" --mode casc -t 10 --input_file "$problem" > "$work/out" 2>&1 &
pid=$!
slice=
if await_line "$work/out" " on endless$" "$pid"; then
  children_of "$pid"
  slice=${children[0]:-}
fi
if [[ -z $slice ]]; then
  echo "no slice seen running"
  status=1
else
  kill -STOP "$slice"
fi
if ! await_process_end "$pid" 300; then
  echo "the parent still runs 30 s after its slice was stopped"
  status=1
fi
kill -9 "$pid" 2> /dev/null
wait "$pid"
await_group_end "$pid" || {
  echo "processes left after the run:"
  group_processes "$pid"
  status=1
}
kill -9 -- "-$pid" 2> /dev/null
grep -qx "% SZS status Timeout for endless" "$work/out" || {
  echo "no Timeout line:"
  cat "$work/out"
  status=1
}
exit $status

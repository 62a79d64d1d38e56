#!/usr/bin/env bash
# stepgen and axiomconv under address-space and data-size limits that the
# system meets at different points of their runs: each run ends with status
# 0, or 1 with "Insufficient system memory" on standard error, never by a
# signal or "terminate called"; every file it leaves is the same as the one
# a run without a limit writes (no file is left cut), and a stopped stepgen
# run leaves none of its scripts and lists. Limits under which a tool
# cannot even be loaded are left out; skipped (77) where no limit up to
# 200 MB lets a tool start.
#
#   tool_refused_memory.sh STEPGEN AXIOMCONV
set -u
stepgen=$(realpath "$1")
axiomconv=$(realpath "$2")

source "$(dirname "$0")/../../bench/tool-inputs.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() {
  echo "FAIL: $*"
  status=1
}

write_tool_inputs "$work" 500

# in_folder NAME KB FLAG TOOL ARGS...: the tool in a fresh folder NAME under
# `ulimit -FLAG KB` (no limit for KB 0), on its input copied there; its
# status in $work/code, standard error in $work/err.
in_folder() {
  local name=$1 kb=$2 flag=$3
  shift 3
  rm -rf "${work:?}/$name"
  mkdir "$work/$name"
  cp "$work/steps.p" "$work/formulas.p" "$work/$name/"
  (
    cd "$work/$name" || exit 126
    [[ $kb == 0 ]] || ulimit "-$flag" "$kb"
    exec "$@" > /dev/null 2> "$work/err"
  )
  echo $? > "$work/code"
}

# loads KB FLAG TOOL: whether the tool starts under the limit (its usage).
loads() {
  (
    ulimit "-$2" "$1"
    exec "$3"
  ) > /dev/null 2>&1
  [[ $? == 1 ]]
}

# lowest FLAG TOOL: the lowest limit, in steps of 100 kB, under which the
# tool starts; 0 when none up to 200 MB does.
lowest() {
  local kb
  for ((kb = 100; kb <= 200000; kb += 100)); do
    if loads "$kb" "$1" "$2"; then
      echo "$kb"
      return
    fi
  done
  echo 0
}

# check WHAT OWN...: the run in $work/run against the reference $work/ref;
# OWN are the files that a stopped run leaves out.
runs=0 stopped=0
check() {
  local what=$1 code
  shift
  code=$(cat "$work/code")
  runs=$((runs + 1))
  if grep -q -e '^terminate called' "$work/err" || [[ $code != 0 && $code != 1 ]]; then
    fail "$what: status $code: $(head -c 300 "$work/err")"
    return
  fi
  if [[ $code == 1 ]]; then
    stopped=$((stopped + 1))
    grep -q '^Insufficient system memory' "$work/err" || fail "$what: status 1 without the memory report"
    for own in "$@"; do
      [[ ! -e $work/run/$own ]] || fail "$what: $own left by a stopped run"
    done
  fi
  # What the stopped run did not write is only in the reference.
  local differences
  differences=$(diff -rq "$work/ref" "$work/run" | grep -v "^Only in $work/ref")
  [[ -z $differences ]] || fail "$what: files other than a whole run's: $(head -n 3 <<< "$differences")"
}

own=(prove_theorem.sh merge_results.sh parametri.txt tekuce.txt)
in_folder ref 0 v "$stepgen" -a -r steps.p
[[ $(cat "$work/code") == 0 ]] || { fail "stepgen without a limit: status $(cat "$work/code")"; exit 1; }
for flag in v d; do
  base=$(lowest "$flag" "$stepgen")
  # A sanitizer's build maps more than any such limit allows.
  [[ $base != 0 ]] || { echo "skipped: stepgen does not start under ulimit -$flag 200000"; exit 77; }
  for ((kb = base; kb <= base + 6000; kb += 600)); do
    in_folder run "$kb" "$flag" "$stepgen" -a -r steps.p
    check "stepgen under ulimit -$flag $kb" "${own[@]}"
  done
done

in_folder ref 0 v "$axiomconv" -u formulas.p
[[ $(cat "$work/code") == 0 ]] || { fail "axiomconv without a limit: status $(cat "$work/code")"; exit 1; }
for flag in v d; do
  base=$(lowest "$flag" "$axiomconv")
  [[ $base != 0 ]] || { echo "skipped: axiomconv does not start under ulimit -$flag 200000"; exit 77; }
  for ((kb = base; kb <= base + 900; kb += 100)); do
    in_folder run "$kb" "$flag" "$axiomconv" -u formulas.p
    check "axiomconv under ulimit -$flag $kb"
  done
done
echo "$runs runs, $stopped stopped by a refusal"
((stopped > 0)) || fail "no run was stopped by a refusal"
exit $status

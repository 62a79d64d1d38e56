#!/usr/bin/env bash
# Memory the system refuses while the saturation algorithm and its engines
# are built (a data-size limit just above what reading and clausifying a
# chain of 20,000 implications take) ends the run as at the memory limit:
# in the default mode "Memory limit exceeded!", the statistics of a
# memory-limit end and exit code 1, in the competition mode and casc_ltb
# one status line; never a signal, "terminate called" or an unknown
# termination reason. The limits are found from where the runs' phase
# turns to the search, so they follow the build.
#
#   construction_refused_memory.sh PROVER
set -u
prover=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/batch_helpers.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
problem=$work/chain.p
write_chain_problem "$problem" 20000
strategy=dis+10_24_bsr=unit_only:cond=fast:nwc=10:ptb=off:ssec=off:sgo=on:sio=off:spo=on:spl=backtracking:sp=reverse_arity:updr=off_4

# limited KB ARGS...: the prover under ulimit -d KB, output in $work/out.
limited() {
  local kb=$1
  shift
  (
    ulimit -d "$kb"
    exec "$prover" "$@"
  ) > "$work/out" 2>&1
}

crashed() {
  grep -q -e 'by signal' -e '^terminate called' -e 'Termination reason: Unknown' "$@"
}

# outcomes FILE: its status lines other than a batch problem's start and end.
outcomes() { grep '^% SZS status ' "$1" | grep -vc -e ' Started for ' -e ' Ended for '; }

# searching KB: whether the run under that limit got as far as the search.
searching() {
  limited "$1" --decode "$strategy" -t 30 --input_file "$problem"
  grep -q -e '^Termination phase: Saturation' -e '^Refutation found' "$work/out"
}

# The least limit (to 50 kB) at which a run reaches the search.
low=2000 high=200000
if searching "$low" || ! searching "$high"; then
  echo "skipped: no data-size limit found below which the chain is not searched"
  exit 77
fi
while ((high - low > 50)); do
  middle=$(((low + high) / 2))
  if searching "$middle"; then high=$middle; else low=$middle; fi
done

runs=0
for ((kb = high - 200; kb <= high + 1600; kb += 100)); do
  limited "$kb" --decode "$strategy" -t 30 --input_file "$problem"
  code=$?
  runs=$((runs + 1))
  if crashed "$work/out"; then
    fail "default mode under ulimit -d $kb: a crash (exit code $code)"
  elif [[ $code == 0 ]]; then
    grep -q '^Refutation found' "$work/out" || fail "default mode under ulimit -d $kb: exit code 0 without a refutation"
  elif [[ $code != 1 ]] || ! grep -qx 'Memory limit exceeded!' "$work/out" ||
    ! grep -qx 'Termination reason: Memory limit' "$work/out"; then
    fail "default mode under ulimit -d $kb: exit code $code, not a memory-limit end"
  fi
done

for offset in 200 500 800; do
  kb=$((high + offset))
  limited "$kb" --mode casc -t 30 --input_file "$problem"
  if crashed "$work/out" || [[ $(outcomes "$work/out") != 1 ]]; then
    fail "competition mode under ulimit -d $kb: a crash or not one status line"
  fi
  write_batch_file "$work/batch.txt" 30 60 "$problem" "$work/result"
  : > "$work/result"
  limited "$kb" --mode casc_ltb --input_file "$work/batch.txt"
  if crashed "$work/out" "$work/result" || [[ $(outcomes "$work/out") != 1 || $(outcomes "$work/result") != 1 ]]; then
    fail "casc_ltb under ulimit -d $kb: a crash or not one status line"
    cat "$work/result"
  fi
done
echo "searched from ulimit -d $high; $runs default runs, 3 competition and 3 batch runs"
exit $status

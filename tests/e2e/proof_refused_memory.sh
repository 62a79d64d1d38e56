#!/usr/bin/env bash
# Memory that runs out while a proof is printed: a chain of 5,000
# implications, whose proof takes more memory to print than its search
# leaves under a limit just above the search's, runs under data-size
# limits in steps of 50 kB from the lowest at which it finds its
# refutation, and under the pool's own limits (-m) from 5 to 10 MB, with
# each proof format. Each run either prints the whole proof and ends as a
# refutation (exit code 0), or tells the cut after the lines it printed
# and ends as at the memory limit (exit code 1), or finds no refutation and
# ends at the memory limit; never a proof cut untold, never a signal, never
# "Insufficient system memory". In the competition mode under the same
# pool limits a proof is delivered whole or not at all.
#
#   proof_refused_memory.sh PROVER
set -u
prover=$1
# Its saturation algorithm, a loop with splitting and backtracking, is
# built and run within a few MB; its proof takes about as much again.
strategy='dis+10_24_bsr=unit_only:cond=fast:nwc=10:ptb=off:ssec=off:sgo=on:sio=off:spo=on:spl=backtracking:sp=reverse_arity:updr=off_4'

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

{
  echo 'fof(start, axiom, p0).'
  for ((i = 0; i < 5000; i++)); do
    echo "fof(l$i, axiom, p$i => p$((i + 1)))."
  done
  echo 'fof(goal, conjecture, p5000).'
} > "$work/chain.p"

# run LIMIT FORMAT OUT: the run under a data-size limit of LIMIT kB, or
# with -m N for LIMIT mN, or with neither for "unlimited"; its output to
# OUT, its exit code last.
run() {
  local megabytes=20
  [[ $1 == m* ]] && megabytes=${1#m}
  (
    [[ $1 == unlimited || $1 == m* ]] || ulimit -d "$1"
    exec "$prover" --decode "$strategy" --proof "$2" -t 60 -m "$megabytes" --input_file "$work/chain.p"
  ) > "$3" 2>&1
  echo "exit $?" >> "$3"
}

# The lines of a result from the one after "Refutation found." up to the
# statistics.
proof_lines() {
  sed -n '/^Refutation found\./,/^------------------------------$/p' "$1" | sed '1d;$d'
}

cut_line='% Output cut for chain: memory ran out while the proof was printed'
# The lowest data-size limit (to 50 kB) at which the search finds its
# refutation; the proof's format does not change the search.
low=0
high=65536
while ((high - low > 50)); do
  mid=$(((low + high) / 2))
  run "$mid" on "$work/out"
  if grep -qx 'Refutation found. Thanks to Zorna!' "$work/out"; then
    high=$mid
  else
    low=$mid
  fi
done
cuts=0
for format in on tptp proofcheck; do
  run unlimited "$format" "$work/whole"
  proof_lines "$work/whole" > "$work/whole.proof"
  if [[ $(tail -n 1 "$work/whole") != "exit 0" || ! -s $work/whole.proof ]]; then
    echo "--proof $format without a limit: no refutation"
    tail -n 5 "$work/whole"
    exit 1
  fi
  limits=()
  for ((kb = high; kb <= high + 500; kb += 50)); do
    limits+=("$kb")
  done
  for ((m = 5; m <= 10; m++)); do
    limits+=("m$m")
  done
  for limit in "${limits[@]}"; do
    run "$limit" "$format" "$work/out"
    what="--proof $format under ulimit -d $limit"
    [[ $limit == m* ]] && what="--proof $format -m ${limit#m}"
    code=$(tail -n 1 "$work/out")
    if grep -q -e 'by signal' -e '^terminate called' -e 'Termination reason: Unknown' \
      -e 'Insufficient system memory' "$work/out"; then
      echo "$what: a crash or an untold end ($code)"
      status=1
    elif ! grep -qx 'Refutation found. Thanks to Zorna!' "$work/out"; then
      if [[ $code != "exit 1" ]] || ! grep -qx 'Termination reason: Memory limit' "$work/out"; then
        echo "$what: no refutation, and no memory-limit end ($code)"
        status=1
      fi
    elif grep -qxF "$cut_line" "$work/out"; then
      cuts=$((cuts + 1))
      # What was printed is the whole proof's beginning, then the cut, then
      # the memory-limit end.
      printed=$(sed -n '/^Refutation found\./,/^% Output cut for /p' "$work/out" | sed '1d;$d')
      count=$(printf '%s\n' "$printed" | grep -c .)
      if [[ $code != "exit 1" ]] || ! grep -qx 'Termination reason: Memory limit' "$work/out" ||
        [[ $(grep -A1 -xF "$cut_line" "$work/out" | sed -n 2p) != 'Memory limit exceeded!' ]] ||
        [[ $printed != "$(head -n "$count" "$work/whole.proof")" ]]; then
        echo "$what: a cut proof without its memory-limit end ($code)"
        status=1
      fi
    elif [[ $code != "exit 0" ]] || ! grep -qx 'Termination reason: Refutation' "$work/out" ||
      ! proof_lines "$work/out" | cmp -s - "$work/whole.proof"; then
      echo "$what: a proof cut untold ($code, $(proof_lines "$work/out" | wc -l) of $(wc -l < "$work/whole.proof") lines)"
      tail -n 3 "$work/out"
      status=1
    fi
  done
done
echo "proofs cut and told: $cuts"

for ((m = 5; m <= 9; m++)); do
  "$prover" --mode casc -t 30 -m "$m" --input_file "$work/chain.p" > "$work/out" 2>&1
  code=$?
  starts=$(grep -c '^% SZS output start Proof for chain$' "$work/out")
  ends=$(grep -c '^% SZS output end Proof for chain$' "$work/out")
  if grep -q -e 'by signal' -e '^terminate called' -e 'Termination reason: Unknown' \
    -e 'Insufficient system memory' "$work/out" || [[ $(grep -c '^% SZS status ' "$work/out") != 1 ]] ||
    [[ $starts != "$ends" ]] || { [[ $code == 0 ]] && ! grep -qx '% SZS status Theorem for chain' "$work/out"; }; then
    echo "--mode casc -m $m: exit code $code, $starts proofs begun and $ends ended"
    grep '^% SZS' "$work/out"
    status=1
  fi
done
exit $status

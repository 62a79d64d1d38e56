#!/usr/bin/env bash
# The graph check on the proofs of benchmark problems whose proofs once
# were faulty: each problem of the list is refuted with clauses split
# after preprocessing (--split_input_only off), under the loops its line
# names (by default the default loop and the Otter loop), and its proof
# printed in every format (plain, TPTP, proof-check problems and the LaTeX
# document); every proof must be acyclic, cite only printed steps and, in
# TPTP, cite the definitions of the BDD names it rests on.
#
#   check_problems.sh <proof_graph tool> <talvoro> <bench folder> <problem list>
#
# The list names one problem file a line, optionally followed by the loops
# (values of -sa) to run it under ('#' starts a comment). Each run
# has 600 s, a hundred times what any needs: the default loop starts to
# drop clauses once the share of its limit that it has spent says it cannot
# reach them, so with a tighter limit a loaded machine could cost it the
# refutation. A run without one fails the check. Exits 77 when the bench
# folder is absent.
set -u
tool=$1
talvoro=$2
bench=$3
list=$4
if [[ ! -d $bench/problems ]]; then
  echo "skipped: no benchmark folder at $bench"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
checked=0

while read -r name loops; do
  for loop in ${loops:-lrs otter}; do
    for format in on tptp proofcheck latex; do
      out=$work/$name.$loop.$format
      proof=$out
      args=(--proof "$format")
      if [[ $format == latex ]]; then
        proof=$out.tex
        args=(--proof off --latex_output "$proof")
      fi
      timeout -k 5 660 "$talvoro" --split_input_only off -sa "$loop" "${args[@]}" -t 600 \
        --input_file "$bench/problems/$name" > "$out" 2>&1
      code=$?
      if [[ $code != 0 ]] || ! grep -qx 'Refutation found. Thanks to Zorna!' "$out"; then
        echo "$name, -sa $loop, $format: no refutation (exit code $code)"
        status=1
        continue
      fi
      if ! "$tool" "$proof" > "$out.check"; then
        echo "$name, -sa $loop, $format:"
        cut -c1-300 "$out.check"
        status=1
      fi
      checked=$((checked + 1))
    done
  done
done < <(sed -e 's/#.*//' "$list" | grep -v '^[[:space:]]*$')
echo "$checked proofs checked"
exit $status

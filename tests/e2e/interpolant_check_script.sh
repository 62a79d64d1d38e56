#!/usr/bin/env bash
# bench/interpolant-check.sh on hand-made prover outputs: a stand-in prover
# prints a fixed output for a small coloured problem (l left, s and a
# shared, r right), and the script must give each output its verdict and
# fail the run where it should: a definition resting on itself, a name
# defined twice, a name that is not shared (quoted, "$"-prefixed, or a
# shared name with another arity) in the interpolant or a definition, a
# free variable, an answer it cannot read, two answer lines, a refusal over
# a symbol that a part has, over the equality proxy or over one that the
# run's proof does not have, a satisfiable answer for an unsatisfiable
# problem. A refusal over a symbol that the run made, and right
# interpolants with and without definitions, pass. Then the real talvoro
# under the script's default options meets BDD definitions.
#
#   interpolant_check_script.sh TALVORO INTERPOLANT_COLOUR
set -u
talvoro=$1
colour=$2
script=$(cd "$(dirname "$0")/../../bench" && pwd)/interpolant-check.sh
interpolant_dir=$(cd "$(dirname "$0")/interpolant" && pwd)

if ! command -v python3 > /dev/null; then
  echo "skipped: no python3"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

# A benchmark folder of one unsatisfiable problem.
mkdir -p "$work/bench/problems"
cat > "$work/bench/problems/tiny.p" << 'EOF'
cnf(l1, axiom, l(a)).
cnf(l2, axiom, ~l(X) | s(X)).
cnf(r1, negated_conjecture, ~s(a) | r).
cnf(r2, negated_conjecture, ~r).
EOF
printf 'file\texpected\n' > "$work/bench/problems.tsv"
printf 'tiny.p\tUnsatisfiable\n' >> "$work/bench/problems.tsv"

# The stand-in prints the file $CANNED_OUTPUT whatever it is asked, its
# proof too.
cat > "$work/prover" << 'EOF'
#!/usr/bin/env bash
cat "$CANNED_OUTPUT"
EOF
chmod +x "$work/prover"

# name @ expected exit code @ the line the script must print @ the output
# (lines separated by "\n").
cases=(
  'right@0@checked 1, right 1, wrong 0, unknown 0, refused 0, wrongly refused 0, over BDD definitions 0@Refutation found. Thanks to Zorna!\nInterpolant: s(a)'
  'right with the constants@0@checked 1, right 1, wrong 0, unknown 0, refused 0, wrongly refused 0, over BDD definitions 0@Interpolant: ! [X0] : (s(X0) | ~s(X0)) & s(a) & (true | false)'
  'right over a definition@0@checked 1, right 1, wrong 0, unknown 0, refused 0, wrongly refused 0, over BDD definitions 1@BDD definition: $bddnode1 = $bdd1\nBDD definition: $bdd1 = s(a)\nInterpolant: '"'"'$bddEval'"'"'('"'"'$bddnode1'"'"')'
  'cyclic definition@1@tiny: wrong: the definition of $bddnode1 rests on itself: '"'"'$bddEval'"'"'('"'"'$bddnode1'"'"')@BDD definition: $bddnode1 = ~$bddnode1\nInterpolant: '"'"'$bddEval'"'"'('"'"'$bddnode1'"'"')'
  'cycle through two names@1@tiny: wrong: the definition of $bddnode1 rests on itself: '"'"'$bddEval'"'"'('"'"'$bddnode1'"'"')@BDD definition: $bddnode1 = ($bdd1 | $bddnode2)\nBDD definition: $bddnode2 = (~$bdd1 & $bddnode1)\nBDD definition: $bdd1 = s(a)\nInterpolant: '"'"'$bddEval'"'"'('"'"'$bddnode1'"'"')'
  'name defined twice@1@tiny: wrong: $bdd1 is defined twice: '"'"'$bddEval'"'"'('"'"'$bddnode1'"'"')@BDD definition: $bdd1 = l(a)\nBDD definition: $bddnode1 = $bdd1\nBDD definition: $bdd1 = s(a)\nInterpolant: '"'"'$bddEval'"'"'('"'"'$bddnode1'"'"')'
  'quoted name of neither part@1@tiny: wrong: the interpolant names the predicate '"'"'Zq'"'"'/0, which is not shared: s(a) & ('"'"'Zq'"'"' | ~'"'"'Zq'"'"')@Interpolant: s(a) & ('"'"'Zq'"'"' | ~'"'"'Zq'"'"')'
  'name of the prover@1@tiny: wrong: the interpolant names the predicate '"'"'$spl1'"'"'/0, which is not shared: s(a) & ($spl1 | ~$spl1)@Interpolant: s(a) & ($spl1 | ~$spl1)'
  'system name@1@tiny: wrong: the interpolant names the predicate '"'"'$$foo'"'"'/0, which is not shared: s(a) & ($$foo | ~$$foo)@Interpolant: s(a) & ($$foo | ~$$foo)'
  'shared name of another arity@1@tiny: wrong: the interpolant names the predicate s/2, which is not shared: s(a) & (s(a,a) | ~s(a,a))@Interpolant: s(a) & (s(a,a) | ~s(a,a))'
  'shared function as a predicate@1@tiny: wrong: the interpolant names the predicate a/0, which is not shared: s(a) & (a | ~a)@Interpolant: s(a) & (a | ~a)'
  'name of neither part in a definition@1@tiny: wrong: the definition of $bdd1 names the predicate '"'"'Zq'"'"'/0, which is not shared: '"'"'$bddEval'"'"'('"'"'$bddnode1'"'"')@BDD definition: $bddnode1 = $bdd1\nBDD definition: $bdd1 = s(a) & ('"'"'Zq'"'"' | ~'"'"'Zq'"'"')\nInterpolant: '"'"'$bddEval'"'"'('"'"'$bddnode1'"'"')'
  'name of neither part in a node@1@tiny: wrong: the definition of $bddnode1 names the predicate r/0, which is not shared: '"'"'$bddEval'"'"'('"'"'$bddnode1'"'"')@BDD definition: $bddnode1 = (r | $bdd1)\nBDD definition: $bdd1 = s(a)\nInterpolant: '"'"'$bddEval'"'"'('"'"'$bddnode1'"'"')'
  'free variable in a definition@1@tiny: wrong: the definition of $bdd1 has the free variable X0: '"'"'$bddEval'"'"'('"'"'$bddnode1'"'"')@BDD definition: $bddnode1 = $bdd1\nBDD definition: $bdd1 = s(X0)\nInterpolant: '"'"'$bddEval'"'"'('"'"'$bddnode1'"'"')'
  'free variable@1@tiny: wrong: the interpolant has the free variable X0: s(X0)@Interpolant: s(X0)'
  'two interpolants@1@tiny: wrong: 2 answer lines: l(a)@Interpolant: l(a)\nInterpolant: s(a)'
  'interpolant and refusal@1@tiny: wrong: 2 answer lines: s(a)@Interpolant: s(a)\nInterpolant refused: it would name sK0, which neither part has'
  'empty interpolant@1@tiny: wrong: cannot read the interpolant: name expected, the end found: @Refutation found. Thanks to Zorna!\nInterpolant: '
  'unreadable interpolant@1@tiny: wrong: cannot read the interpolant: | after & without parentheses: s(a) & s(a) | s(a)@Interpolant: s(a) & s(a) | s(a)'
  'cut interpolant@1@tiny: wrong: cannot read the interpolant: name expected, the end found: s(a) &@Interpolant: s(a) &'
  'unreadable definition@1@tiny: wrong: cannot read the definition of $bddnode1: cannot read the BDD text ($bdd1 ? $true): '"'"'$bddEval'"'"'('"'"'$bddnode1'"'"')@BDD definition: $bddnode1 = ($bdd1 ? $true)\nBDD definition: $bdd1 = s(a)\nInterpolant: '"'"'$bddEval'"'"'('"'"'$bddnode1'"'"')'
  'refusal over a shared symbol@1@tiny: refused wrongly: it would name s, which both parts have@Refutation found. Thanks to Zorna!\nInterpolant refused: it would name s, which neither part has'
  'refusal over a left symbol@1@tiny: refused wrongly: it would name l, which the left part has@Interpolant refused: it would name l, which neither part has'
  'refusal over a right symbol@1@tiny: refused wrongly: it would name r, which the right part has@Interpolant refused: it would name r, which neither part has'
  'refusal over the equality proxy@1@tiny: refused wrongly: it would name sQ1_eqProxy, the prover'"'"'s name for equality@Interpolant refused: it would name sQ1_eqProxy, which neither part has'
  'refusal over a symbol the run made@0@tiny: refused: it would name sK0, which neither part has@Refutation found. Thanks to Zorna!\n4. $false [resolution 3,2]\n3. s(sK0) [skolemisation 1]\n2. ~s(a) [input]\nInterpolant refused: it would name sK0, which neither part has'
  'refusal over a symbol the run never made@1@tiny: refused wrongly: it would name zzz, which its proof does not have@Refutation found. Thanks to Zorna!\n5. $false [resolution 4,3]\n4. ~s(a) [resolution 2,1]\n3. s(a) [resolution 0,1]\nInterpolant refused: it would name zzz, which neither part has'
  'refusal over a Skolem symbol where none is@1@tiny: refused wrongly: it would name sK0, which its proof does not have@Refutation found. Thanks to Zorna!\n5. $false [resolution 4,3]\n4. ~s(a) [resolution 2,1]\n3. s(a) [resolution 0,1]\nInterpolant refused: it would name sK0, which neither part has'
  'refusal over a part of a symbol@1@tiny: refused wrongly: it would name sK, which its proof does not have@Refutation found. Thanks to Zorna!\n4. $false [resolution 3,2]\n3. s(sK0) [skolemisation 1]\n2. ~s(a) [input]\nInterpolant refused: it would name sK, which neither part has'
  'satisfiable answer@1@tiny: wrong: answered Satisfiable, the problem is Unsatisfiable: s(a)@Refutation not found!\nInterpolant: s(a)'
)
for entry in "${cases[@]}"; do
  IFS='@' read -r name expected_code line output <<< "$entry"
  printf '%b\n' "$output" > "$work/canned"
  out=$(CANNED_OUTPUT=$work/canned TALVORO=$work/prover INTERPOLANT_COLOUR=$colour TALVORO_BENCH_DIR=$work/bench \
    bash "$script" -t 10 -j 1 2>&1)
  code=$?
  if [[ $code != "$expected_code" ]] || ! grep -qxF -- "$line" <<< "$out"; then
    echo "$name: exit code $code (expected $expected_code), output:"
    echo "$out"
    echo "expected the line: $line"
    status=1
  fi
done

# The real prover with the script's defaults splits the left clause of
# split_component.p into components that the interpolant names.
out=$(TALVORO=$talvoro INTERPOLANT_COLOUR=$colour TALVORO_BENCH_DIR=$work/bench bash "$script" -t 60 -j 1 -a \
  -l <(echo "$interpolant_dir/split_component.p") 2>&1)
code=$?
if [[ $code != 0 ]] || ! grep -qE '^checked 1, right 1, .*over BDD definitions 1$' <<< "$out"; then
  # Without SPASS and cvc5 only the symbols are checked, and such an
  # interpolant counts as right too.
  echo "split_component.p under the defaults: exit code $code, output:"
  echo "$out"
  status=1
fi
exit $status

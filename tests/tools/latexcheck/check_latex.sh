#!/bin/sh
# check_latex.sh <talvoro> <bench dir> <work dir>: refutes each problem below
# with --latex_output and compiles the document with pdflatex (no shell
# escape, stopping at the first error). Fails when a problem is not refuted
# or a document does not compile. Exit 77 without pdflatex or bench folder.
talvoro="$1"
bench="$2/problems"
work="$3"
command -v pdflatex >/dev/null 2>&1 || { echo "pdflatex not installed: skipped"; exit 77; }
[ -d "$bench" ] || { echo "no $bench: skipped"; exit 77; }

rm -rf "$work"
mkdir -p "$work"
# Debian keeps fullpage.sty outside the basic LaTeX package.
kpsewhich fullpage.sty >/dev/null 2>&1 || : > "$work/fullpage.sty"

status=0
compiled=0
for name in HEN007-3 LCL175-3 PUZ019-1 SYN181-1; do
  run=0
  for options in "" "--splitting off --propositional_to_bdd off"; do
    run=$((run + 1))
    base="$name-$run"
    tex="$work/$base.tex"
    # Each run has 600 s, over a hundred times what the slowest (SYN181-1,
    # 4.5 s on one busy core) needs: the default loop starts to drop clauses
    # once it has spent a share of its limit, so under the default 60 s a
    # loaded machine could cost it the refutation.
    # shellcheck disable=SC2086
    if ! timeout -s KILL 660 "$talvoro" $options --proof off --statistics none -t 600 --latex_output "$tex" \
        --input_file "$bench/$name.p" </dev/null | grep -q '^Refutation found'; then
      echo "$name ($options): no refutation"
      status=1
      continue
    fi
    if ! (cd "$work" && pdflatex -interaction=nonstopmode -halt-on-error -no-shell-escape "$base.tex" \
        >"$base.out" 2>&1); then
      echo "$name ($options): the document does not compile; end of the log:"
      tail -20 "$work/$base.out"
      status=1
      continue
    fi
    compiled=$((compiled + 1))
  done
done
echo "$compiled documents compiled"
exit $status

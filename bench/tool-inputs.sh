# Inputs for stepgen and axiomconv that take memory as they are read and
# written; sourced by bench/refused-memory.sh and the end-to-end tests.

# write_tool_inputs DIR [STEPS]: DIR/steps.p, 300 axioms (which every
# problem holds) and STEPS (1,000 when not given) steps with long names,
# and DIR/formulas.p, 40 coherent formulas of 800 atoms each.
write_tool_inputs() {
  awk -v steps="${2:-1000}" 'BEGIN { pad = sprintf("%200s", ""); gsub(/ /, "x", pad)
    for (i = 0; i < 300; i++) printf "fof(ax%d, axiom, p%d => p%d).\n", i, i, i + 1
    for (i = 0; i < steps; i++) printf "fof(s%d%s, theorem, p%d).\n", i, pad, i }' > "$1/steps.p"
  awk 'BEGIN { for (i = 0; i < 40; i++) {
    s = "fof(ax" i ", axiom, ![X0"; for (j = 1; j < 800; j++) s = s ",X" j
    s = s "]: ((p(X0)"; for (j = 1; j < 800; j++) s = s " & q" j "(X" j ",X0)"
    print s ") => ?[Z]: (r(Z,X1) | s(Z,X2)))))." } }' > "$1/formulas.p"
}

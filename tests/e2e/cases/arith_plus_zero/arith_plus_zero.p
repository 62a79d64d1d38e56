talvoro(interpreted_symbol, plus, integer_plus).
talvoro(interpreted_symbol, gt, integer_greater).
fof(ax, axiom, ![X]: (gt(X, 0) => q(X))).
fof(c, conjecture, ![Y]: (gt(Y, 0) => q(plus(Y, 0)))).

talvoro(interpreted_symbol, plus, integer_plus).
talvoro(interpreted_symbol, gt, integer_greater).
fof(ax1, axiom, gt(a, 3)).
fof(ax2, axiom, ![X]: (gt(X, 2) => r(X))).
fof(c, conjecture, r(a)).

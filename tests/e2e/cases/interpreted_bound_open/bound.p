% A theorem under the meaning of gt and plus (a > 3 > 1 + 1), but the
% default options leave both symbols uninterpreted: the saturation ends
% without a refutation, which shows nothing about the problem.
talvoro(interpreted_symbol, gt, greater).
talvoro(interpreted_symbol, plus, integer_plus).
fof(ax1, axiom, gt(a, 3)).
fof(ax2, axiom, ![X]: (gt(X, plus(1,1)) => r(X))).
fof(c, conjecture, r(a)).

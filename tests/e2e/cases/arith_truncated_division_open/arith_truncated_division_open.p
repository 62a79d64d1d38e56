% Not a theorem: with c = 1 and division truncating toward zero, idiv(uminus(c),2) = 0
% and plus(idiv(c,2),uminus(c)) = -1, so p true exactly at -1 satisfies both.
talvoro(interpreted_symbol, plus, integer_plus).
talvoro(interpreted_symbol, idiv, integer_division).
talvoro(interpreted_symbol, uminus, integer_unary_minus).
fof(ax, axiom, ~p(idiv(uminus(c), 2))).
fof(conj, conjecture, ~p(plus(idiv(c, 2), uminus(c)))).

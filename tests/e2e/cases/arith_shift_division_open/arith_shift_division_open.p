% Satisfiable: with a = -1, b = 1 and truncating division, the first clause says q(1)
% and the second ~q(idiv(1,2)) = ~q(0); q true exactly at 1 is a model.
talvoro(interpreted_symbol, plus, integer_plus).
talvoro(interpreted_symbol, idiv, integer_division).
talvoro(interpreted_symbol, times, integer_product).
cnf(a1, axiom, q(plus(idiv(a, 2), b))).
cnf(a2, axiom, ~q(idiv(plus(a, times(2, b)), 2))).

talvoro(symbol, predicate, s, 2, left).
talvoro(symbol, function, v, 0, right).
talvoro(left_formula).
cnf(l1, axiom, s(X, u)).
cnf(l2, axiom, s(u, X)).
cnf(l3, axiom, ~s(X, Y) | ~s(Y, X) | X = Y).
talvoro(right_formula).
cnf(r1, axiom, v != u).
talvoro(end_formula).

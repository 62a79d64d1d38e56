talvoro(symbol, predicate, l, 0, left).
talvoro(symbol, predicate, r, 0, right).
talvoro(left_formula).
cnf(l1, axiom, l).
cnf(l2, axiom, ~l | s).
talvoro(right_formula).
cnf(r1, axiom, ~s | r).
cnf(r2, axiom, ~r).
talvoro(end_formula).

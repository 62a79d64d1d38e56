% A ground inequality heavy enough to be split off, used in the refutation.
cnf(split_me, axiom, f(g(a),b) != c | p(c)).
cnf(not_p, axiom, ~p(c)).
cnf(equal, axiom, f(g(a),b) = c).

% Combinatory logic: a fixed point of S and K, far beyond one second.
cnf(s_definition, axiom, apply(apply(apply(s, X), Y), Z) = apply(apply(X, Z), apply(Y, Z))).
cnf(k_definition, axiom, apply(apply(k, X), Y) = X).
cnf(no_fixed_point, negated_conjecture, apply(Y, f(Y)) != apply(f(Y), apply(Y, f(Y)))).

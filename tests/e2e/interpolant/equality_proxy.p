% Equality in both parts: s(u, X), s(X, u) and antisymmetry on the left,
% v != u on the right. With the equality proxy the interpolant is over
% the proxy, which stands for equality.
cnf(l1, axiom, s(X, u)).
cnf(l2, axiom, s(u, X)).
cnf(l3, axiom, ~s(X, Y) | ~s(Y, X) | X = Y).
cnf(r1, negated_conjecture, v != u).

% Inequality splitting takes the shared f(a,b) out of the left clause l1
% under a new predicate, which must not reach the interpolant (once
% ! [X0] : sP0(h(X0))).
cnf(l1, axiom, l(X) | h(X) != f(a,b)).
cnf(l2, axiom, ~l(X)).
cnf(l3, axiom, m(c)).
cnf(r1, negated_conjecture, h(c) = f(a,b)).

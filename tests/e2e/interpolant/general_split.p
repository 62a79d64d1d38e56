% General splitting of the left clause l1 names its part ~l(X) by a fresh
% predicate, which must not reach the interpolant (once sP0 & ! [X1] :
% (~sP0 | s(X1) | t(X1))).
cnf(l1, axiom, ~l(X) | s(Y) | t(Y)).
cnf(l2, axiom, l(a)).
cnf(r1, negated_conjecture, ~s(Y)).
cnf(r2, negated_conjecture, ~t(Y)).

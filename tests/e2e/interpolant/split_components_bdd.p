% A left clause of three components, two of them over the shared r and t
% alone: split with BDD names, they reach the interpolant as atoms that
% once named those names without their components' formulas.
fof(l1, axiom, ! [X, Y, Z] : (~ r(X) | ~ t(Y) | m(Z))).
fof(l2, axiom, ! [Z] : ~ m(Z)).
fof(c, conjecture, ~ ((? [X] : r(X)) & (? [Y] : t(Y)))).

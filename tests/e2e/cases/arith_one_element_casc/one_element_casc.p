% Not a theorem: in the one-element model X = f(Y) holds for all X and Y,
% so the axiom holds with p false everywhere.
fof(a, axiom, ![X, Y]: (X = f(Y) | p(Y))).
fof(c, conjecture, p(a)).

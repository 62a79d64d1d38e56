% Not a theorem: in the one-element model X = f(a) holds for every X, so
% the axiom holds with p false.
fof(a, axiom, ![X]: (X = f(a) | p)).
fof(c, conjecture, p).

% Not a theorem: in the one-element model X = f(Y) holds for all X and Y,
% so the axiom holds with p false everywhere. The theory axioms add no
% axiom for a problem without arithmetic, and make no numerals that would
% show a second element.
fof(a, axiom, ![X, Y]: (X = f(Y) | p(Y))).
fof(c, conjecture, p(a)).

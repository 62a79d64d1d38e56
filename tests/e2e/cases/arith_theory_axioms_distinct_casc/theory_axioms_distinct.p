% Not a theorem: true in every model with two elements or more, false in
% the one-element model. The theory axioms add no axiom for a problem
% without arithmetic, and make no numerals that would show a second element.
fof(c, conjecture, ?[X] : X != a).

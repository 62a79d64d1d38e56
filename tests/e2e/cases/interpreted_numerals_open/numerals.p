% Unsatisfiable once 1 and 2 are the distinct integers they name; a
% saturation that treats them as two constants finds a model.
fof(a, axiom, 1 = 2).
fof(c, conjecture, p).

% A left clause over the shared s and the left Skolem constant of Y: its
% shared component ~s(X), split off under a name of its own, once gave the
% interpolant ~sP0 over that name, which neither part has. Split with
% backtracking it once gave true, which the right part does not contradict;
% split with a BDD name, an atom whose component was printed nowhere.
fof(l1, axiom, ? [Y] : ! [X] : (s(X) => l(Y))).
fof(l2, axiom, ! [Y] : ~ l(Y)).
fof(c, conjecture, ! [X] : ~ s(X)).

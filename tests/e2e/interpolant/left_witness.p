% The witness of the left part's existential: its Skolem constant must not
% reach the interpolant, which once was s(sK0) & t(sK0).
fof(witness, axiom, ? [X] : (l(X) & s(X))).
fof(l_then_t, axiom, ! [X] : (l(X) => t(X))).
fof(both, conjecture, ? [X] : (s(X) & t(X))).

% A theorem (q & p follows from p & q) whose one refutation resolves a
% left-coloured clause with a right-coloured one. Colours forbid that
% step, so the saturation runs out of clauses without showing anything.
talvoro(symbol, predicate, p, 0, left).
talvoro(symbol, predicate, q, 0, right).
fof(a, axiom, p & q).
fof(c, conjecture, q & p).

% A theorem whose refutation rewrites the mixed-colour clause p(f(a),b) with
% the left-coloured f(a) = a. Colours forbid that superposition (and the
% demodulation), so the saturation runs out of clauses without showing
% anything.
talvoro(symbol, function, a, 0, left).
talvoro(symbol, function, b, 0, right).
fof(l, axiom, f(a) = a).
fof(m, axiom, p(f(a), b)).
fof(g, conjecture, p(a, b)).

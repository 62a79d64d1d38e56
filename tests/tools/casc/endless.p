% A problem without proof whose saturation never ends: r is transitive and
% relates every X to f(X), so r(X, f(f(X))), r(X, f(f(f(X)))), ... follow
% one after another; the conjecture that something is r-related to itself
% does not follow (r is < on the natural numbers with f as successor).
fof(transitivity, axiom, ![X, Y, Z] : ((r(X, Y) & r(Y, Z)) => r(X, Z))).
fof(successor, axiom, ![X] : r(X, f(X))).
fof(goal, conjecture, ?[X] : r(X, X)).

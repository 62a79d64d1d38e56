% Formula naming names two shared conjunctions of the left unit l1: the
% names must not reach the interpolant (once (q1 | sP0) & (q2 | sP0) & ...).
fof(l1, axiom, (p1 & p2 & p3) | (q1 & q2 & q3) | (l1 & l2 & l3)).
fof(l2, axiom, ~ l1).
fof(c, conjecture, (p1 & p2 & p3) | (q1 & q2 & q3)).

% An OR of three conjunctions: the conjunctions are named before clausification.
fof(three_ways, axiom, (p1 & p2 & p3) | (q1 & q2 & q3) | (r1 & r2 & r3)).
fof(pairs, axiom, (p2 <=> p3) & (q2 <=> q3) & (r2 <=> r3)).
fof(none_holds, conjecture, p1 | q1 | r1).

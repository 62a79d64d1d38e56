fof(q_of_a, conjecture, q(a)).

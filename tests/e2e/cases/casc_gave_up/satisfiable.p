% Saturates at once with every strategy: no slice finds a proof, and every
% one ends long before its time.
fof(p_holds, axiom, p).
fof(q_follows, conjecture, q).

fof(p_holds, axiom, p).
fof(p_follows, conjecture, p).

fof(c, conjecture, p(a)).

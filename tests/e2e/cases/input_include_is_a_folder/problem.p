include('Axioms').
fof(c, conjecture, p(a)).

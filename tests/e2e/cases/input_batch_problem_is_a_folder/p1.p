include('Axioms/A.ax').
fof(c, conjecture, p(a)).

include('shared.ax').
include('own.ax').
fof(q_of_a, conjecture, q(a)).

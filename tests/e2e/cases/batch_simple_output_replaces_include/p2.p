include('ax.ax').
fof(q_of_a_and_b, conjecture, q(a) & q(b)).

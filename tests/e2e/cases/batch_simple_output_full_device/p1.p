include('ax.ax').
fof(q_of_a, conjecture, q(a)).

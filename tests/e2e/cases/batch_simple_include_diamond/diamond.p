include('d0.ax').
fof(d_follows, conjecture, d).

talvoro(option,include,'ax').
include('e.ax').
fof(b,axiom,p=>q).
fof(c,conjecture,q).

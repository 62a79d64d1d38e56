% Not a theorem: with c = 2 the quotient div(1, 2) is inexact and may be any
% integer, and no integer doubles to 1. Taking out the common factor 2 of
% mul(2, div(1, c)) would make it mul(1, div(1, 1)) = 1.
talvoro(interpreted_symbol, div, division).
talvoro(interpreted_symbol, mul, integer_product).
fof(conj, conjecture, mul(2, div(1, c)) = 1 | c != 2).

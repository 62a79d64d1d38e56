% Not a theorem: with c = 2 the quotient div(1, 2) is inexact and may be
% negative. Reading the sign of a quotient off its divisor would turn
% 0 > div(1, c) into 0 > c.
talvoro(interpreted_symbol, div, division).
talvoro(interpreted_symbol, gt, greater).
fof(conj, conjecture, ~gt(0, div(1, c)) | ~gt(c, 0)).

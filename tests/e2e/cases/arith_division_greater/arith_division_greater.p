% Not a theorem: with c = 1 the quotient div(1, 2) is inexact and may be 0.
% Multiplying out the divisor would turn div(c, 2) > 0 into c > 2 * 0.
talvoro(interpreted_symbol, div, division).
talvoro(interpreted_symbol, gt, greater).
fof(conj, conjecture, gt(div(c, 2), 0) | ~gt(c, 0)).

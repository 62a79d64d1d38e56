% Not a theorem: q is free, and the axioms hold over the integers, where
% the inexact quotients div(253, -4) and div(0, 0) may be any integer and
% b = 1 meets a0. A theory axiom making div an exact quotient whenever the
% divisor is not 0 would refute the problem through div(1, 2).
talvoro(interpreted_symbol, gleq, less_equal).
talvoro(interpreted_symbol, lt, integer_less).
talvoro(interpreted_symbol, ggt, greater).
talvoro(interpreted_symbol, div, division).
talvoro(interpreted_symbol, plus, integer_plus).
talvoro(interpreted_symbol, succ, successor).
talvoro(interpreted_symbol, minus, integer_minus).
talvoro(interpreted_symbol, idiv, integer_division).
fof(a0, axiom, ~(9 = plus(b,idiv(2147483645,b)))).
fof(a1, axiom, ~(div(minus(256,3),-4) = minus(minus(1073741824,a),idiv(-46341,-686932703)))).
fof(a2, axiom, ~(lt(succ(idiv(654911387,-1)),div(idiv(2,-7),idiv(255,-2147483647))))).
fof(conj, conjecture, q).

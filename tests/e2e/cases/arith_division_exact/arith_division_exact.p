% A theorem: 3 divides c * 6 whatever c is, so div(mul(c, 6), 3) is the
% exact quotient 2 * c, and reducing it by the common factor 3 is sound.
talvoro(interpreted_symbol, div, division).
talvoro(interpreted_symbol, mul, integer_product).
fof(conj, conjecture, div(mul(c, 6), 3) = mul(2, c)).

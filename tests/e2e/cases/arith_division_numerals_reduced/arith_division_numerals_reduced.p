% Not a theorem: div(2, 4) and div(1, 2) are inexact quotients, two
% integers that need not be the same. Reducing 2/4 by the common factor 2
% would make the two sides one term.
talvoro(interpreted_symbol, div, division).
fof(conj, conjecture, div(2,4) = div(1,2)).

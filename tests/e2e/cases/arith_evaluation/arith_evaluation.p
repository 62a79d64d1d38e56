talvoro(interpreted_symbol, plus, integer_plus).
talvoro(interpreted_symbol, times, integer_product).
talvoro(interpreted_symbol, gt, integer_greater).
fof(sum, conjecture, p(plus(2, times(3, 4))) <=> p(14)).

% An equality between two variables: the equality proxy replaces it in every mode.
cnf(all_equal, axiom, X = Y).
cnf(two, axiom, a != b).

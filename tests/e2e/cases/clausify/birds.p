% Clause form: the tautology is not printed, the repeated literal is printed
% once, and the clause with both a repeated literal and a trivial inequality
% keeps the inequality (one simplification per clause).
fof(implication,axiom,! [X] : (bird(X) => (flies(X) & has_wings(X)))).
cnf(tautology,axiom,bird(X) | ~bird(X) | penguin(X)).
cnf(repeated,axiom,bird(tweety) | bird(tweety)).
cnf(repeated_and_trivial,axiom,flies(X) | flies(X) | tweety != tweety).
fof(some_flier,conjecture,? [X] : flies(X)).

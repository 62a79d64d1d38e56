% The second clause lacks its closing bracket.
cnf(one,axiom,p(a)).
cnf(two,axiom,~p(X) | q(X).

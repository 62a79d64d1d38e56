% Robbins algebras are Boolean: a long-open equational problem, far beyond
% half a second of search.
cnf(commutativity,axiom,plus(X,Y) = plus(Y,X)).
cnf(associativity,axiom,plus(plus(X,Y),Z) = plus(X,plus(Y,Z))).
cnf(robbins,axiom,neg(plus(neg(plus(X,Y)),neg(plus(X,neg(Y))))) = X).
cnf(huntington,negated_conjecture,plus(neg(plus(neg(a),b)),neg(plus(neg(a),neg(b)))) != a).

% Unsatisfiable. With splitting of derived clauses, empty clause subsumption
% and the part-aware clause weight, the component ~p1(a) is retired by the
% accumulated empty clause and then met again as a variant of its own
% children: it must not come back with a part no stronger than before.
cnf(c0,axiom,( p2(a,c) )).
cnf(c1,axiom,( a = Y | ~p1(a) | p1(c) )).
cnf(c2,axiom,( p2(b,b) )).
cnf(c3,axiom,( ~p3(X) )).
cnf(c4,axiom,( ~p3(Z) | p1(U) | p0(a,V) )).
cnf(c5,axiom,( ~p0(a,a) | p0(V,c) )).
cnf(c6,axiom,( p0(a,a) )).
cnf(c7,axiom,( ~p2(a,a) )).
cnf(c8,axiom,( ~p0(b,c) | p2(b,a) | c != b )).
cnf(c9,axiom,( ~p1(c) )).
cnf(c10,axiom,( c = a | ~p3(b) | ~p1(b) )).
cnf(c11,axiom,( b != b | c != a | ~p1(c) )).
cnf(c12,axiom,( p1(a) | p3(a) )).
cnf(c13,axiom,( ~p0(c,c) | ~p0(Y,Y) | p1(c) )).
cnf(c14,axiom,( ~p2(X,a) | p2(X,X) )).
cnf(c15,axiom,( p1(b) )).

cnf(ax1,axiom, f(N,one) = s(one) ).
cnf(ax2,axiom, f(one,s(X)) = s(s(f(one,X))) ).
cnf(ax3,axiom, f(s(N),s(X)) = f(N,f(s(N),X)) ).
cnf(ax4,axiom, d(one) ).
cnf(ax5,axiom, ( ~ d(X) | d(s(X)) ) ).
cnf(conj,negated_conjecture, ~ d(f(s(s(one)),s(s(one)))) ).

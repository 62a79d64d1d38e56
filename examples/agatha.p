%------------------------------------------------------------------------------
% A small example: who killed Aunt Agatha? (clause form)
% Someone who lives in Dreadbury Mansion killed Aunt Agatha. Agatha, the
% butler and Charles live there and are the only people who do. A killer
% hates the victim and is never richer than the victim. Charles hates no
% one whom Agatha hates. Agatha hates everyone except the butler. The butler
% hates everyone not richer than Agatha and everyone Agatha hates. No one
% hates everyone. Agatha is not the butler. Conjecture: Agatha killed herself.
%------------------------------------------------------------------------------
cnf(agatha,hypothesis,( lives(agatha) )).
cnf(butler,hypothesis,( lives(butler) )).
cnf(charles,hypothesis,( lives(charles) )).
cnf(poorer_killer,hypothesis,( ~ killed(X,Y) | ~ richer(X,Y) )).
cnf(different_hates,hypothesis,( ~ hates(agatha,X) | ~ hates(charles,X) )).
cnf(no_one_hates_everyone,hypothesis,( ~ hates(X,agatha) | ~ hates(X,butler) | ~ hates(X,charles) )).
cnf(agatha_hates_agatha,hypothesis,( hates(agatha,agatha) )).
cnf(killer_hates_victim,hypothesis,( ~ killed(X,Y) | hates(X,Y) )).
cnf(same_hates,hypothesis,( ~ hates(agatha,X) | hates(butler,X) )).
cnf(agatha_hates_charles,hypothesis,( hates(agatha,charles) )).
cnf(butler_hates_poor,hypothesis,( ~ lives(X) | richer(X,agatha) | hates(butler,X) )).
cnf(prove_neither_charles_nor_butler_did_it,negated_conjecture,( killed(butler,agatha) | killed(charles,agatha) )).

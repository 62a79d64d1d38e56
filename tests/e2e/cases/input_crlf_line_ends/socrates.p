% Socrates, stored with old line ends: each comment line ends there.
% fof(no, axiom, ~mortal(socrates)).
fof(men_are_mortal, axiom, ![X] : (man(X) => mortal(X))).
% a comment between units
fof(socrates_is_a_man, axiom, man(socrates)).
fof(socrates_is_mortal, conjecture, mortal(socrates)).

% Every bird but the penguin flies, and Tweety is a bird that is not the
% penguin: nothing here says that Tweety cannot fly.
cnf(tweety_is_a_bird,axiom,bird(tweety)).
cnf(birds_fly,axiom,~bird(X) | flies(X) | penguin(X)).
cnf(penguins_do_not_fly,axiom,~penguin(X) | ~flies(X)).
cnf(tweety_is_no_penguin,axiom,~penguin(tweety)).
cnf(no_flying,negated_conjecture,~flies(opus)).

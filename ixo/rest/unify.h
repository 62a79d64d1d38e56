/* Substitutions, unification and instantiated copies of literal lists:
 * the parts of the Ixo rest layer that equality resolution calls. A
 * substitution is a pointer stack of the variables it bound. */
#ifndef IXO_REST_UNIFY_H
#define IXO_REST_UNIFY_H

#include <stdbool.h>

#include "ixo/rest/terms.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef PStack_p Subst_p;

/* Variable store: its first word counts the fresh variables handed out;
 * fresh variables and instantiated copies are made in the bank. */
typedef struct varbankcell
{
   long v_count;
   TB_p bank;
} VarBankCell, *VarBank_p;

/* A term of the bank equal to f(args), made when there is none: terms
 * made this way are shared, so equal terms are the same object. */
Term_p TBTermShared(TB_p bank, FunCode f, int arity, Term_p* args);
/* Most general unifier of the two terms under the present bindings; on
 * failure the bindings this call made are undone. */
bool SubstComputeMgu(Term_p t1, Term_p t2, Subst_p subst);
void SubstBacktrack(Subst_p subst);
/* Binds every unbound variable of the literals other than except to a
 * fresh variable of the store (-1, -2, ... in order of occurrence). */
void NormSubstEqnListExcept(Eqn_p list, Eqn_p except, Subst_p subst, VarBank_p vars);
/* Copies of the literals other than except, with their terms
 * instantiated and shared in the store's bank. */
Eqn_p EqnListCopyOptExcept(Eqn_p list, Eqn_p except, VarBank_p vars);
/* Removes negative equations whose two sides are the same term. */
long EqnListRemoveResolved(Eqn_p* list);
/* Removes literals equal to an earlier one (same sign, terms compared
 * with equal). */
long EqnListRemoveDuplicates(Eqn_p list, bool (*equal)(Term_p a, Term_p b));

#ifdef __cplusplus
}
#endif

#endif

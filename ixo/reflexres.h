/* Equality resolution: the eligible negative literals of a clause and the
 * resolvent at one of them. */
#ifndef IXO_REFLEXRES_H
#define IXO_REFLEXRES_H

#include <stdbool.h>

#include "ixo/rest/unify.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Non-zero: only maximal negative literals are eligible (1 at start). */
extern int EqResOnMaximalLiteralsOnly;

typedef struct clauseposcell
{
   Clause_p clause;
   Eqn_p literal;
   PStack_p pos; /* term path, emptied */
} ClausePosCell, *ClausePos_p;

Eqn_p ClausePosFirstEqResLiteral(Clause_p clause, ClausePos_p pos);
Eqn_p ClausePosNextEqResLiteral(ClausePos_p pos);
/* The resolvent at pos's literal, or NULL when its sides do not unify or
 * it is no equation; first is not used. */
Clause_p ComputeEqRes(void* first, ClausePos_p pos, VarBank_p vars);
bool TBTermEqual(Term_p a, Term_p b);

#ifdef __cplusplus
}
#endif

#endif

/* Contextual simplify-reflect: a literal L of a clause C is removed when a
 * clause of a set subsumes C with L negated. Also finds the clauses of a
 * set that such a step with a given clause could simplify. */
#ifndef IXO_CTXREFLECT_H
#define IXO_CTXREFLECT_H

#include "ixo/rest/subsume.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The number of literals removed from the clause. */
long ClauseContextualSimplifyReflect(ClauseSet_p set, Clause_p clause);
/* The number of clauses pushed on result: for each literal of the clause
 * in turn, the clauses of the set that the clause with that literal
 * negated subsumes. The clause keeps its literals in subsumption order. */
long ClauseSetFindContextSRClauses(ClauseSet_p set, Clause_p clause, PStack_p result);

#ifdef __cplusplus
}
#endif

#endif

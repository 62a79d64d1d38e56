/* Clause subsumption of the Ixo rest layer: C subsumes D when a
 * substitution maps the literals of C to distinct literals of D of the
 * same sign (equations in either orientation). Only the variables of C are
 * bound while matching, so C and D may share variable cells; every
 * binding is undone before a call returns. */
#ifndef IXO_REST_SUBSUME_H
#define IXO_REST_SUBSUME_H

#include <stdbool.h>

#include "ixo/rest/terms.h"

#ifdef __cplusplus
extern "C" {
#endif

bool ClauseSubsumesClause(Clause_p subsumer, Clause_p clause);
/* The first clause of the set other than clause that subsumes it, or NULL. */
Clause_p ClauseSetSubsumesClause(ClauseSet_p set, Clause_p clause);
/* Pushes every clause of the set other than clause that clause subsumes;
 * returns how many. */
long ClauseSetFindSubsumedClauses(ClauseSet_p set, Clause_p clause, PStack_p result);

/* Order of literals for subsumption (qsort over Eqn_p): negative before
 * positive, heavier before lighter, then by the function code at the
 * top of the left side. */
int EqnSubsumeInverseRefinedCompareRef(const void* a, const void* b);
void ClauseSortLiterals(Clause_p clause, int (*compare)(const void*, const void*));
/* Unlinks and frees the literal; the clause's literal counts and those of
 * its set follow. */
void ClauseRemoveLiteral(Clause_p clause, Eqn_p literal);

#ifdef __cplusplus
}
#endif

#endif

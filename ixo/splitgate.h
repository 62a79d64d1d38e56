/* Whether a clause is split, decided by its shape and a set of classes. */
#ifndef IXO_SPLITGATE_H
#define IXO_SPLITGATE_H

#include "ixo/rest/terms.h"

#ifdef __cplusplus
extern "C" {
#endif

#define SplitGroundNone 0
#define SplitHorn 1        /* at most one positive literal */
#define SplitNonHorn 2     /* two or more positive literals */
#define SplitNegative 4    /* no positive literal */
#define SplitPositive 8    /* no negative literal */
#define SplitMixed 16      /* positive and negative literals */

/* 0 when the clause is not split, else ClauseSplit(c1, clause, c2, c3, c4). */
int ControlledClauseSplit(void* c1, Clause_p clause, void* c2, long classes, int c3, int c4);

#ifdef __cplusplus
}
#endif

#endif

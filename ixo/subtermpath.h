/* Term positions: a pointer stack of (term, argument index) pairs from the
 * outermost term down; the position stands for that argument of the last
 * pair's term. */
#ifndef IXO_SUBTERMPATH_H
#define IXO_SUBTERMPATH_H

#include <stdio.h>

#include "ixo/rest/containers.h"
#include "ixo/rest/terms.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef PStack_p TermPos_p;

#define TermPosAlloc() PStackAllocWithSize(16)
#define TermPosFree(pos) PStackFree(pos)

void TermPosPrint(FILE* out, TermPos_p pos);
void TermPosDebugPrint(FILE* out, Sig_p sig, TermPos_p pos);
/* The next subterm in leftmost-innermost order, or NULL for an empty
 * position; the position is moved to lead to it. */
Term_p TermPosNextLIPosition(TermPos_p pos);

#ifdef __cplusplus
}
#endif

#endif

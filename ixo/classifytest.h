/* Test runs of a term classifier over terms of known class; all output to
 * standard output. */
#ifndef IXO_CLASSIFYTEST_H
#define IXO_CLASSIFYTEST_H

#include "ixo/rest/termspace.h"
#include "ixo/rest/trees.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct tsmadmincell
{
   double limit;
   TSM_p tsm;
   Sig_p sig;
} TSMAdminCell, *TSMAdmin_p;

typedef struct tsmclassifiedtermcell
{
   Term_p term;
   double eval; /* expected class: -1 or 1 */
   long weight;
} TSMClassifiedTermCell, *TSMClassifiedTerm_p;

double TSMTermClassify(TSMAdmin_p admin, Term_p term, TSM_p tsm);
int TSMClassifiedTermCheck(TSMAdmin_p admin, TSMClassifiedTerm_p term);
/* set: NumTree whose val1 holds the classified terms, walked by key. */
long TSMClassifySet(TSMAdmin_p admin, NumTree_p set);

#ifdef __cplusplus
}
#endif

#endif

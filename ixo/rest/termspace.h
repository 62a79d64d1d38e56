/* Term-space map stand-in: the evaluation of a term is its function code
 * plus the map's offset (variables: their code plus the offset). */
#ifndef IXO_REST_TERMSPACE_H
#define IXO_REST_TERMSPACE_H

#include "ixo/rest/terms.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct tsmcell
{
   double offset;
   long evaluations;
} TSMCell, *TSM_p;

double TSMEvalTerm(TSM_p tsm, Term_p term);

#ifdef __cplusplus
}
#endif

#endif

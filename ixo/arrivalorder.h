/* First-in-first-out evaluation: 1, 2, 3, ... in order of evaluation. */
#ifndef IXO_ARRIVALORDER_H
#define IXO_ARRIVALORDER_H

#include "ixo/evalblock.h"
#include "ixo/rest/scanner.h"

#ifdef __cplusplus
extern "C" {
#endif

WFCB_p FIFOEvalInit(PrioFun priority);
WFCB_p FIFOEvalParse(Scanner_p in);
/* The counter is raised before it is returned, so a fresh block yields 1 first; clause is not
   read. */
double FIFOEvalCompute(void* data, Clause_p clause);
void FIFOEvalExit(void* data);

#ifdef __cplusplus
}
#endif

#endif

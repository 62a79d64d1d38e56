/* Last-in-first-out evaluation: -1, -2, -3, ... in order of evaluation. */
#ifndef IXO_LASTFIRST_H
#define IXO_LASTFIRST_H

#include "ixo/evalblock.h"
#include "ixo/rest/scanner.h"

#ifdef __cplusplus
extern "C" {
#endif

/* An evaluation is set up from a priority function or from scanner input, and computing and
   exiting both take untyped state. */
WFCB_p LIFOEvalInit(PrioFun priority);
WFCB_p LIFOEvalParse(Scanner_p in);
double LIFOEvalCompute(void* data, Clause_p clause);
void LIFOEvalExit(void* data);

#ifdef __cplusplus
}
#endif

#endif

/*
 * Builds control blocks whose evaluation lowers a private counter at each call, giving -1, -2, -3,
 * so later clauses get smaller values.
 */
#include "ixo/lastfirst.h"

extern "C" {

WFCB_p LIFOEvalInit(PrioFun priority)
{
   return WFCBAlloc(LIFOEvalCompute, priority, LIFOEvalExit, WFCBCounterAlloc());
}

WFCB_p LIFOEvalParse(Scanner_p in)
{
   return LIFOEvalInit(WFCBParseBracketedPrio(in));
}

double LIFOEvalCompute(void* data, Clause_p)
{
   return --*static_cast<double*>(data);
}

void LIFOEvalExit(void* data)
{
   WFCBCounterFree(data);
}

} // extern "C"

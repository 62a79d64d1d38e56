/*
 * Builds control blocks whose evaluation ignores the clause and returns a counter, private to the
 * block, that rises by one per call.
 */
#include "ixo/arrivalorder.h"

extern "C" {

WFCB_p FIFOEvalInit(PrioFun priority)
{
   return WFCBAlloc(FIFOEvalCompute, priority, FIFOEvalExit, WFCBCounterAlloc());
}

WFCB_p FIFOEvalParse(Scanner_p in)
{
   return FIFOEvalInit(WFCBParseBracketedPrio(in));
}

double FIFOEvalCompute(void* data, Clause_p)
{
   return ++*static_cast<double*>(data);
}

void FIFOEvalExit(void* data)
{
   WFCBCounterFree(data);
}

} // extern "C"

/*
 * Ties an evaluation function to a priority function, private data and an exit function.
 * ClauseAddEvaluation calls the first two for a clause and fills the given slot, and WFCBFree has
 * the exit function release the data before the block itself is freed.
 */
#include "ixo/evalblock.h"

#include "ixo/rest/memory.h"

extern "C" {

WFCB_p WFCBAlloc(ClauseEvalFun wfcb_eval, PrioFun wfcb_priority, GenericExitFun wfcb_exit, void* data)
{
   WFCB_p block = static_cast<WFCB_p>(SizeMalloc(sizeof(WFCBCell)));
   block->wfcb_eval = wfcb_eval;
   block->wfcb_exit = wfcb_exit;
   block->wfcb_priority = wfcb_priority;
   block->data = data;
   return block;
}

void WFCBFree(WFCB_p block)
{
   // The exit function is not called for a block without data.
   if (block->data)
   {
      block->wfcb_exit(block->data);
   }
   SizeFree(block, sizeof(WFCBCell));
}

void ClauseAddEvaluation(WFCB_p block, Clause_p clause, int slot, bool empty)
{
   // Runs even when empty is set, so a counting evaluation still advances; only the priority
   // function is skipped.
   clause->evaluations[slot].heuristic = static_cast<float>(block->wfcb_eval(block->data, clause));
   clause->evaluations[slot].priority = empty ? 0 : block->wfcb_priority(clause);
}

PrioFun WFCBParseBracketedPrio(Scanner_p in)
{
   AcceptInpTok(in, OpenBracket);
   PrioFun priority = ParsePrioFun(in);
   AcceptInpTok(in, CloseBracket);
   return priority;
}

double* WFCBCounterAlloc(void)
{
   double* counter = static_cast<double*>(SizeMalloc(sizeof(double)));
   *counter = 0.0;
   return counter;
}

void WFCBCounterFree(void* counter)
{
   SizeFree(counter, sizeof(double));
}

} // extern "C"

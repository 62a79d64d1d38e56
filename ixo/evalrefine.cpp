/*
 * Builds and runs clause evaluations that weigh a clause with a set of stored weights and
 * multipliers. The two parse functions share one argument syntax and differ in the compute
 * function they install; the two compute functions differ only in the flag they pass on to
 * ClauseWeight. The parameter cell is allocated by ClauseRefinedWeightInit, read at each
 * evaluation and freed by the exit function.
 */
#include "ixo/evalrefine.h"

#include "ixo/rest/memory.h"
#include "ixo/smallutil.h"

namespace {

// "(" priority "," k1 "," k2 "," f1 "," f2 "," f3 ")"
WFCB_p parse_refined(Scanner_p in, OCB_p ocb, ClauseEvalFun compute)
{
   AcceptInpTok(in, OpenBracket);
   PrioFun priority = ParsePrioFun(in);
   AcceptInpTok(in, Comma);
   int fweight = ParseIntAsInt(in);
   AcceptInpTok(in, Comma);
   int vweight = ParseIntAsInt(in);
   AcceptInpTok(in, Comma);
   double f1 = ParseFloat(in);
   AcceptInpTok(in, Comma);
   double f2 = ParseFloat(in);
   AcceptInpTok(in, Comma);
   double f3 = ParseFloat(in);
   AcceptInpTok(in, CloseBracket);
   WFCB_p block = ClauseRefinedWeightInit(priority, fweight, vweight, ocb, f1, f2, f3);
   // ClauseRefinedWeightInit has installed ClauseRefinedWeightCompute, so the requested variant
   // must replace it here, before the block is first used.
   block->wfcb_eval = compute;
   return block;
}

double refined_weight(void* data, Clause_p clause, int pos_flag)
{
   RefinedWeightParam_p local = static_cast<RefinedWeightParam_p>(data);
   // Marking is skipped for a clause already flagged as oriented. It has to come before the
   // weighing, which works on the marked clause.
   if (!ClauseQueryProp(clause, CPIsOriented))
   {
      ClauseMarkMaximalTerms(local->ocb, clause);
   }
   // ClauseWeight takes vweight before fweight, the reverse of the order in
   // ClauseRefinedWeightInit; both are int, so the compiler would not notice a swap.
   return ClauseWeight(clause, local->vweight, local->fweight, pos_flag, local->max_term_multiplier,
                       local->max_literal_multiplier, local->pos_multiplier);
}

} // namespace

extern "C" {

WFCB_p ClauseRefinedWeightInit(PrioFun priority, int fweight, int vweight, OCB_p ocb, double max_term_multiplier,
                               double max_literal_multiplier, double pos_multiplier)
{
   RefinedWeightParam_p data = static_cast<RefinedWeightParam_p>(SizeMalloc(sizeof(RefinedWeightParamCell)));
   data->ocb = ocb;
   data->fweight = fweight;
   data->vweight = vweight;
   data->max_term_multiplier = max_term_multiplier;
   data->max_literal_multiplier = max_literal_multiplier;
   data->pos_multiplier = pos_multiplier;
   return WFCBAlloc(ClauseRefinedWeightCompute, priority, ClauseRefinedWeightExit, data);
}

WFCB_p ClauseRefinedWeightParse(Scanner_p in, OCB_p ocb)
{
   return parse_refined(in, ocb, ClauseRefinedWeightCompute);
}

WFCB_p ClauseRefinedWeight2Parse(Scanner_p in, OCB_p ocb)
{
   return parse_refined(in, ocb, ClauseRefinedWeight2Compute);
}

double ClauseRefinedWeightCompute(void* data, Clause_p clause)
{
   return refined_weight(data, clause, 0);
}

double ClauseRefinedWeight2Compute(void* data, Clause_p clause)
{
   return refined_weight(data, clause, 1);
}

// Frees the parameter cell alone; the ocb it points to is left untouched.
void ClauseRefinedWeightExit(void* data)
{
   SizeFree(data, sizeof(RefinedWeightParamCell));
}

} // extern "C"

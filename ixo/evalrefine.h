/* Refined clause weight: the stand-in ClauseWeight over the clause with
 * its maximal terms marked. */
#ifndef IXO_EVALREFINE_H
#define IXO_EVALREFINE_H

#include "ixo/evalblock.h"
#include "ixo/rest/scanner.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct refinedweightparamcell
{
   OCB_p ocb;
   double max_term_multiplier;
   double max_literal_multiplier;
   double pos_multiplier;
   int vweight;
   int fweight;
} RefinedWeightParamCell, *RefinedWeightParam_p;

/* The order of the definition's arguments: k1 = fweight, k2 = vweight,
 * then f1, f2, f3. */
WFCB_p ClauseRefinedWeightInit(PrioFun priority, int fweight, int vweight, OCB_p ocb, double max_term_multiplier,
                               double max_literal_multiplier, double pos_multiplier);
WFCB_p ClauseRefinedWeightParse(Scanner_p in, OCB_p ocb);
WFCB_p ClauseRefinedWeight2Parse(Scanner_p in, OCB_p ocb);
double ClauseRefinedWeightCompute(void* data, Clause_p clause);
double ClauseRefinedWeight2Compute(void* data, Clause_p clause);
void ClauseRefinedWeightExit(void* data);

#ifdef __cplusplus
}
#endif

#endif

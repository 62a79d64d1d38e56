/* Axioms weighed by the mean relevance of their function symbols. */
#ifndef IXO_AXIOMRANKING_H
#define IXO_AXIOMRANKING_H

#include "ixo/rest/containers.h"
#include "ixo/rest/terms.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum
{
   WANoType = 0,
   WAClause = 1,
   WAFormula = 2
} WAType;

typedef struct waxiomcell
{
   int type;
   double weight;
   union
   {
      Clause_p clause;
      WFormula_p form;
      void* any;
   } ax;
} WAxiomCell, *WAxiom_p;

WAxiom_p WAxiomAlloc(void* axiom, int type);
#define WAxiomFree(ax) SizeFree((ax), sizeof(WAxiomCell))
/* Sets the weight to the mean of the non-zero relevance values of the
 * axiom's non-special symbols; no such value leaves it unchanged. */
void WAxiomAddRelEval(WAxiom_p ax, Sig_p sig, PDArray_p relevance);
int WAxiomCmp(WAxiom_p a, WAxiom_p b);
int WAxiomCmpWrapper(const void* pa, const void* pb);

#ifdef __cplusplus
}
#endif

#endif

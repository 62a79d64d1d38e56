/*
 * Wraps clauses and formulas as weighted axioms and orders them. Weights start at 0, are set from
 * a relevance array by WAxiomAddRelEval and then decide the order in WAxiomCmp.
 */
#include "ixo/axiomranking.h"

#include <functional>

#include "ixo/rest/memory.h"

extern "C" {

WAxiom_p WAxiomAlloc(void* axiom, int type)
{
   WAxiom_p ax = static_cast<WAxiom_p>(SizeMalloc(sizeof(WAxiomCell)));
   ax->type = type;
   ax->weight = 0.0;
   ax->ax.any = (type == WAClause || type == WAFormula) ? axiom : nullptr;
   return ax;
}

void WAxiomAddRelEval(WAxiom_p ax, Sig_p sig, PDArray_p relevance)
{
   PStack_p codes = PStackAllocWithSize(128);
   if (ax->type == WAClause)
   {
      ClauseReturnFCodes(ax->ax.clause, codes);
   }
   else if (ax->type == WAFormula)
   {
      WFormulaReturnFCodes(ax->ax.form, codes);
   }
   double sum = 0.0;
   long count = 0;
   while (!PStackEmpty(codes))
   {
      FunCode f = PStackPopInt(codes);
      if (SigIsSpecial(sig, f))
      {
         continue;
      }
      long value = PDArrayElementInt(relevance, f);
      if (value)
      {
         sum += static_cast<double>(value);
         count++;
      }
   }
   // Relevance values 4, 0 and 2 give 6 / 2 = 3, as the zero is not counted; the test also
   // prevents a division by zero.
   if (count)
   {
      ax->weight = sum / count;
   }
   PStackFree(codes);
}

int WAxiomCmp(WAxiom_p a, WAxiom_p b)
{
   if (a->weight != b->weight)
   {
      return a->weight < b->weight ? -1 : 1;
   }
   if (a->type != b->type)
   {
      return a->type < b->type ? -1 : 1;
   }
   // The address breaks remaining ties, so distinct axioms never compare equal; std::less
   // guarantees a total order on pointers, which the built-in < does not.
   std::less<WAxiom_p> before;
   return before(a, b) ? -1 : (before(b, a) ? 1 : 0);
}

int WAxiomCmpWrapper(const void* pa, const void* pb)
{
   return WAxiomCmp(*static_cast<const WAxiom_p*>(pa), *static_cast<const WAxiom_p*>(pb));
}

} // extern "C"

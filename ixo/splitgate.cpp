/*
 * Lets a clause through to ClauseSplit only if its counts of positive and negative literals match
 * a requested class.
 */
#include "ixo/splitgate.h"

#include "ixo/rest/proofstate.h"

extern "C" {

int ControlledClauseSplit(void* c1, Clause_p clause, void* c2, long classes, int c3, int c4)
{
   if (!classes)
   {
      return 0;
   }
   int p = clause->pos_lit_no;
   int n = clause->neg_lit_no;
   // One match is enough: with p = 1 and n = 2, either SplitHorn or SplitMixed lets the clause
   // through. An empty clause matches horn, negative and positive.
   bool split = (p >= 2 && (classes & SplitNonHorn)) || (p <= 1 && (classes & SplitHorn)) ||
                (p == 0 && (classes & SplitNegative)) || (n == 0 && (classes & SplitPositive)) ||
                (n > 0 && p > 0 && (classes & SplitMixed));
   return split ? ClauseSplit(c1, clause, c2, c3, c4) : 0;
}

} // extern "C"

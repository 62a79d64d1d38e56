/*
 * Turns propositional clauses into arrays of signed atom codes, normalizes them and prints them in
 * two notations. Conversion takes the codes from a signature and adds new atoms to it, so printing
 * names needs that same signature. Normalizing works in place and lowers the literal counts, while
 * the array keeps its allocated size.
 */
#include "ixo/dpllrep.h"

#include <stdlib.h>

#include "ixo/rest/errors.h"
#include "ixo/rest/memory.h"

namespace {

// By atom, and for one atom negative before positive, so that equal
// literals end up next to each other.
int compare_literals(const void* a, const void* b)
{
   DPLLLiteral x = *static_cast<const DPLLLiteral*>(a);
   DPLLLiteral y = *static_cast<const DPLLLiteral*>(b);
   DPLLLiteral ax = labs(x), ay = labs(y);
   if (ax != ay)
   {
      return ax < ay ? -1 : 1;
   }
   return x < y ? -1 : (x > y ? 1 : 0);
}

} // namespace

extern "C" {

DPLLClause_p DPLLClauseFromClause(PropSig_p psig, Clause_p clause)
{
   DPLLClause_p result = static_cast<DPLLClause_p>(SizeMalloc(sizeof(DPLLClauseCell)));
   result->lit_no = result->active_no = clause->pos_lit_no + clause->neg_lit_no;
   // Kept separately because DPLLClauseFree must return this size to SizeFree even after
   // normalizing has lowered lit_no.
   result->mem_size = result->lit_no * static_cast<long>(sizeof(DPLLLiteral));
   result->literals = static_cast<DPLLLiteral*>(SizeMalloc(result->mem_size));
   long i = 0;
   for (Eqn_p l = clause->literals; l; l = l->next, i++)
   {
      if (EqnIsEquLit(l) || TermIsVar(l->lterm) || l->lterm->arity != 0)
      {
         Error("Only real propositional clauses can be converted by DPLLClauseFromClause()!", 2);
      }
      DPLLLiteral atom = PropSigInsertAtom(psig, SigFindName(l->sig, l->lterm->f_code));
      result->literals[i] = EqnIsPositive(l) ? atom : -atom;
   }
   return result;
}

void DPLLClauseFree(DPLLClause_p clause)
{
   SizeFree(clause->literals, clause->mem_size);
   SizeFree(clause, sizeof(DPLLClauseCell));
}

int DPLLClauseNormalize(DPLLClause_p clause)
{
   // Fewer than two literals can neither repeat nor clash. Leaving here also keeps an empty clause
   // empty, since last + 1 below is at least 1.
   if (clause->active_no < 2)
   {
      return 0;
   }
   qsort(clause->literals, clause->active_no, sizeof(DPLLLiteral), compare_literals);
   int tautology = 0;
   // Index of the last literal kept. The literals 3, -1, 3, 1 sort to -1, 1, 3, 3: 1 and -1 add up
   // to 0 and mark a tautology, the second 3 is skipped, and -1, 1, 3 remain with a count of 3.
   long last = 0;
   for (long i = 1; i < clause->active_no; i++)
   {
      DPLLLiteral lit = clause->literals[i];
      if (lit == clause->literals[last])
      {
         continue;
      }
      if (lit + clause->literals[last] == 0)
      {
         tautology = 1;
      }
      clause->literals[++last] = lit;
   }
   clause->active_no = clause->lit_no = last + 1;
   return tautology;
}

void DPLLClausePrintDimacs(FILE* out, DPLLClause_p clause)
{
   for (long i = 0; i < clause->active_no; i++)
   {
      fprintf(out, "%ld ", clause->literals[i]);
   }
   // The closing 0 cannot be mistaken for a literal, because atom codes start at 1.
   fprintf(out, "0\n");
}

void DPLLClausePrintLOP(FILE* out, PropSig_p psig, DPLLClause_p clause)
{
   const char* sep = "";
   for (long i = 0; i < clause->active_no; i++)
   {
      if (clause->literals[i] > 0)
      {
         fprintf(out, "%s%s", sep, PropSigGetAtomName(psig, clause->literals[i]));
         sep = ";";
      }
   }
   // Positive atoms stand before the arrow and negated ones after it without their sign: codes 1
   // and -2 named p and q print as p<-q.
   fprintf(out, "<-");
   sep = "";
   for (long i = 0; i < clause->active_no; i++)
   {
      if (clause->literals[i] < 0)
      {
         fprintf(out, "%s%s", sep, PropSigGetAtomName(psig, -clause->literals[i]));
         sep = ",";
      }
   }
   fprintf(out, ".");
}

} // extern "C"

#include "ixo/ctxreflect.h"

#include "ixo/rest/errors.h"
#include "ixo/rest/proofstate.h"

namespace {

// The change record of a contextual simplify-reflect step.
const int DOC_CONTEXT_SR = 10;

void flip_sign(Eqn_p literal)
{
   literal->properties ^= EPIsPositive;
}

// The literals in list order; the caller takes them from the top.
PStack_p literal_stack(Clause_p clause)
{
   PStack_p literals = PStackAllocWithSize(16);
   for (Eqn_p l = clause->literals; l; l = l->next)
   {
      PStackPushP(literals, l);
   }
   return literals;
}

} // namespace

extern "C" {

long ClauseContextualSimplifyReflect(ClauseSet_p set, Clause_p clause)
{
   PStack_p literals = literal_stack(clause);
   clause->weight = ClauseStandardWeight(clause);
   long removed = 0;
   while (!PStackEmpty(literals))
   {
      Eqn_p literal = static_cast<Eqn_p>(PStackPopP(literals));
      flip_sign(literal);
      ClauseSortLiterals(clause, EqnSubsumeInverseRefinedCompareRef);
      Clause_p partner = ClauseSetSubsumesClause(set, clause);
      // Back to its own sign before anything else: the literal counts that
      // ClauseRemoveLiteral adjusts are those of the unchanged clause.
      flip_sign(literal);
      if (!partner)
      {
         continue;
      }
      ClauseRemoveLiteral(clause, literal);
      if (ClauseQueryProp(partner, CPIsSOS))
      {
         ClauseSetProp(clause, CPIsSOS);
      }
      ClauseDelProp(clause, CPInitial | CPNotSimplified);
      DocClauseModification(GlobalOut, OutputLevel, clause, DOC_CONTEXT_SR, partner, nullptr, nullptr);
      removed++;
   }
   PStackFree(literals);
   return removed;
}

long ClauseSetFindContextSRClauses(ClauseSet_p set, Clause_p clause, PStack_p result)
{
   PStack_p literals = literal_stack(clause);
   long found = 0;
   while (!PStackEmpty(literals))
   {
      Eqn_p literal = static_cast<Eqn_p>(PStackPopP(literals));
      flip_sign(literal);
      ClauseSortLiterals(clause, EqnSubsumeInverseRefinedCompareRef);
      found += ClauseSetFindSubsumedClauses(set, clause, result);
      flip_sign(literal);
   }
   PStackFree(literals);
   return found;
}

} // extern "C"

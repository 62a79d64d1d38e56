/*
 * Walks the negative literals of a clause and builds an equality resolvent for a chosen one by
 * unifying its two sides. The first and next functions move the position, and ComputeEqRes needs
 * it to be on a literal; it returns null if the sides do not unify.
 */
#include "ixo/reflexres.h"

namespace {

bool eligible(Eqn_p literal)
{
   // With the switch at 0, negative literals need not be maximal.
   return !EqnIsPositive(literal) && (!EqResOnMaximalLiteralsOnly || (literal->properties & EPIsMaximal));
}

Eqn_p find_eligible(Eqn_p from)
{
   while (from && !eligible(from))
   {
      from = from->next;
   }
   return from;
}

} // namespace

extern "C" {

int EqResOnMaximalLiteralsOnly = 1;

Eqn_p ClausePosFirstEqResLiteral(Clause_p clause, ClausePos_p pos)
{
   pos->clause = clause;
   pos->literal = find_eligible(clause->literals);
   PStackReset(pos->pos);
   return pos->literal;
}

Eqn_p ClausePosNextEqResLiteral(ClausePos_p pos)
{
   pos->literal = pos->literal ? find_eligible(pos->literal->next) : nullptr;
   PStackReset(pos->pos);
   return pos->literal;
}

// Pointer identity stands for equality only where equal terms share one cell.
bool TBTermEqual(Term_p a, Term_p b)
{
   return a == b;
}

Clause_p ComputeEqRes(void*, ClausePos_p pos, VarBank_p vars)
{
   vars->v_count = 0;
   Eqn_p literal = pos->literal;
   // An atom has no two sides to unify, so it has no resolvent: unifying
   // it with itself would drop a literal that does not follow.
   if (!literal->rterm)
   {
      return nullptr;
   }
   Subst_p subst = PStackAllocWithSize(128);
   Clause_p result = nullptr;
   if (SubstComputeMgu(literal->lterm, literal->rterm, subst))
   {
      NormSubstEqnListExcept(pos->clause->literals, literal, subst, vars);
      Eqn_p list = EqnListCopyOptExcept(pos->clause->literals, literal, vars);
      EqnListRemoveResolved(&list);
      EqnListRemoveDuplicates(list, TBTermEqual);
      result = ClauseAlloc(list);
   }
   // The literals must be copied before this, while the bindings still hold.
   SubstBacktrack(subst);
   PStackFree(subst);
   return result;
}

} // extern "C"

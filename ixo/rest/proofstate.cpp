/*
 * Tests, strips and prints clause literals, and keeps the arguments of the latest clause change
 * and split in global structs. The test and the removal both start from the answer flag, but the
 * removal also looks into the tuple below it. Each recording call overwrites the previous one and
 * only the call counter grows, so the structs must be read before the next call.
 */
#include "ixo/rest/proofstate.h"

extern "C" {

DocClauseCall DocClauseLastCall;
ClauseSplitCall ClauseSplitLastCall;
int ClauseSplitResult = 2;

bool ClauseIsSemFalse(Clause_p clause)
{
   for (Eqn_p l = clause->literals; l; l = l->next)
   {
      if (!(l->properties & EPIsAnswerLit))
      {
         return false;
      }
   }
   // An empty clause ends here too and counts as false.
   return true;
}

static bool simple_answer(Eqn_p eqn)
{
   // The arity test must precede the read of args[0].
   if (!(eqn->properties & EPIsAnswerLit) || eqn->lterm->arity == 0 || TermIsVar(eqn->lterm->args[0]))
   {
      return false;
   }
   Term_p tuple = eqn->lterm->args[0];
   for (int i = 0; i < tuple->arity; i++)
   {
      if (!TermIsVar(tuple->args[i]))
      {
         return false;
      }
   }
   return true;
}

long EqnListRemoveSimpleAnswers(Eqn_p* list)
{
   long removed = 0;
   while (*list)
   {
      if (simple_answer(*list))
      {
         Eqn_p gone = *list;
         *list = gone->next;
         EqnFree(gone);
         removed++;
      }
      else
      {
         // Only a kept literal moves the link on; after a removal it already leads to the next
         // candidate, so neighbouring answers both go.
         list = &(*list)->next;
      }
   }
   return removed;
}

void EqnTSTPPrint(FILE* out, Eqn_p eqn, bool)
{
   if (EqnIsEquLit(eqn))
   {
      TermPrint(out, eqn->lterm, eqn->sig, 0);
      fputs(EqnIsPositive(eqn) ? "=" : "!=", out);
      TermPrint(out, eqn->rterm, eqn->sig, 0);
      return;
   }
   if (!EqnIsPositive(eqn))
   {
      fputc('~', out);
   }
   TermPrint(out, eqn->lterm, eqn->sig, 0);
}

void DocClauseModification(FILE*, long, Clause_p clause, int op, void* partner, Sig_p, const char*)
{
   DocClauseLastCall.calls++;
   DocClauseLastCall.clause = clause;
   DocClauseLastCall.op = op;
   DocClauseLastCall.partner = partner;
}

int ClauseSplit(void* c1, Clause_p clause, void* c2, int c3, int c4)
{
   ClauseSplitLastCall.calls++;
   ClauseSplitLastCall.c1 = c1;
   ClauseSplitLastCall.clause = clause;
   ClauseSplitLastCall.c2 = c2;
   ClauseSplitLastCall.c3 = c3;
   ClauseSplitLastCall.c4 = c4;
   return ClauseSplitResult;
}

} // extern "C"

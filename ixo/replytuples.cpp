/*
 * Removes answer literals from clauses and prints them as an SZS answer line, in both cases only
 * where ClauseIsSemFalse holds. ClausePrintAnswer needs literals to print, so it has to run before
 * ClauseEvaluateAnswerLits strips them. Printing goes literal by literal through answer_lit_print,
 * which shows a well-formed answer as its bare tuple.
 */
#include "ixo/replytuples.h"

#include "ixo/rest/errors.h"

namespace {

// The checks run in this order because each guards the next; the last lets answer_lit_print read
// the tuple's arity and args.
bool is_answer_literal(Eqn_p eqn)
{
   return (eqn->properties & EPIsAnswerLit) && !TermIsVar(eqn->lterm) && eqn->lterm->f_code == eqn->sig->answer_code &&
          eqn->lterm->arity >= 1 && !TermIsVar(eqn->lterm->args[0]);
}

} // namespace

extern "C" {

long ClauseEvaluateAnswerLits(Clause_p clause)
{
   if (!ClauseIsSemFalse(clause))
   {
      return 0;
   }
   long removed = EqnListRemoveSimpleAnswers(&clause->literals);
   if (!removed)
   {
      return 0;
   }
   // The removed literals may have had either sign, so both counts are rebuilt from the remaining
   // list.
   clause->pos_lit_no = clause->neg_lit_no = 0;
   for (Eqn_p l = clause->literals; l; l = l->next)
   {
      if (EqnIsPositive(l))
      {
         clause->pos_lit_no++;
      }
      else
      {
         clause->neg_lit_no++;
      }
   }
   if (clause->set)
   {
      clause->set->literals -= removed;
   }
   DocClauseModification(GlobalOut, OutputLevel, clause, 22, nullptr, nullptr, nullptr);
   return removed;
}

void answer_lit_print(FILE* out, Eqn_p eqn)
{
   fputc('[', out);
   if (is_answer_literal(eqn))
   {
      Term_p tuple = eqn->lterm->args[0];
      for (int i = 0; i < tuple->arity; i++)
      {
         if (i)
         {
            fputs(", ", out);
         }
         TermPrint(out, tuple->args[i], eqn->sig, 0);
      }
   }
   else
   {
      EqnTSTPPrint(out, eqn, true);
   }
   fputc(']', out);
}

// One literal with tuple a, b gives "[[a, b]|_]"; two literals give "[([a]|[b])|_]". The status
// line appears once per state.
void ClausePrintAnswer(FILE* out, Clause_p clause, ProofState_p state)
{
   if (!clause->literals || !ClauseIsSemFalse(clause))
   {
      return;
   }
   if (!state->status_reported)
   {
      fprintf(GlobalOut, "# SZS status %s\n", "Theorem");
      state->status_reported = true;
   }
   bool several = ClauseLiteralNumber(clause) >= 2;
   fputs("# SZS answers Tuple [", out);
   if (several)
   {
      fputc('(', out);
   }
   for (Eqn_p l = clause->literals; l; l = l->next)
   {
      if (l != clause->literals)
      {
         fputc('|', out);
      }
      answer_lit_print(out, l);
   }
   if (several)
   {
      fputc(')', out);
   }
   fputs("|_]\n", out);
}

} // extern "C"

/*
 * Prints term positions and steps through a term's subterms. Entries come in pairs, term below
 * index, so a term sits at an even slot and its index is popped first.
 */
#include "ixo/subtermpath.h"

extern "C" {

void TermPosPrint(FILE* out, TermPos_p pos)
{
   for (PStackPointer i = 1; i < PStackGetSP(pos); i += 2)
   {
      fprintf(out, i == 1 ? "%ld" : ".%ld\n", PStackElementInt(pos, i));
   }
}

void TermPosDebugPrint(FILE* out, Sig_p sig, TermPos_p pos)
{
   fprintf(out, "# TermPos--\n");
   for (PStackPointer i = 0; i + 1 < PStackGetSP(pos); i += 2)
   {
      Term_p term = static_cast<Term_p>(PStackElementP(pos, i));
      fprintf(out, "# ");
      if (sig)
      {
         TermPrint(out, term, sig, 0);
         fprintf(out, "...");
         TermPrint(out, term, sig, -1);
      }
      else
      {
         fprintf(out, "<%p>", static_cast<void*>(term));
      }
      fprintf(out, " Subterm %ld\n", PStackElementInt(pos, i + 1));
   }
   fprintf(out, "# --TermPos\n");
}

// In f(a, g(b)), starting at a, the calls return b, g(b), f(a, g(b)) and then null.
Term_p TermPosNextLIPosition(TermPos_p pos)
{
   if (PStackEmpty(pos))
   {
      return nullptr;
   }
   long i = PStackPopInt(pos);
   Term_p t = static_cast<Term_p>(PStackPopP(pos));
   // No argument is left to the right, so the term itself is next; with its pair popped, the
   // remaining pairs already lead to it.
   if (t->arity == 0 || i + 1 >= t->arity)
   {
      return t;
   }
   PStackPushP(pos, t);
   PStackPushInt(pos, i + 1);
   Term_p s = t->args[i + 1];
   // Descends through first arguments to a term without any, recording the path.
   while (s->arity > 0)
   {
      PStackPushP(pos, s);
      PStackPushInt(pos, 0);
      s = s->args[0];
   }
   return s;
}

} // extern "C"

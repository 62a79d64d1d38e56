/*
 * Runs a classifier over a tree of terms with known classes and sums the weights of those it gets
 * right. TSMClassifySet walks the tree, and each term is evaluated, turned into a class by the
 * limit and compared with its expected class.
 */
#include "ixo/classifytest.h"

#include <stdio.h>

extern "C" {

double TSMTermClassify(TSMAdmin_p admin, Term_p term, TSM_p tsm)
{
   double eval = TSMEvalTerm(tsm, term);
   printf("Evaluation: %7.4f ", eval);
   // With limit 0.5, an evaluation of 0.4 gives -1 and one of exactly 0.5 gives 1.
   return eval < admin->limit ? -1.0 : 1.0;
}

int TSMClassifiedTermCheck(TSMAdmin_p admin, TSMClassifiedTerm_p term)
{
   double computed = TSMTermClassify(admin, term->term, admin->tsm);
   printf(" Termeval: %7.4f ", term->eval);
   return computed == term->eval ? 1 : 0;
}

long TSMClassifySet(TSMAdmin_p admin, NumTree_p set)
{
   struct Run
   {
      TSMAdmin_p admin;
      long weight;
   } run = {admin, 0};
   NumTreeTraverse(
       set,
       [](NumTreeCell* cell, void* context) {
          Run* r = static_cast<Run*>(context);
          TSMClassifiedTerm_p term = static_cast<TSMClassifiedTerm_p>(cell->val1.p_val);
          bool ok = TSMClassifiedTermCheck(r->admin, term);
          printf(ok ? "OKOK " : "FAIL ");
          TermPrint(stdout, term->term, r->admin->sig, 0);
          printf("\n");
          if (ok)
          {
             r->weight += term->weight;
          }
       },
       &run);
   return run.weight;
}

} // extern "C"

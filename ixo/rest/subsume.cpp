/*
 * Decides whether one clause subsumes another, that is, whether a single binding of the subsumer's
 * variables maps its literals onto different literals of the other clause. A backtracking search
 * over the literals calls one-way term matching, which writes bindings into the variable cells
 * themselves and logs them on a stack so a failed try can be undone. The subsumer's variables
 * should be unbound on entry, as an existing binding is taken as fixed. The set functions run this
 * test in either direction, and the last functions sort or remove literals in place.
 */
#include "ixo/rest/subsume.h"

#include <stdlib.h>

#include <utility>
#include <vector>

namespace {

// Same term, compared cell by cell without following bindings.
bool term_equal(Term_p a, Term_p b)
{
   std::vector<std::pair<Term_p, Term_p>> todo{{a, b}};
   while (!todo.empty())
   {
      auto [s, t] = todo.back();
      todo.pop_back();
      if (s == t)
      {
         continue;
      }
      // Variables are equal only as the same cell, which the pointer test above has already
      // accepted.
      if (TermIsVar(s) || TermIsVar(t) || s->f_code != t->f_code || s->arity != t->arity)
      {
         return false;
      }
      for (int i = 0; i < s->arity; i++)
      {
         todo.push_back({s->args[i], t->args[i]});
      }
   }
   return true;
}

void backtrack_to(PStack_p bound, PStackPointer mark)
{
   // The mark is an earlier stack height, so bindings made before it survive.
   while (PStackGetSP(bound) > mark)
   {
      static_cast<Term_p>(PStackPopP(bound))->binding = nullptr;
   }
}

// Extends the bindings of the pattern's variables so that pattern becomes
// target; on failure the caller undoes them.
bool match(Term_p pattern, Term_p target, PStack_p bound)
{
   std::vector<std::pair<Term_p, Term_p>> todo{{pattern, target}};
   while (!todo.empty())
   {
      auto [p, t] = todo.back();
      todo.pop_back();
      if (TermIsVar(p))
      {
         if (p->binding)
         {
            // A repeated variable must meet an equal term each time: p(X,X) against p(a,b) binds X
            // to b, as the last argument is popped first, then fails on a.
            if (!term_equal(p->binding, t))
            {
               return false;
            }
         }
         else
         {
            p->binding = t;
            PStackPushP(bound, p);
         }
         continue;
      }
      // Matching is one-way: a variable in the target is never bound, so f(a) does not match X.
      if (TermIsVar(t) || p->f_code != t->f_code || p->arity != t->arity)
      {
         return false;
      }
      for (int i = 0; i < p->arity; i++)
      {
         todo.push_back({p->args[i], t->args[i]});
      }
   }
   return true;
}

bool match_literal(Eqn_p pattern, Eqn_p target, bool swapped, PStack_p bound)
{
   if (EqnIsPositive(pattern) != EqnIsPositive(target) || EqnIsEquLit(pattern) != EqnIsEquLit(target))
   {
      return false;
   }
   if (!EqnIsEquLit(pattern))
   {
      return match(pattern->lterm, target->lterm, bound);
   }
   Term_p l = swapped ? target->rterm : target->lterm;
   Term_p r = swapped ? target->lterm : target->rterm;
   // If the second side fails, bindings from the first remain until the caller backtracks.
   return match(pattern->lterm, l, bound) && match(pattern->rterm, r, bound);
}

// Maps the subsumer's literals from literal on to unused target literals;
// the recursion goes one level per subsumer literal.
bool map_literals(Eqn_p literal, std::vector<Eqn_p>& targets, std::vector<bool>& used, PStack_p bound)
{
   if (!literal)
   {
      return true;
   }
   for (size_t i = 0; i < targets.size(); i++)
   {
      if (used[i])
      {
         continue;
      }
      // An equation is tried in both orientations, so a=b can map onto b=a; other literals get one
      // pass.
      for (int swapped = 0; swapped <= (EqnIsEquLit(literal) ? 1 : 0); swapped++)
      {
         PStackPointer mark = PStackGetSP(bound);
         if (match_literal(literal, targets[i], swapped, bound))
         {
            used[i] = true;
            if (map_literals(literal->next, targets, used, bound))
            {
               return true;
            }
            used[i] = false;
         }
         // Needed even when the literal did not match, since a partial match may have left
         // bindings that would spoil the next try.
         backtrack_to(bound, mark);
      }
   }
   return false;
}

} // namespace

extern "C" {

bool ClauseSubsumesClause(Clause_p subsumer, Clause_p clause)
{
   std::vector<Eqn_p> targets;
   for (Eqn_p l = clause->literals; l; l = l->next)
   {
      targets.push_back(l);
   }
   // Each target serves one literal only, so p(X)|p(Y) does not subsume p(a).
   std::vector<bool> used(targets.size(), false);
   PStack_p bound = PStackAllocWithSize(16);
   bool result = map_literals(subsumer->literals, targets, used, bound);
   // A successful search leaves its bindings in place, so they are cleared here in both cases.
   backtrack_to(bound, 0);
   PStackFree(bound);
   return result;
}

Clause_p ClauseSetSubsumesClause(ClauseSet_p set, Clause_p clause)
{
   for (Clause_p c = set->anchor->succ; c != set->anchor; c = c->succ)
   {
      // Skipping the clause itself matters when it is a member of the set, as it would subsume
      // itself.
      if (c != clause && ClauseSubsumesClause(c, clause))
      {
         return c;
      }
   }
   return nullptr;
}

long ClauseSetFindSubsumedClauses(ClauseSet_p set, Clause_p clause, PStack_p result)
{
   long count = 0;
   for (Clause_p c = set->anchor->succ; c != set->anchor; c = c->succ)
   {
      if (c != clause && ClauseSubsumesClause(clause, c))
      {
         // Hits are only collected and the set stays unchanged, which keeps the walk along succ
         // valid.
         PStackPushP(result, c);
         count++;
      }
   }
   return count;
}

// Sorts negative literals before positive ones, then heavier before lighter, then by ascending
// head symbol code; weights 5 and 3 give -1, putting the 5 first.
int EqnSubsumeInverseRefinedCompareRef(const void* a, const void* b)
{
   Eqn_p l1 = *static_cast<Eqn_p const*>(a);
   Eqn_p l2 = *static_cast<Eqn_p const*>(b);
   if (EqnIsPositive(l1) != EqnIsPositive(l2))
   {
      return EqnIsPositive(l1) ? 1 : -1;
   }
   long w1 = EqnStandardWeight(l1), w2 = EqnStandardWeight(l2);
   if (w1 != w2)
   {
      return w1 > w2 ? -1 : 1;
   }
   FunCode f1 = l1->lterm->f_code, f2 = l2->lterm->f_code;
   return f1 < f2 ? -1 : f1 > f2 ? 1 : 0;
}

void ClauseSortLiterals(Clause_p clause, int (*compare)(const void*, const void*))
{
   std::vector<Eqn_p> literals;
   for (Eqn_p l = clause->literals; l; l = l->next)
   {
      literals.push_back(l);
   }
   if (literals.empty())
   {
      return;
   }
   qsort(literals.data(), literals.size(), sizeof(Eqn_p), compare);
   for (size_t i = 0; i + 1 < literals.size(); i++)
   {
      literals[i]->next = literals[i + 1];
   }
   // The new last literal may still point to one now placed earlier, which would make the list
   // circular.
   literals.back()->next = nullptr;
   clause->literals = literals.front();
}

void ClauseRemoveLiteral(Clause_p clause, Eqn_p literal)
{
   Eqn_p* link = &clause->literals;
   // The literal must belong to this clause, because the search has no stop at the end of the
   // list.
   while (*link != literal)
   {
      link = &(*link)->next;
   }
   *link = literal->next;
   if (EqnIsPositive(literal))
   {
      clause->pos_lit_no--;
   }
   else
   {
      clause->neg_lit_no--;
   }
   if (clause->set)
   {
      clause->set->literals--;
   }
   EqnFree(literal);
}

} // extern "C"

/*
 * Unifies terms by setting bindings in the variable cells and copies literal lists under those
 * bindings. Each bound variable is pushed on the substitution stack, which serves as the trail for
 * undoing. A copy reads the live bindings, so the order is SubstComputeMgu, then
 * NormSubstEqnListExcept to rename what is still free, then EqnListCopyOptExcept, and
 * SubstBacktrack last. The two removal functions then tidy a literal list in place.
 */
#include "ixo/rest/unify.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace {

// Looks through bindings, so X is also found in f(Y) when Y is bound to g(X). The variable must be
// unbound, or dereferencing would step past it.
bool occurs(Term_p var, Term_p term)
{
   std::vector<Term_p> todo{term};
   while (!todo.empty())
   {
      Term_p t = TermDeref(todo.back(), -1);
      todo.pop_back();
      if (t == var)
      {
         return true;
      }
      for (int i = 0; i < t->arity; i++)
      {
         todo.push_back(t->args[i]);
      }
   }
   return false;
}

void bind(Term_p var, Term_p value, Subst_p subst)
{
   var->binding = value;
   PStackPushP(subst, var);
}

// The instance of term under the bindings, built bottom-up in the bank.
Term_p instantiate(Term_p term, TB_p bank)
{
   // A term under construction with the arguments finished so far; the next one to build is at
   // index args.size().
   struct Frame
   {
      Term_p term;
      std::vector<Term_p> args;
   };
   std::vector<Frame> todo{{TermDeref(term, -1), {}}};
   Term_p result = nullptr;
   while (!todo.empty())
   {
      Frame& top = todo.back();
      if (static_cast<int>(top.args.size()) < top.term->arity)
      {
         Term_p arg = TermDeref(top.term->args[top.args.size()], -1);
         // push_back may move the frames, so top must not be used after it.
         todo.push_back({arg, {}});
         continue;
      }
      // A free variable stands for itself, so the copy shares its cell with the source. Other
      // terms are built after their arguments, which TBTermShared needs for its pointer
      // comparison.
      Term_p made = TermIsVar(top.term) ? top.term : TBTermShared(bank, top.term->f_code, top.term->arity, top.args.data());
      todo.pop_back();
      if (todo.empty())
      {
         result = made;
      }
      else
      {
         todo.back().args.push_back(made);
      }
   }
   return result;
}

} // namespace

extern "C" {

Term_p TBTermShared(TB_p bank, FunCode f, int arity, Term_p* args)
{
   for (PStackPointer i = 0; i < PStackGetSP(bank->terms); i++)
   {
      Term_p t = static_cast<Term_p>(PStackElementP(bank->terms, i));
      // Bound cells are passed over, so a request for a variable code never returns a variable
      // that already stands for something else.
      if (t->f_code != f || t->arity != arity || t->binding)
      {
         continue;
      }
      bool same = true;
      for (int j = 0; j < arity && same; j++)
      {
         // Comparing pointers is enough when the arguments are themselves shared.
         same = t->args[j] == args[j];
      }
      if (same)
      {
         return t;
      }
   }
   return f < 0 ? TBVariable(bank, f) : TBTermApp(bank, f, arity, args);
}

bool SubstComputeMgu(Term_p t1, Term_p t2, Subst_p subst)
{
   // Marks the trail so that a failure undoes only the bindings of this call and keeps earlier
   // ones.
   PStackPointer start = PStackGetSP(subst);
   std::vector<std::pair<Term_p, Term_p>> todo{{t1, t2}};
   while (!todo.empty())
   {
      Term_p a = TermDeref(todo.back().first, -1);
      Term_p b = TermDeref(todo.back().second, -1);
      todo.pop_back();
      // Must precede the occurs check, which would reject a variable paired with itself.
      if (a == b)
      {
         continue;
      }
      // With any variable moved to a, one binding case is enough.
      if (TermIsVar(b) && !TermIsVar(a))
      {
         std::swap(a, b);
      }
      bool ok;
      if (TermIsVar(a))
      {
         ok = !occurs(a, b);
         if (ok)
         {
            bind(a, b, subst);
         }
      }
      else
      {
         ok = a->f_code == b->f_code && a->arity == b->arity;
         for (int i = 0; ok && i < a->arity; i++)
         {
            // The last pair is taken first: f(X,a) against f(b,Y) binds Y to a, then X to b.
            todo.push_back({a->args[i], b->args[i]});
         }
      }
      if (!ok)
      {
         while (PStackGetSP(subst) > start)
         {
            static_cast<Term_p>(PStackPopP(subst))->binding = nullptr;
         }
         return false;
      }
   }
   return true;
}

// Empties the whole trail, including renamings made by NormSubstEqnListExcept.
void SubstBacktrack(Subst_p subst)
{
   while (!PStackEmpty(subst))
   {
      static_cast<Term_p>(PStackPopP(subst))->binding = nullptr;
   }
}

void NormSubstEqnListExcept(Eqn_p list, Eqn_p except, Subst_p subst, VarBank_p vars)
{
   std::set<Term_p> fresh; // a renamed variable leads to one of these
   for (Eqn_p l = list; l; l = l->next)
   {
      if (l == except)
      {
         continue;
      }
      std::vector<Term_p> todo{l->lterm};
      if (l->rterm)
      {
         todo.push_back(l->rterm);
      }
      // The stack is read from the back, so reversing puts the left side first and numbers
      // variables in reading order.
      std::reverse(todo.begin(), todo.end());
      while (!todo.empty())
      {
         Term_p t = TermDeref(todo.back(), -1);
         todo.pop_back();
         if (TermIsVar(t))
         {
            // A later occurrence leads to its new variable and is skipped. Starting from v_count
            // 0, p(Y,X,Y) gives Y the code -1 and X the code -2.
            if (!fresh.count(t))
            {
               Term_p v = TBTermShared(vars->bank, -++vars->v_count, 0, nullptr);
               fresh.insert(v);
               bind(t, v, subst);
            }
            continue;
         }
         for (int i = t->arity - 1; i >= 0; i--)
         {
            todo.push_back(t->args[i]);
         }
      }
   }
}

Eqn_p EqnListCopyOptExcept(Eqn_p list, Eqn_p except, VarBank_p vars)
{
   Eqn_p result = nullptr;
   // tail points at the link to fill next, which keeps the order and needs no special case for the
   // first copy.
   Eqn_p* tail = &result;
   for (Eqn_p l = list; l; l = l->next)
   {
      if (l == except)
      {
         continue;
      }
      Eqn_p copy = EqnAlloc(instantiate(l->lterm, vars->bank), l->rterm ? instantiate(l->rterm, vars->bank) : nullptr,
                            l->sig, EqnIsPositive(l));
      // Takes over all property bits, beyond the two that EqnAlloc sets.
      copy->properties = l->properties;
      *tail = copy;
      tail = &copy->next;
   }
   return result;
}

long EqnListRemoveResolved(Eqn_p* list)
{
   long removed = 0;
   while (*list)
   {
      Eqn_p l = *list;
      // A negated equation between identical terms is false and adds nothing to a disjunction.
      // Identity is by pointer, without following bindings, so it relies on shared terms.
      if (!EqnIsPositive(l) && l->rterm && l->lterm == l->rterm)
      {
         *list = l->next;
         EqnFree(l);
         removed++;
      }
      else
      {
         list = &l->next;
      }
   }
   return removed;
}

// Keeps the first of several equal literals, so the head never changes and list can be passed by
// value. Clause counts are not adjusted, so this belongs before ClauseAlloc counts the literals.
long EqnListRemoveDuplicates(Eqn_p list, bool (*equal)(Term_p a, Term_p b))
{
   long removed = 0;
   for (Eqn_p l = list; l; l = l->next)
   {
      Eqn_p* rest = &l->next;
      while (*rest)
      {
         Eqn_p r = *rest;
         // Signs must agree, sides are compared as stored, and an atom never equals an equation.
         bool same = EqnIsPositive(r) == EqnIsPositive(l) && equal(r->lterm, l->lterm) &&
                     ((!r->rterm && !l->rterm) || (r->rterm && l->rterm && equal(r->rterm, l->rterm)));
         if (same)
         {
            *rest = r->next;
            EqnFree(r);
            removed++;
         }
         else
         {
            rest = &r->next;
         }
      }
   }
   return removed;
}

} // extern "C"

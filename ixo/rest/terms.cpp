/*
 * Creates, walks and frees the signature, term, literal, clause and clause-set cells, and derives
 * symbol counts, ranks and weights from them. Ownership runs along two lines: a term bank owns its
 * terms, while a set owns its clauses and a clause its literals, which only point at terms; the
 * bank therefore has to live as long as anything walks those terms. Term walks keep their own
 * stack instead of recursing, so deep terms do not exhaust the call stack. Ranking, symbol
 * distributions and ClauseWeight all feed on the preorder list of function codes from
 * ClauseReturnFCodes.
 */
#include "ixo/rest/terms.h"

#include <string.h>

#include "ixo/rest/memory.h"

namespace {

// Pushes the code of every non-variable subterm of term, preorder.
long push_term_fcodes(Term_p term, PStack_p codes)
{
   long count = 0;
   PStack_p todo = PStackAllocWithSize(16);
   PStackPushP(todo, term);
   while (!PStackEmpty(todo))
   {
      Term_p t = static_cast<Term_p>(PStackPopP(todo));
      // A variable is skipped even when bound, since this walk does not follow bindings.
      if (TermIsVar(t))
      {
         continue;
      }
      PStackPushInt(codes, t->f_code);
      count++;
      // Arguments go on the stack last to first, so they come off first to last: f(X, g(a)) yields
      // the codes of f, g, a and the count 3.
      for (int i = t->arity - 1; i >= 0; i--)
      {
         PStackPushP(todo, t->args[i]);
      }
   }
   PStackFree(todo);
   return count;
}

// Collects the codes of a clause's literals into a fresh stack.
PStack_p clause_codes(Clause_p clause)
{
   // The caller has to free the returned stack.
   PStack_p codes = PStackAllocWithSize(32);
   ClauseReturnFCodes(clause, codes);
   return codes;
}

} // namespace

extern "C" {

Sig_p SigAlloc(void)
{
   Sig_p sig = static_cast<Sig_p>(SizeMalloc(sizeof(SigCell)));
   sig->names = PStackAllocWithSize(16);
   sig->arities = PStackAllocWithSize(16);
   // The dummy entry at index 0 lets a function code index both stacks directly and keeps 0 free
   // to mean "no symbol".
   PStackPushP(sig->names, nullptr);
   PStackPushInt(sig->arities, 0);
   sig->f_count = 0;
   sig->internal_symbols = 0;
   sig->answer_code = 0;
   return sig;
}

void SigFree(Sig_p sig)
{
   // The names are copies made by SigInsertId, so they are freed one by one before their stack.
   for (long f = 1; f <= sig->f_count; f++)
   {
      free(PStackElementP(sig->names, f));
   }
   PStackFree(sig->names);
   PStackFree(sig->arities);
   SizeFree(sig, sizeof(SigCell));
}

// A linear search that starts at 1, because entry 0 holds a null pointer that strcmp must not see.
FunCode SigFindFCode(Sig_p sig, const char* name)
{
   for (long f = 1; f <= sig->f_count; f++)
   {
      if (strcmp(static_cast<const char*>(PStackElementP(sig->names, f)), name) == 0)
      {
         return f;
      }
   }
   return 0;
}

FunCode SigInsertId(Sig_p sig, const char* name, int arity)
{
   FunCode f = SigFindFCode(sig, name);
   if (f)
   {
      // A known name keeps its first arity; the arity passed in is ignored.
      return f;
   }
   PStackPushP(sig->names, SecureStrdup(name));
   PStackPushInt(sig->arities, arity);
   // The new count equals the index of the entries just pushed, which keeps names, arities and
   // codes in step.
   return ++sig->f_count;
}

const char* SigFindName(Sig_p sig, FunCode f)
{
   return static_cast<const char*>(PStackElementP(sig->names, static_cast<int>(f)));
}

int SigFindArity(Sig_p sig, FunCode f)
{
   return static_cast<int>(PStackElementInt(sig->arities, static_cast<int>(f)));
}

bool SigIsSpecial(Sig_p sig, FunCode f)
{
   // The lower bound shuts out variables, whose codes are negative, and the code 0.
   return f > 0 && f <= sig->internal_symbols;
}

TB_p TBAlloc(Sig_p sig)
{
   TB_p bank = static_cast<TB_p>(SizeMalloc(sizeof(TBCell)));
   // The signature is only borrowed; TBFree leaves it alone.
   bank->sig = sig;
   bank->terms = PStackAllocWithSize(64);
   return bank;
}

void TBFree(TB_p bank)
{
   // Each cell is on the stack once, however many terms share it as an argument, so a flat sweep
   // frees it exactly once and never follows args.
   while (!PStackEmpty(bank->terms))
   {
      Term_p t = static_cast<Term_p>(PStackPopP(bank->terms));
      if (t->arity)
      {
         SizeFree(t->args, t->arity * sizeof(Term_p));
      }
      SizeFree(t, sizeof(TermCell));
   }
   PStackFree(bank->terms);
   SizeFree(bank, sizeof(TBCell));
}

// Registers the new cell with the bank, which is how TBFree finds it. TBTermApp also starts from
// here, with a function code instead of a variable code.
Term_p TBVariable(TB_p bank, FunCode code)
{
   Term_p t = static_cast<Term_p>(SizeMalloc(sizeof(TermCell)));
   t->f_code = code;
   t->arity = 0;
   t->args = nullptr;
   t->binding = nullptr;
   PStackPushP(bank->terms, t);
   return t;
}

Term_p TBTermApp(TB_p bank, FunCode f, int arity, Term_p* args)
{
   Term_p t = TBVariable(bank, f);
   t->arity = arity;
   if (arity)
   {
      t->args = static_cast<Term_p*>(SizeMalloc(arity * sizeof(Term_p)));
      // The argument array is copied, so the caller keeps its own; the argument terms themselves
      // are shared.
      memcpy(t->args, args, arity * sizeof(Term_p));
   }
   return t;
}

Term_p TermDeref(Term_p term, int deref)
{
   // A positive deref counts down to 0 and stops, while a negative one never reaches 0 and runs to
   // the end of the chain. With X bound to Y and Y bound to a, deref 0 gives X, 1 gives Y and -1
   // gives a. A cyclic chain would not end under a negative deref.
   while (deref != 0 && term->binding)
   {
      term = term->binding;
      if (deref > 0)
      {
         deref--;
      }
   }
   return term;
}

void TermPrint(FILE* out, Term_p term, Sig_p sig, int deref)
{
   // Stack of (term, next argument) pairs; a term's name is printed when
   // it is pushed, its closing bracket after its last argument.
   PStack_p todo = PStackAllocWithSize(16);
   auto open = [&](Term_p t) {
      // The deref count starts afresh for each subterm; it is not used up on the way down.
      t = TermDeref(t, deref);
      if (TermIsVar(t))
      {
         fprintf(out, "X%ld", -t->f_code);
         return;
      }
      fputs(SigFindName(sig, t->f_code), out);
      if (t->arity)
      {
         fputc('(', out);
         PStackPushP(todo, t);
         PStackPushInt(todo, 0);
      }
   };
   open(term);
   while (!PStackEmpty(todo))
   {
      // The index lies above its term, so popping it leaves the term on top. For f(a,X1) the index
      // runs 0, 1, 2, and at 2, the arity, the bracket is closed.
      long i = PStackPopInt(todo);
      Term_p t = static_cast<Term_p>(PStackTopP(todo));
      if (i == t->arity)
      {
         PStackDiscardTop(todo);
         fputc(')', out);
         continue;
      }
      if (i > 0)
      {
         fputc(',', out);
      }
      // The next index has to be stored before open runs, because open may push a nested term
      // above it.
      PStackPushInt(todo, i + 1);
      open(t->args[i]);
   }
   PStackFree(todo);
}

Eqn_p EqnAlloc(Term_p lterm, Term_p rterm, Sig_p sig, bool positive)
{
   Eqn_p eqn = static_cast<Eqn_p>(SizeMalloc(sizeof(EqnCell)));
   // A null rterm makes the literal a plain atom, so the equation bit always agrees with rterm
   // here.
   eqn->properties = (positive ? EPIsPositive : 0) | (rterm ? EPIsEquLiteral : 0);
   eqn->lterm = lterm;
   eqn->rterm = rterm;
   eqn->sig = sig;
   eqn->next = nullptr;
   return eqn;
}

// The terms stay behind, as they belong to the bank.
void EqnFree(Eqn_p eqn)
{
   SizeFree(eqn, sizeof(EqnCell));
}

void EqnListDelProp(Eqn_p list, int prop)
{
   for (Eqn_p l = list; l; l = l->next)
   {
      l->properties &= ~prop;
   }
}

void EqnListFree(Eqn_p list)
{
   while (list)
   {
      // The link has to be read before its cell is freed.
      Eqn_p next = list->next;
      EqnFree(list);
      list = next;
   }
}

Clause_p ClauseAlloc(Eqn_p literals)
{
   Clause_p clause = static_cast<Clause_p>(SizeMalloc(sizeof(ClauseCell)));
   static long ident_counter = 0;
   // Identifiers start at 1. Set anchors are made here too and use up a number each, so the
   // numbers of ordinary clauses can have gaps.
   clause->ident = ++ident_counter;
   clause->properties = 0;
   clause->pos_lit_no = 0;
   clause->neg_lit_no = 0;
   for (Eqn_p l = literals; l; l = l->next)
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
   clause->literals = literals;
   clause->eval_no = 0;
   clause->evaluations = nullptr;
   clause->weight = 0.0;
   clause->set = nullptr;
   clause->pred = clause->succ = nullptr;
   return clause;
}

// Does not unlink the clause, so a member of a set has to go through ClauseSetExtractEntry first.
void ClauseFree(Clause_p clause)
{
   EqnListFree(clause->literals);
   if (clause->eval_no)
   {
      SizeFree(clause->evaluations, clause->eval_no * sizeof(EvalSlot));
   }
   SizeFree(clause, sizeof(ClauseCell));
}

void ClauseAddEvalCells(Clause_p clause, int n)
{
   // Old slots are dropped with their values. SizeFree needs the size they were allocated with, so
   // eval_no may change only after this.
   if (clause->eval_no)
   {
      SizeFree(clause->evaluations, clause->eval_no * sizeof(EvalSlot));
   }
   clause->eval_no = n;
   clause->evaluations = static_cast<EvalSlot*>(SizeMalloc(n * sizeof(EvalSlot)));
   memset(clause->evaluations, 0, n * sizeof(EvalSlot));
}

int ClauseLiteralNumber(Clause_p clause)
{
   return clause->pos_lit_no + clause->neg_lit_no;
}

long EqnStandardWeight(Eqn_p eqn)
{
   long weight = 0;
   PStack_p todo = PStackAllocWithSize(16);
   PStackPushP(todo, eqn->lterm);
   if (eqn->rterm)
   {
      PStackPushP(todo, eqn->rterm);
   }
   while (!PStackEmpty(todo))
   {
      Term_p t = static_cast<Term_p>(PStackPopP(todo));
      // The order of the walk is irrelevant to the sum. For f(X,a) = b it is 2 + 1 + 2 for the
      // left side and 2 for the right, 7 in all.
      weight += TermIsVar(t) ? 1 : 2;
      for (int i = 0; i < t->arity; i++)
      {
         PStackPushP(todo, t->args[i]);
      }
   }
   PStackFree(todo);
   return weight;
}

double ClauseStandardWeight(Clause_p clause)
{
   double weight = 0.0;
   for (Eqn_p l = clause->literals; l; l = l->next)
   {
      long literal_weight = EqnStandardWeight(l);
      // A literal of weight 7 adds 10.5 when positive and 7 when negative.
      weight += EqnIsPositive(l) ? 1.5 * literal_weight : literal_weight;
   }
   return weight;
}

ClauseSet_p ClauseSetAlloc(void)
{
   ClauseSet_p set = static_cast<ClauseSet_p>(SizeMalloc(sizeof(ClauseSetCell)));
   set->members = 0;
   set->literals = 0;
   set->anchor = ClauseAlloc(nullptr);
   // The members form a ring closed by the anchor, a clause without literals that is not counted.
   // An empty set is the anchor linked to itself, so inserting and extracting need no null checks.
   set->anchor->succ = set->anchor->pred = set->anchor;
   return set;
}

// Appends at the end of the ring. The clause must not be in a set already, since its old links are
// overwritten.
void ClauseSetInsert(ClauseSet_p set, Clause_p clause)
{
   clause->pred = set->anchor->pred;
   clause->succ = set->anchor;
   // The old last clause is reached through anchor->pred, so this link must be set before
   // anchor->pred moves on.
   set->anchor->pred->succ = clause;
   set->anchor->pred = clause;
   clause->set = set;
   set->members++;
   set->literals += ClauseLiteralNumber(clause);
}

// Hands the clause back to the caller, who now owns it. It must be in a set and must not be the
// anchor.
Clause_p ClauseSetExtractEntry(Clause_p clause)
{
   clause->pred->succ = clause->succ;
   clause->succ->pred = clause->pred;
   clause->set->members--;
   // Subtracts the clause's present count, so whoever changes the literals of a member has to
   // adjust the set's total as well.
   clause->set->literals -= ClauseLiteralNumber(clause);
   clause->set = nullptr;
   clause->pred = clause->succ = nullptr;
   return clause;
}

void ClauseSetFree(ClauseSet_p set)
{
   // Extraction changes the ring, so each round starts again at the first member.
   while (set->anchor->succ != set->anchor)
   {
      ClauseFree(ClauseSetExtractEntry(set->anchor->succ));
   }
   ClauseFree(set->anchor);
   SizeFree(set, sizeof(ClauseSetCell));
}

WFormula_p WFormulaAlloc(Term_p tformula)
{
   WFormula_p form = static_cast<WFormula_p>(SizeMalloc(sizeof(WFormulaCell)));
   static long ident_counter = 0;
   // Formulas are numbered by their own counter, so a formula and a clause may have the same
   // ident.
   form->ident = ++ident_counter;
   form->tformula = tformula;
   return form;
}

void WFormulaFree(WFormula_p form)
{
   SizeFree(form, sizeof(WFormulaCell));
}

// Appends to whatever the stack already holds, left side before right, and returns only the number
// of codes added.
long ClauseReturnFCodes(Clause_p clause, PStack_p codes)
{
   long count = 0;
   for (Eqn_p l = clause->literals; l; l = l->next)
   {
      count += push_term_fcodes(l->lterm, codes);
      if (l->rterm)
      {
         count += push_term_fcodes(l->rterm, codes);
      }
   }
   return count;
}

long WFormulaReturnFCodes(WFormula_p form, PStack_p codes)
{
   return push_term_fcodes(form->tformula, codes);
}

// The array is indexed by function code and must reach the highest code in the set. Numbering goes
// on from *count: from 0, the clauses p(a) and p(b) give p 1, a 2 and b 3.
void ClauseSetComputeFunctionRanks(ClauseSet_p set, long* rank_array, long* count)
{
   for (Clause_p c = set->anchor->succ; c != set->anchor; c = c->succ)
   {
      PStack_p codes = clause_codes(c);
      for (PStackPointer i = 0; i < PStackGetSP(codes); i++)
      {
         long f = PStackElementInt(codes, i);
         if (!rank_array[f])
         {
            rank_array[f] = ++*count;
         }
      }
      PStackFree(codes);
   }
}

static void add_distribution(ClauseSet_p set, long* dist_array, bool goals_only)
{
   for (Clause_p c = set->anchor->succ; c != set->anchor; c = c->succ)
   {
      // Both conjecture types, 0x600 and 0xa00, contain the bit 0x200 of CPIsGoal, so clauses of
      // either type pass.
      if (goals_only && !ClauseQueryProp(c, CPIsGoal))
      {
         continue;
      }
      PStack_p codes = clause_codes(c);
      for (PStackPointer i = 0; i < PStackGetSP(codes); i++)
      {
         // Counts occurrences, not clauses: p(f(a),a) adds 1 for p, 1 for f and 2 for a.
         dist_array[PStackElementInt(codes, i)]++;
      }
      PStackFree(codes);
   }
}

void ClauseSetAddSymbolDistribution(ClauseSet_p set, long* dist_array)
{
   add_distribution(set, dist_array, false);
}

void ClauseSetAddConjSymbolDistribution(ClauseSet_p set, long* dist_array)
{
   add_distribution(set, dist_array, true);
}

OCB_p OCBAlloc(Sig_p sig)
{
   OCB_p ocb = static_cast<OCB_p>(SizeMalloc(sizeof(OCBCell)));
   ocb->sig = sig;
   ocb->mark_calls = 0;
   return ocb;
}

void OCBFree(OCB_p ocb)
{
   SizeFree(ocb, sizeof(OCBCell));
}

// Only the counter and the clause flag change; no literal receives EPIsMaximal.
void ClauseMarkMaximalTerms(OCB_p ocb, Clause_p clause)
{
   ocb->mark_calls++;
   ClauseSetProp(clause, CPIsOriented);
}

ClauseWeightCall ClauseWeightLastCall;

double ClauseWeight(Clause_p clause, long int_arg1, long int_arg2, int flag,
                    double real_arg1, double real_arg2, double real_arg3)
{
   ClauseWeightLastCall.calls++;
   // Only the pointer is kept, so it is of use just while the clause lives.
   ClauseWeightLastCall.clause = clause;
   ClauseWeightLastCall.int_arg1 = int_arg1;
   ClauseWeightLastCall.int_arg2 = int_arg2;
   ClauseWeightLastCall.flag = flag;
   ClauseWeightLastCall.real_arg1 = real_arg1;
   ClauseWeightLastCall.real_arg2 = real_arg2;
   ClauseWeightLastCall.real_arg3 = real_arg3;
   PStack_p codes = clause_codes(clause);
   // Only real_arg2 affects the result. A clause with p(a) and q(X) has 3 codes and 2 literals, so
   // real_arg2 = 2 gives 3 * 2 + 2 = 8.
   double result = PStackGetSP(codes) * real_arg2 + ClauseLiteralNumber(clause);
   PStackFree(codes);
   return result;
}

long PrioFunConstPrio(Clause_p)
{
   return 0;
}

// Goals get 0 and all others 1; PrioFunPreferNonGoals is the exact mirror.
long PrioFunPreferGoals(Clause_p clause)
{
   return ClauseQueryProp(clause, CPIsGoal) ? 0 : 1;
}

long PrioFunPreferNonGoals(Clause_p clause)
{
   return ClauseQueryProp(clause, CPIsGoal) ? 1 : 0;
}

static long PrioFunByLiteralNumber(Clause_p clause)
{
   return ClauseLiteralNumber(clause);
}

static long PrioFunPreferUnits(Clause_p clause)
{
   return ClauseLiteralNumber(clause) == 1 ? 0 : 1;
}

const char* PrioFunNames[] = {"ConstPrio", "PreferGoals", "PreferNonGoals", "ByLiteralNumber", "PreferUnits", nullptr};
// Runs parallel to PrioFunNames: entry i here belongs to name i there, so a new function goes into
// both tables at the same position. Only the name table has an end mark, and GetPrioFun stops by
// it.
static const PrioFun prio_funs[] = {PrioFunConstPrio, PrioFunPreferGoals, PrioFunPreferNonGoals,
                                    PrioFunByLiteralNumber, PrioFunPreferUnits};

PrioFun GetPrioFun(const char* name)
{
   for (int i = 0; PrioFunNames[i]; i++)
   {
      if (strcmp(PrioFunNames[i], name) == 0)
      {
         return prio_funs[i];
      }
   }
   return nullptr;
}

} // extern "C"

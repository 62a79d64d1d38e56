/* Small term, literal, clause, clause-set, formula and signature cells of
 * the Ixo stand-in layer, with the clause operations the modules call.
 * Function codes start at 1; variables have negative codes. */
#ifndef IXO_REST_TERMS_H
#define IXO_REST_TERMS_H

#include <stdbool.h>
#include <stdio.h>

#include "ixo/rest/containers.h"
#include "ixo/rest/scanner.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef long FunCode;

/* Signature: name and arity per function code, codes 1..f_count; codes up
 * to internal_symbols are the special symbols. */
typedef struct sigcell
{
   PStack_p names;   /* entry 0 unused */
   PStack_p arities; /* entry 0 unused */
   long f_count;
   long internal_symbols;
   FunCode answer_code; /* the answer predicate, 0 when none */
} SigCell, *Sig_p;

Sig_p SigAlloc(void);
void SigFree(Sig_p sig);
/* The code of the name, made with the arity when new. */
FunCode SigInsertId(Sig_p sig, const char* name, int arity);
/* The code of the name, or 0. */
FunCode SigFindFCode(Sig_p sig, const char* name);
const char* SigFindName(Sig_p sig, FunCode f);
int SigFindArity(Sig_p sig, FunCode f);
bool SigIsSpecial(Sig_p sig, FunCode f);

/* Term: a variable (f_code < 0) or a function code with arity arguments.
 * binding: the instance of a bound variable. */
typedef struct termcell
{
   FunCode f_code;
   int arity;
   struct termcell** args;
   struct termcell* binding;
} TermCell, *Term_p;

/* Term bank: owns every term it makes. */
typedef struct tbcell
{
   Sig_p sig;
   PStack_p terms;
} TBCell, *TB_p;

TB_p TBAlloc(Sig_p sig);
void TBFree(TB_p bank);
Term_p TBVariable(TB_p bank, FunCode code);
Term_p TBTermApp(TB_p bank, FunCode f, int arity, Term_p* args);

#define TermIsVar(t) ((t)->f_code < 0)
/* Follows variable bindings: deref 0 none, a negative deref all, else
 * that many steps. */
Term_p TermDeref(Term_p term, int deref);
/* Variables print as X<n> with n the negated code; constants without
 * brackets. */
void TermPrint(FILE* out, Term_p term, Sig_p sig, int deref);

/* Literal properties. */
#define EPIsPositive   0x1
#define EPIsMaximal    0x2
#define EPIsEquLiteral 0x8 /* bit 3: an equation (rterm set) */
#define EPIsSelected   0x400
#define EPInheritSelection 0x800 /* marked for inherited selection */

/* Literal: lterm = rterm for an equation, lterm alone for an atom. */
typedef struct eqncell
{
   int properties;
   Term_p lterm;
   Term_p rterm;
   Sig_p sig;
   struct eqncell* next;
} EqnCell, *Eqn_p;

Eqn_p EqnAlloc(Term_p lterm, Term_p rterm, Sig_p sig, bool positive);
void EqnFree(Eqn_p eqn);
void EqnListFree(Eqn_p list);
#define EqnIsPositive(e) (((e)->properties & EPIsPositive) != 0)
#define EqnIsEquLit(e) (((e)->properties & EPIsEquLiteral) != 0)
/* Clears the property bits on every literal of the list. */
void EqnListDelProp(Eqn_p list, int prop);

/* Clause properties. */
#define CPInitial 0x1    /* an input clause as read */
#define CPIsOriented 0x8 /* maximal terms marked */
#define CPIsGlobalIndexed 0x40
#define CPIsGoal 0x200
/* The clause type lives in bits 9 to 11. */
#define CPTypeMask 0xe00
#define CPTypeConjecture 0x600
#define CPTypeNegConjecture 0xa00
#define CPIsSOS 0x20000          /* in the set of support */
#define CPNotSimplified 0x4000000 /* unchanged by simplification so far */

typedef struct evalslot
{
   long priority;
   float heuristic;
} EvalSlot;

typedef struct clause_cell
{
   long ident;
   int properties;
   int pos_lit_no;
   int neg_lit_no;
   Eqn_p literals;
   int eval_no;
   EvalSlot* evaluations;
   double weight; /* the standard weight where a caller stored it */
   struct clausesetcell* set;
   struct clause_cell* pred;
   struct clause_cell* succ;
} ClauseCell, *Clause_p;

/* A clause over the literal list (taken over); literal counts computed. */
Clause_p ClauseAlloc(Eqn_p literals);
void ClauseFree(Clause_p clause);
/* Makes n evaluation slots, all 0. */
void ClauseAddEvalCells(Clause_p clause, int n);
#define ClauseSetProp(c, p) ((c)->properties |= (p))
#define ClauseDelProp(c, p) ((c)->properties &= ~(p))
#define ClauseQueryProp(c, p) (((c)->properties & (p)) == (p))
int ClauseLiteralNumber(Clause_p clause);
/* Function symbols weigh 2 and variables 1 ... */
long EqnStandardWeight(Eqn_p eqn);
/* ... and the weight of a positive literal counts one and a half times. */
double ClauseStandardWeight(Clause_p clause);

typedef struct clausesetcell
{
   long members;
   long literals; /* literals of all members */
   Clause_p anchor;
} ClauseSetCell, *ClauseSet_p;

ClauseSet_p ClauseSetAlloc(void);
/* Frees the set and every clause in it. */
void ClauseSetFree(ClauseSet_p set);
void ClauseSetInsert(ClauseSet_p set, Clause_p clause);
Clause_p ClauseSetExtractEntry(Clause_p clause);

/* Formula stand-in: the formula as a term over connective symbols. */
typedef struct wformcell
{
   long ident;
   Term_p tformula;
} WFormulaCell, *WFormula_p;

WFormula_p WFormulaAlloc(Term_p tformula);
void WFormulaFree(WFormula_p form);

/* Pushes the function code of every non-variable subterm occurrence. */
long ClauseReturnFCodes(Clause_p clause, PStack_p codes);
long WFormulaReturnFCodes(WFormula_p form, PStack_p codes);

/* Every function symbol of the set without a rank (0) gets ++*count, in
 * the order of first occurrence. */
void ClauseSetComputeFunctionRanks(ClauseSet_p set, long* rank_array, long* count);
/* dist_array[f] grows by the occurrences of f in the set (goal clauses
 * only for the Conj variant). */
void ClauseSetAddSymbolDistribution(ClauseSet_p set, long* dist_array);
void ClauseSetAddConjSymbolDistribution(ClauseSet_p set, long* dist_array);

/* Ordering control block stand-in. */
typedef struct ocbcell
{
   Sig_p sig;
   long mark_calls;
} OCBCell, *OCB_p;

OCB_p OCBAlloc(Sig_p sig);
void OCBFree(OCB_p ocb);
/* Records the call and sets CPIsOriented. */
void ClauseMarkMaximalTerms(OCB_p ocb, Clause_p clause);

/* Recording clause weight: the arguments of the last call are kept in
 * ClauseWeightLastCall; the result is the symbol count times real_arg2
 * plus the literal count. */
typedef struct clauseweightcall
{
   long calls;
   Clause_p clause;
   long int_arg1;
   long int_arg2;
   int flag;
   double real_arg1;
   double real_arg2;
   double real_arg3;
} ClauseWeightCall;

extern ClauseWeightCall ClauseWeightLastCall;

double ClauseWeight(Clause_p clause, long int_arg1, long int_arg2, int flag,
                    double real_arg1, double real_arg2, double real_arg3);

/* Priority functions by name; NULL for an unknown name. */
PrioFun GetPrioFun(const char* name);
/* The null-ended table of priority function names. */
extern const char* PrioFunNames[];

long PrioFunConstPrio(Clause_p clause);
long PrioFunPreferGoals(Clause_p clause);
long PrioFunPreferNonGoals(Clause_p clause);

#ifdef __cplusplus
}
#endif

#endif

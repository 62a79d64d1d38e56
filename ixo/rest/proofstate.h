/* Proof-state and clause-change stand-ins of the Ixo rest layer: the
 * proof state's SZS flag, answer literals, clause modification records,
 * the recording clause splitter and the TSTP literal printer. */
#ifndef IXO_REST_PROOFSTATE_H
#define IXO_REST_PROOFSTATE_H

#include <stdbool.h>
#include <stdio.h>

#include "ixo/rest/terms.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Literal flag of an answer literal: the signature's answer predicate
 * applied to a tuple term, e.g. $answer(tuple(t1, ..., tn)). */
#define EPIsAnswerLit 0x2000

typedef struct proofstatecell
{
   Sig_p signature;
   bool status_reported; /* the SZS status line was printed */
} ProofStateCell, *ProofState_p;

/* True when every literal is an answer literal (the stand-in's notion of
 * "false apart from answer literals"). */
bool ClauseIsSemFalse(Clause_p clause);
/* Removes the answer literals whose tuple holds only variables (answers
 * that tell nothing); returns how many. */
long EqnListRemoveSimpleAnswers(Eqn_p* list);
/* p(a), ~p(a), a=b or a!=b. */
void EqnTSTPPrint(FILE* out, Eqn_p eqn, bool fullterms);

/* Recording of clause changes for the proof output. */
typedef struct docclausecall
{
   long calls;
   Clause_p clause;
   int op;
   void* partner;
} DocClauseCall;

extern DocClauseCall DocClauseLastCall;

void DocClauseModification(FILE* out, long level, Clause_p clause, int op, void* partner, Sig_p sig,
                           const char* comment);

/* Recording splitter: keeps its arguments, returns ClauseSplitResult. */
typedef struct clausesplitcall
{
   long calls;
   void* c1;
   Clause_p clause;
   void* c2;
   int c3;
   int c4;
} ClauseSplitCall;

extern ClauseSplitCall ClauseSplitLastCall;
extern int ClauseSplitResult;

int ClauseSplit(void* c1, Clause_p clause, void* c2, int c3, int c4);

#ifdef __cplusplus
}
#endif

#endif

/* Weight-function control blocks: an evaluation function with its
 * priority function and private data, and the storing of an evaluation in
 * a clause's evaluation slot. */
#ifndef IXO_EVALBLOCK_H
#define IXO_EVALBLOCK_H

#include <stdbool.h>

#include "ixo/rest/scanner.h"
#include "ixo/rest/terms.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef double (*ClauseEvalFun)(void* data, Clause_p clause);
typedef void (*GenericExitFun)(void* data);

typedef struct wfcb_cell
{
   ClauseEvalFun wfcb_eval;
   GenericExitFun wfcb_exit;
   PrioFun wfcb_priority;
   void* data;
} WFCBCell, *WFCB_p;

WFCB_p WFCBAlloc(ClauseEvalFun wfcb_eval, PrioFun wfcb_priority, GenericExitFun wfcb_exit, void* data);
void WFCBFree(WFCB_p block);
void ClauseAddEvaluation(WFCB_p block, Clause_p clause, int slot, bool empty);

/* Shared by the counting evaluations: "(" priority function ")", and a
 * double counter starting at 0 with its exit function. */
PrioFun WFCBParseBracketedPrio(Scanner_p in);
double* WFCBCounterAlloc(void);
void WFCBCounterFree(void* counter);

#ifdef __cplusplus
}
#endif

#endif

/* The proof-control block of a search (term ordering, the administrators
 * of the evaluation functions and heuristics, and the heuristic
 * parameters), the decision whether and how literals of a new clause are
 * selected, and the two built-in texts that define the named evaluation
 * functions and heuristics. */
#ifndef IXO_SEARCHCONTROL_H
#define IXO_SEARCHCONTROL_H

#include "ixo/rest/control.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct proofcontrolcell
{
   OCB_p ocb;       /* NULL when made */
   long reserved;   /* 0 when made */
   WFCBAdmin_p wfcbs;
   HCBAdmin_p hcbs;
   HeuristicParmsCell heuristic_parms;
} ProofControlCell, *ProofControl_p;

/* One definition a line, "name = evaluation function", the names padded
 * to one column; the text begins with a newline. */
extern const char* DefaultWeightFunctions;
/* 181 heuristic definitions "name = (w*evaluation, ...)"; a comment line
 * after the twelfth starts the heuristics of the strategy-choosing mode,
 * where some names stand twice, each time with the same list. */
extern const char* DefaultHeuristics;

ProofControl_p ProofControlAlloc(void);
void ProofControlFree(ProofControl_p control);
/* Clears the clause's selection and maximal-terms mark, then selects by
 * inheritance, not at all, or with the selection function. */
void DoLiteralSelection(ProofControl_p control, Clause_p clause);

#ifdef __cplusplus
}
#endif

#endif

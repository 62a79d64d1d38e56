/* DPLL clauses: ground propositional clauses as arrays of signed atom
 * codes (+code positive, -code negative). */
#ifndef IXO_DPLLREP_H
#define IXO_DPLLREP_H

#include <stdio.h>

#include "ixo/atomnames.h"
#include "ixo/rest/terms.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef long DPLLLiteral;

typedef struct dpllclausecell
{
   long mem_size;  /* byte size of the literal array */
   long active_no; /* literals in use */
   long lit_no;    /* literals */
   DPLLLiteral* literals;
} DPLLClauseCell, *DPLLClause_p;

DPLLClause_p DPLLClauseFromClause(PropSig_p psig, Clause_p clause);
void DPLLClauseFree(DPLLClause_p clause);
/* Sorts by atom and drops repeated literals; 1 when some atom occurs with
 * both signs (a tautology), else 0. */
int DPLLClauseNormalize(DPLLClause_p clause);
void DPLLClausePrintDimacs(FILE* out, DPLLClause_p clause);
void DPLLClausePrintLOP(FILE* out, PropSig_p psig, DPLLClause_p clause);

#ifdef __cplusplus
}
#endif

#endif

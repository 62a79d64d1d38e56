/* Answer literals and the SZS answer line. */
#ifndef IXO_REPLYTUPLES_H
#define IXO_REPLYTUPLES_H

#include <stdio.h>

#include "ixo/rest/proofstate.h"

#ifdef __cplusplus
extern "C" {
#endif

long ClauseEvaluateAnswerLits(Clause_p clause);
void ClausePrintAnswer(FILE* out, Clause_p clause, ProofState_p state);
void answer_lit_print(FILE* out, Eqn_p eqn);

#ifdef __cplusplus
}
#endif

#endif

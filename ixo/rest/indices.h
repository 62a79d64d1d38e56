/* Recording stand-ins for the clause indices of Ixo: every insert and
 * delete is appended to IndexCallLog as one line. */
#ifndef IXO_REST_INDICES_H
#define IXO_REST_INDICES_H

#include "ixo/rest/terms.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef int (*FPIndexFunction)(Term_p term, PStack_p path);
typedef void (*FPTreeFreeFun)(void* tree);

typedef struct fpindexcell
{
   FPIndexFunction index_fun;
   Sig_p sig;
   FPTreeFreeFun payload_free;
   long serial; /* 1, 2, ... in order of creation */
} FPIndexCell, *FPIndex_p;

typedef FPIndex_p SubtermIndex_p;
typedef FPIndex_p OverlapIndex_p;

/* The index function of a name: "FP7", "FP6", "FP4" and "FP3" have one,
 * any other name (e.g. "NoIndex") none. */
FPIndexFunction GetFPIndexFunction(const char* name);
FPIndex_p FPIndexAlloc(FPIndexFunction index_fun, Sig_p sig, FPTreeFreeFun payload_free);
void FPIndexFree(FPIndex_p index);

void SubtermBWTreeFreeWrapper(void* tree);
void SubtermOLTreeFreeWrapper(void* tree);

void SubtermIndexInsertClause(SubtermIndex_p index, Clause_p clause);
void SubtermIndexDeleteClause(SubtermIndex_p index, Clause_p clause);
void OverlapIndexInsertIntoClause2(OverlapIndex_p into, OverlapIndex_p into2, Clause_p clause);
void OverlapIndexDeleteIntoClause2(OverlapIndex_p into, OverlapIndex_p into2, Clause_p clause);
void OverlapIndexInsertFromClause(OverlapIndex_p from, Clause_p clause);
void OverlapIndexDeleteFromClause(OverlapIndex_p from, Clause_p clause);

/* "<operation> <index serial>[,<second serial>] <clause ident>" per call. */
extern DStr_p IndexCallLog;
void IndexCallLogReset(void);

#ifdef __cplusplus
}
#endif

#endif

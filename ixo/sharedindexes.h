/* The global clause indices for backward rewriting and paramodulation,
 * kept in step with the clauses: a clause in them carries CPIsGlobalIndexed. */
#ifndef IXO_SHAREDINDEXES_H
#define IXO_SHAREDINDEXES_H

#include "ixo/rest/indices.h"
#include "ixo/rest/terms.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Counts the terminating zero, so a name keeps at most 19 characters. */
#define MAX_PM_INDEX_NAME_LEN 20

/* The names are kept next to the indices because GlobalIndicesReset rebuilds from them. */
typedef struct global_indices_cell
{
   char rw_bw_index_type[MAX_PM_INDEX_NAME_LEN];
   char pm_from_index_type[MAX_PM_INDEX_NAME_LEN];
   char pm_into_index_type[MAX_PM_INDEX_NAME_LEN];
   /* Holds the same name as pm_into_index_type. */
   char pm_negp_index_type[MAX_PM_INDEX_NAME_LEN];
   /* Borrowed: freeing the indices leaves it alone, and Reset passes it on to the new ones. */
   Sig_p sig;
   /* Here and in the three fields below, null means that the index is not in use. */
   SubtermIndex_p bw_rw_index;
   OverlapIndex_p pm_from_index;
   OverlapIndex_p pm_into_index;
   OverlapIndex_p pm_negp_index;
} GlobalIndices, *GlobalIndices_p;

void GlobalIndicesNull(GlobalIndices_p indices);
void GlobalIndicesInit(GlobalIndices_p indices, Sig_p sig, const char* rw_bw_index_type,
                       const char* pm_from_index_type, const char* pm_into_index_type);
/* Names and signature survive this call, so the indices can be made again afterwards. */
void GlobalIndicesFreeIndices(GlobalIndices_p indices);
void GlobalIndicesReset(GlobalIndices_p indices);
void GlobalIndicesInsertClause(GlobalIndices_p indices, Clause_p clause);
void GlobalIndicesDeleteClause(GlobalIndices_p indices, Clause_p clause);
void GlobalIndicesInsertClauseSet(GlobalIndices_p indices, ClauseSet_p set);

#ifdef __cplusplus
}
#endif

#endif

/*
 * Builds, feeds and empties the four term indices over the clause set. Init stores each index name
 * and makes the index only if the name yields an index function; a null pointer thus means that
 * index is switched off, and the later operations skip it. Insertion and deletion mirror each
 * other step by step and also keep the clause's CPIsGlobalIndexed mark, so each new index needs a
 * branch in both.
 */
#include "ixo/sharedindexes.h"

#include <string.h>

namespace {

// Copies the name (cut to the field) and makes the index when the name
// has an index function.
FPIndex_p init_index(char* field, const char* name, Sig_p sig, FPTreeFreeFun payload_free)
{
   // strncpy writes no terminator when the name fills the space, hence the explicit one. The
   // lookup uses the cut name, so only the first 19 characters decide which index is made.
   strncpy(field, name, MAX_PM_INDEX_NAME_LEN - 1);
   field[MAX_PM_INDEX_NAME_LEN - 1] = '\0';
   FPIndexFunction index_fun = GetFPIndexFunction(field);
   return index_fun ? FPIndexAlloc(index_fun, sig, payload_free) : nullptr;
}

// Takes the address of the pointer so that it can be cleared, which makes a second call harmless.
void free_index(FPIndex_p* index)
{
   if (*index)
   {
      FPIndexFree(*index);
      *index = nullptr;
   }
}

} // namespace

extern "C" {

// Sets only the index pointers; names and signature stay unset, so Init has to run before Reset
// can be used.
void GlobalIndicesNull(GlobalIndices_p indices)
{
   indices->bw_rw_index = nullptr;
   indices->pm_from_index = nullptr;
   indices->pm_into_index = nullptr;
   indices->pm_negp_index = nullptr;
}

// Overwrites the index pointers without releasing what they held, so existing indices must be
// freed first, as Reset does. The free function has to match the payload: the rewriting index uses
// the BW trees, the three overlap indices the OL trees.
void GlobalIndicesInit(GlobalIndices_p indices, Sig_p sig, const char* rw_bw_index_type,
                       const char* pm_from_index_type, const char* pm_into_index_type)
{
   indices->sig = sig;
   indices->bw_rw_index = init_index(indices->rw_bw_index_type, rw_bw_index_type, sig, SubtermBWTreeFreeWrapper);
   indices->pm_from_index = init_index(indices->pm_from_index_type, pm_from_index_type, sig, SubtermOLTreeFreeWrapper);
   indices->pm_into_index = init_index(indices->pm_into_index_type, pm_into_index_type, sig, SubtermOLTreeFreeWrapper);
   // There is no separate name for this index; it follows the one given for pm_into_index.
   indices->pm_negp_index = init_index(indices->pm_negp_index_type, pm_into_index_type, sig, SubtermOLTreeFreeWrapper);
}

void GlobalIndicesFreeIndices(GlobalIndices_p indices)
{
   free_index(&indices->bw_rw_index);
   free_index(&indices->pm_from_index);
   free_index(&indices->pm_into_index);
   free_index(&indices->pm_negp_index);
}

// Replaces the indices by empty ones of the same kinds. Clauses are not put back, and their
// CPIsGlobalIndexed marks are not touched.
void GlobalIndicesReset(GlobalIndices_p indices)
{
   GlobalIndicesFreeIndices(indices);
   // The names are copied out first: Init writes them back into the same
   // fields.
   char rw[MAX_PM_INDEX_NAME_LEN], from[MAX_PM_INDEX_NAME_LEN], into[MAX_PM_INDEX_NAME_LEN];
   memcpy(rw, indices->rw_bw_index_type, sizeof(rw));
   memcpy(from, indices->pm_from_index_type, sizeof(from));
   memcpy(into, indices->pm_into_index_type, sizeof(into));
   GlobalIndicesInit(indices, indices->sig, rw, from, into);
}

void GlobalIndicesInsertClause(GlobalIndices_p indices, Clause_p clause)
{
   // The mark is set even when all indices are switched off.
   ClauseSetProp(clause, CPIsGlobalIndexed);
   if (indices->bw_rw_index)
   {
      SubtermIndexInsertClause(indices->bw_rw_index, clause);
   }
   // One call serves both indices, and either pointer may be null in it.
   if (indices->pm_into_index || indices->pm_negp_index)
   {
      OverlapIndexInsertIntoClause2(indices->pm_into_index, indices->pm_negp_index, clause);
   }
   if (indices->pm_from_index)
   {
      OverlapIndexInsertFromClause(indices->pm_from_index, clause);
   }
}

// Must run while the clause still has the literals and terms it was inserted with, since the
// entries are found through them.
void GlobalIndicesDeleteClause(GlobalIndices_p indices, Clause_p clause)
{
   ClauseDelProp(clause, CPIsGlobalIndexed);
   if (indices->bw_rw_index)
   {
      SubtermIndexDeleteClause(indices->bw_rw_index, clause);
   }
   if (indices->pm_into_index || indices->pm_negp_index)
   {
      OverlapIndexDeleteIntoClause2(indices->pm_into_index, indices->pm_negp_index, clause);
   }
   if (indices->pm_from_index)
   {
      OverlapIndexDeleteFromClause(indices->pm_from_index, clause);
   }
}

void GlobalIndicesInsertClauseSet(GlobalIndices_p indices, ClauseSet_p set)
{
   if (!indices->bw_rw_index)
   {
      return;
   }
   // The set is a ring closed by its anchor, which is no clause of its own; an empty set ends the
   // loop at once.
   for (Clause_p c = set->anchor->succ; c != set->anchor; c = c->succ)
   {
      GlobalIndicesInsertClause(indices, c);
   }
}

} // extern "C"

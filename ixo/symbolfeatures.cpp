/*
 * Collects symbol statistics of a clause set into one cell per function code and sorts the cells.
 * Counting runs in temporary arrays indexed by function code, whose values are then copied into
 * the cells. Each cell carries its symbol, because sorting breaks the link between position and
 * function code.
 */
#include "ixo/symbolfeatures.h"

#include <stdlib.h>
#include <string.h>

#include "ixo/rest/memory.h"

namespace {

// One element more than n, so that function code n is itself a valid index.
long* zeroed_longs(long n)
{
   long* array = static_cast<long*>(SizeMalloc((n + 1) * sizeof(long)));
   memset(array, 0, (n + 1) * sizeof(long));
   return array;
}

// Avoids the overflow that subtracting two distant ints could cause.
int compare_ints(int a, int b)
{
   return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

extern "C" {

FCodeFeatureArray_p FCodeFeatureArrayAlloc(Sig_p sig, ClauseSet_p set)
{
   long n = sig->f_count;
   long* ranks = zeroed_longs(n);
   long* occurrences = zeroed_longs(n);
   long* goal_occurrences = zeroed_longs(n);
   // Shared with the ranking call through its address and started at 0 for each new array.
   long rank_counter = 0;
   ClauseSetComputeFunctionRanks(set, ranks, &rank_counter);
   ClauseSetAddSymbolDistribution(set, occurrences);
   ClauseSetAddConjSymbolDistribution(set, goal_occurrences);

   FCodeFeatureArray_p features = static_cast<FCodeFeatureArray_p>(SizeMalloc(sizeof(FCodeFeatureArrayCell)));
   features->size = n + 1;
   features->array = static_cast<FCodeFeatureCell*>(SizeMalloc(features->size * sizeof(FCodeFeatureCell)));
   memset(&features->array[0], 0, sizeof(FCodeFeatureCell));
   for (long i = 1; i <= n; i++)
   {
      FCodeFeatureCell& cell = features->array[i];
      // The keys start out equal, so until a caller fills them in, sorting goes by freq_rank
      // alone.
      cell.key1 = cell.key2 = cell.key3 = 0;
      cell.occurrences = static_cast<int>(occurrences[i]);
      cell.goal_occurrences = static_cast<int>(goal_occurrences[i]);
      cell.freq_rank = static_cast<int>(ranks[i]);
      cell.symbol = i;
   }
   SizeFree(ranks, (n + 1) * sizeof(long));
   SizeFree(occurrences, (n + 1) * sizeof(long));
   SizeFree(goal_occurrences, (n + 1) * sizeof(long));
   return features;
}

// Later fields count only when the earlier ones tie, in the order key1, key2, key3, freq_rank.
// Cells equal in all four have no fixed order after qsort.
int feature_compare_function(const void* a, const void* b)
{
   const FCodeFeatureCell* x = static_cast<const FCodeFeatureCell*>(a);
   const FCodeFeatureCell* y = static_cast<const FCodeFeatureCell*>(b);
   int result = compare_ints(x->key1, y->key1);
   if (!result)
   {
      result = compare_ints(x->key2, y->key2);
   }
   if (!result)
   {
      result = compare_ints(x->key3, y->key3);
   }
   if (!result)
   {
      result = compare_ints(x->freq_rank, y->freq_rank);
   }
   return result;
}

void FCodeFeatureArraySort(FCodeFeatureArray_p features)
{
   // Cells 0 and 1 keep their places. Sorting needs two cells from index 2 on, hence at least size
   // 4, where cells 2 and 3 are sorted.
   if (features->size > 3)
   {
      qsort(&features->array[2], features->size - 2, sizeof(FCodeFeatureCell), feature_compare_function);
   }
}

// The byte count comes from size, which must therefore stay as it was at allocation.
void FCodeFeatureArrayFree(FCodeFeatureArray_p features)
{
   SizeFree(features->array, features->size * sizeof(FCodeFeatureCell));
   SizeFree(features, sizeof(FCodeFeatureArrayCell));
}

} // extern "C"

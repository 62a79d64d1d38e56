/* Per-symbol features of a clause set: occurrences, goal occurrences and
 * rank; cell i belongs to function code i (cell 0 unused). */
#ifndef IXO_SYMBOLFEATURES_H
#define IXO_SYMBOLFEATURES_H

#include "ixo/rest/terms.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct fcodefeaturecell
{
   int key1;
   int key2;
   int key3;
   int occurrences;
   int goal_occurrences;
   int freq_rank;
   FunCode symbol;
} FCodeFeatureCell, *FCodeFeature_p;

typedef struct fcodefeaturearray
{
   long size;
   FCodeFeatureCell* array;
} FCodeFeatureArrayCell, *FCodeFeatureArray_p;

FCodeFeatureArray_p FCodeFeatureArrayAlloc(Sig_p sig, ClauseSet_p set);
void FCodeFeatureArraySort(FCodeFeatureArray_p features);
void FCodeFeatureArrayFree(FCodeFeatureArray_p features);
int feature_compare_function(const void* a, const void* b);

#ifdef __cplusplus
}
#endif

#endif

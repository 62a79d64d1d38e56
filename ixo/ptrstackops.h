/* Further operations on pointer stacks. */
#ifndef IXO_PTRSTACKOPS_H
#define IXO_PTRSTACKOPS_H

#include <stdio.h>

#include "ixo/rest/containers.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Comparison of two slot addresses. */
typedef int (*ComparisonFunctionType)(const void* a, const void* b);

IntOrP* PStackTopAddr(PStack_p stack);
void PStackSort(PStack_p stack, ComparisonFunctionType compare);
void PStackPrintInt(FILE* out, const char* format, PStack_p stack);
double PStackComputeAverage(PStack_p stack, double* deviation);
/* Merges two stacks whose smallest entries lie on top into result,
 * ascending from bottom to top, repeats dropped; both inputs end empty. */
void PStackMerge(PStack_p first, PStack_p second, PStack_p result, ComparisonFunctionType compare);
void PStackPushStack(PStack_p target, PStack_p source);

#ifdef __cplusplus
}
#endif

#endif

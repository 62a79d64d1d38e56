/*
 * Sorts, prints, averages, merges and appends stacks by working on their slots, where index 0 is
 * the bottom. Comparison functions receive slot addresses, not the stored values.
 */
#include "ixo/ptrstackops.h"

#include <math.h>
#include <stdlib.h>

extern "C" {

// The stack must not be empty, or the address lies before the first slot.
IntOrP* PStackTopAddr(PStack_p stack)
{
   return &stack->stack[stack->current - 1];
}

// The smallest entry by compare ends at the bottom, whereas PStackMerge needs its inputs with the
// smallest on top.
void PStackSort(PStack_p stack, ComparisonFunctionType compare)
{
   qsort(stack->stack, stack->current, sizeof(IntOrP), compare);
}

void PStackPrintInt(FILE* out, const char* format, PStack_p stack)
{
   for (PStackPointer i = 0; i < PStackGetSP(stack); i++)
   {
      fprintf(out, format, PStackElementInt(stack, i));
   }
}

double PStackComputeAverage(PStack_p stack, double* deviation)
{
   PStackPointer n = PStackGetSP(stack);
   if (n == 0)
   {
      *deviation = 0.0;
      return 0.0;
   }
   double sum = 0.0;
   for (PStackPointer i = 0; i < n; i++)
   {
      sum += static_cast<double>(PStackElementInt(stack, i));
   }
   // The deviation divides by n, not n - 1: for 2 and 4 the mean is 3 and the deviation 1.
   double mean = sum / n;
   double squares = 0.0;
   for (PStackPointer i = 0; i < n; i++)
   {
      double d = static_cast<double>(PStackElementInt(stack, i)) - mean;
      squares += d * d;
   }
   *deviation = sqrt(squares / n);
   return mean;
}

void PStackMerge(PStack_p first, PStack_p second, PStack_p result, ComparisonFunctionType compare)
{
   while (!PStackEmpty(first) || !PStackEmpty(second))
   {
      IntOrP value;
      if (PStackEmpty(first))
      {
         value.p_val = PStackPopP(second);
      }
      else if (PStackEmpty(second))
      {
         value.p_val = PStackPopP(first);
      }
      else if (compare(PStackTopAddr(first), PStackTopAddr(second)) < 0)
      {
         value.p_val = PStackPopP(first);
      }
      else
      {
         value.p_val = PStackPopP(second);
      }
      // Values arrive in ascending order, so comparing with the result's top finds repeats from
      // either input.
      if (PStackEmpty(result) || compare(PStackTopAddr(result), &value) != 0)
      {
         PStackPushP(result, value.p_val);
      }
   }
}

void PStackPushStack(PStack_p target, PStack_p source)
{
   // The bound is read anew each round, so target must not be source.
   for (PStackPointer i = 0; i < PStackGetSP(source); i++)
   {
      PStackPushP(target, PStackElementP(source, i));
   }
}

} // extern "C"

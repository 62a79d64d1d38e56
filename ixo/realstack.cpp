/*
 * Keeps doubles in an array that grows on push and never shrinks. The field current is both the
 * number of entries and the index of the next free slot.
 */
#include "ixo/realstack.h"

#include <string.h>

#include "ixo/rest/memory.h"

extern "C" {

DStack_p DStackAlloc(void)
{
   DStack_p stack = static_cast<DStack_p>(SizeMalloc(sizeof(DStackCell)));
   stack->size = DSTACK_DEFAULT_SIZE;
   stack->current = 0;
   stack->stack = static_cast<double*>(SizeMalloc(stack->size * sizeof(double)));
   return stack;
}

void DStackFree(DStack_p stack)
{
   // The size must still be the allocated one, as SizeFree is told the length of the block.
   SizeFree(stack->stack, stack->size * sizeof(double));
   SizeFree(stack, sizeof(DStackCell));
}

void DStackReset(DStack_p stack)
{
   stack->current = 0;
}

void DStackPush(DStack_p stack, double value)
{
   if (stack->current == stack->size)
   {
      // A full stack doubles, from 32 slots to 64 at the 33rd push, so pointers into the old array
      // become invalid.
      int new_size = stack->size * 2;
      double* slots = static_cast<double*>(SizeMalloc(new_size * sizeof(double)));
      memcpy(slots, stack->stack, stack->size * sizeof(double));
      SizeFree(stack->stack, stack->size * sizeof(double));
      stack->stack = slots;
      stack->size = new_size;
   }
   stack->stack[stack->current++] = value;
}

double DStackPop(DStack_p stack)
{
   return stack->stack[--stack->current];
}

double DStackTop(DStack_p stack)
{
   return stack->stack[stack->current - 1];
}

double DStackBelowTop(DStack_p stack)
{
   return stack->stack[stack->current - 2];
}

double DStackElement(DStack_p stack, int index)
{
   return stack->stack[index];
}

} // extern "C"

/* Stacks of doubles: the pointer-stack layout over 8-byte doubles. Pop,
 * top, below-top and element do not check bounds. */
#ifndef IXO_REALSTACK_H
#define IXO_REALSTACK_H

#ifdef __cplusplus
extern "C" {
#endif

typedef struct dstackcell
{
   int size;
   int current;
   double* stack;
} DStackCell, *DStack_p;

#define DSTACK_DEFAULT_SIZE 32

DStack_p DStackAlloc(void);
void DStackFree(DStack_p stack);
void DStackReset(DStack_p stack);
void DStackPush(DStack_p stack, double value);
double DStackPop(DStack_p stack);
double DStackTop(DStack_p stack);
double DStackBelowTop(DStack_p stack);
double DStackElement(DStack_p stack, int index);
#define DStackEmpty(stack) ((stack)->current == 0)

#ifdef __cplusplus
}
#endif

#endif

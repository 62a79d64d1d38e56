/* Basic containers of the Ixo stand-in layer: the pointer stack, the
 * circular pointer queue (store and take inline), growable arrays and
 * growable strings. Slots hold a pointer or a long integer. */
#ifndef IXO_REST_CONTAINERS_H
#define IXO_REST_CONTAINERS_H

#include <stdbool.h>
#include <stddef.h>

#include "ixo/rest/memory.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef union
{
   void* p_val;
   long i_val;
} IntOrP;

/* Pointer stack: size slots, current of them in use, bottom at 0.
 * A push onto a full stack doubles size. */
typedef struct pstackcell
{
   int size;
   int current;
   IntOrP* stack;
} PStackCell, *PStack_p;

typedef int PStackPointer;

#define PSTACK_DEFAULT_SIZE 128

PStack_p PStackAllocWithSize(int size);
#define PStackAlloc() PStackAllocWithSize(PSTACK_DEFAULT_SIZE)
void PStackFree(PStack_p stack);
void PStackGrow(PStack_p stack);

static inline void PStackReset(PStack_p stack) { stack->current = 0; }
static inline bool PStackEmpty(PStack_p stack) { return stack->current == 0; }
static inline PStackPointer PStackGetSP(PStack_p stack) { return stack->current; }

static inline void PStackPushP(PStack_p stack, void* value)
{
   if (stack->current == stack->size)
   {
      PStackGrow(stack);
   }
   stack->stack[stack->current++].p_val = value;
}

static inline void PStackPushInt(PStack_p stack, long value)
{
   if (stack->current == stack->size)
   {
      PStackGrow(stack);
   }
   stack->stack[stack->current++].i_val = value;
}

static inline void* PStackPopP(PStack_p stack) { return stack->stack[--stack->current].p_val; }
static inline long PStackPopInt(PStack_p stack) { return stack->stack[--stack->current].i_val; }
static inline void* PStackTopP(PStack_p stack) { return stack->stack[stack->current - 1].p_val; }
static inline long PStackTopInt(PStack_p stack) { return stack->stack[stack->current - 1].i_val; }
static inline void* PStackElementP(PStack_p stack, PStackPointer i) { return stack->stack[i].p_val; }
static inline long PStackElementInt(PStack_p stack, PStackPointer i) { return stack->stack[i].i_val; }
static inline void PStackDiscardTop(PStack_p stack) { stack->current--; }

/* Circular queue: entries from tail (oldest) up to head (next free slot),
 * modulo size. Empty when head == tail; a store that makes head reach tail
 * grows the queue at once (PQueueGrow, of the ringqueue module). */
typedef struct pqueuecell
{
   int size;
   long head;
   long tail;
   IntOrP* queue;
} PQueueCell, *PQueue_p;

#define PQUEUE_DEFAULT_SIZE 128

PQueue_p PQueueAllocWithSize(int size);
#define PQueueAlloc() PQueueAllocWithSize(PQUEUE_DEFAULT_SIZE)
void PQueueFree(PQueue_p queue);
void PQueueGrow(PQueue_p queue);

static inline bool PQueueEmpty(PQueue_p queue) { return queue->head == queue->tail; }
static inline void PQueueReset(PQueue_p queue) { queue->head = queue->tail = 0; }

static inline void PQueueStoreP(PQueue_p queue, void* value)
{
   queue->queue[queue->head].p_val = value;
   if (++queue->head == queue->size)
   {
      queue->head = 0;
   }
   if (queue->head == queue->tail)
   {
      PQueueGrow(queue);
   }
}

static inline void PQueueStoreInt(PQueue_p queue, long value)
{
   IntOrP cell;
   cell.i_val = value;
   PQueueStoreP(queue, cell.p_val);
}

static inline void* PQueueGetNextP(PQueue_p queue)
{
   void* result = queue->queue[queue->tail].p_val;
   if (++queue->tail == queue->size)
   {
      queue->tail = 0;
   }
   return result;
}

static inline long PQueueGetNextInt(PQueue_p queue)
{
   IntOrP cell;
   cell.p_val = PQueueGetNextP(queue);
   return cell.i_val;
}

/* Growable array: size slots, zero-filled when made or enlarged; an access
 * beyond size enlarges it by at least grow slots. */
typedef struct pdarraycell
{
   long size;
   long grow;
   IntOrP* array;
} PDArrayCell, *PDArray_p;

PDArray_p PDArrayAlloc(long init_size, long grow);
void PDArrayFree(PDArray_p array);
void PDArrayEnlarge(PDArray_p array, long idx);

static inline IntOrP* PDArrayElementRef(PDArray_p array, long idx)
{
   if (idx >= array->size)
   {
      PDArrayEnlarge(array, idx);
   }
   return &array->array[idx];
}

static inline long PDArrayElementInt(PDArray_p array, long idx) { return PDArrayElementRef(array, idx)->i_val; }
static inline void* PDArrayElementP(PDArray_p array, long idx) { return PDArrayElementRef(array, idx)->p_val; }
static inline void PDArrayAssignInt(PDArray_p array, long idx, long value) { PDArrayElementRef(array, idx)->i_val = value; }
static inline void PDArrayAssignP(PDArray_p array, long idx, void* value) { PDArrayElementRef(array, idx)->p_val = value; }

/* Growable zero-terminated string. */
typedef struct dstrcell
{
   char* string;
   long len;
   long mem;
} DStrCell, *DStr_p;

DStr_p DStrAlloc(void);
void DStrFree(DStr_p str);
void DStrReset(DStr_p str);
void DStrAppendStr(DStr_p str, const char* text);
void DStrAppendChar(DStr_p str, char c);
/* Appends len bytes with everything outside printable ASCII (NUL too)
 * written as \xNN, so that text from outside cannot put terminal control
 * sequences on our output. */
void DStrAppendEscaped(DStr_p str, const char* bytes, long len);
long DStrLen(DStr_p str);
const char* DStrView(DStr_p str);
/* A separately allocated copy (SecureMalloc; free with free). */
char* DStrCopy(DStr_p str);

#ifdef __cplusplus
}
#endif

#endif

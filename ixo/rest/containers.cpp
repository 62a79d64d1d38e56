/*
 * Implements the allocating half of the containers, whose push, store and element access are
 * inline in the header and call in here when space runs out. Stacks and queues take their slots
 * from the size-class lists, so each free must name the exact size allocated. Arrays and strings
 * keep their contents in plain malloc memory instead, because they grow through realloc. Growth
 * may move the contents, so pointers into a container do not survive it.
 */
#include "ixo/rest/containers.h"

#include <string.h>

extern "C" {

PStack_p PStackAllocWithSize(int size)
{
   PStack_p stack = static_cast<PStack_p>(SizeMalloc(sizeof(PStackCell)));
   // At least one slot, since PStackGrow doubles the size and 0 would stay 0.
   stack->size = size > 0 ? size : 1;
   stack->current = 0;
   stack->stack = static_cast<IntOrP*>(SizeMalloc(stack->size * sizeof(IntOrP)));
   return stack;
}

void PStackFree(PStack_p stack)
{
   SizeFree(stack->stack, stack->size * sizeof(IntOrP));
   SizeFree(stack, sizeof(PStackCell));
}

// Called on a full stack, so all size slots are copied. The old block is freed before size
// changes, because SizeFree needs the old size to find its class.
void PStackGrow(PStack_p stack)
{
   int new_size = stack->size * 2;
   IntOrP* slots = static_cast<IntOrP*>(SizeMalloc(new_size * sizeof(IntOrP)));
   memcpy(slots, stack->stack, stack->size * sizeof(IntOrP));
   SizeFree(stack->stack, stack->size * sizeof(IntOrP));
   stack->stack = slots;
   stack->size = new_size;
}

PQueue_p PQueueAllocWithSize(int size)
{
   PQueue_p queue = static_cast<PQueue_p>(SizeMalloc(sizeof(PQueueCell)));
   // With a single slot the first store would already wrap head onto tail and force a grow; two
   // slots leave room for one entry.
   queue->size = size > 1 ? size : 2;
   queue->head = queue->tail = 0;
   queue->queue = static_cast<IntOrP*>(SizeMalloc(queue->size * sizeof(IntOrP)));
   return queue;
}

void PQueueFree(PQueue_p queue)
{
   SizeFree(queue->queue, queue->size * sizeof(IntOrP));
   SizeFree(queue, sizeof(PQueueCell));
}

PDArray_p PDArrayAlloc(long init_size, long grow)
{
   PDArray_p array = static_cast<PDArray_p>(SizeMalloc(sizeof(PDArrayCell)));
   array->size = init_size > 0 ? init_size : 1;
   array->grow = grow > 0 ? grow : 1;
   array->array = static_cast<IntOrP*>(SecureMalloc(array->size * sizeof(IntOrP)));
   memset(array->array, 0, array->size * sizeof(IntOrP));
   return array;
}

void PDArrayFree(PDArray_p array)
{
   free(array->array);
   SizeFree(array, sizeof(PDArrayCell));
}

// Grows by the grow step, or just far enough when idx lies beyond that: with size 10 and grow 5,
// idx 12 gives 15 slots and idx 40 gives 41. References from PDArrayElementRef are invalid
// afterwards.
void PDArrayEnlarge(PDArray_p array, long idx)
{
   long new_size = array->size + array->grow;
   if (new_size <= idx)
   {
      new_size = idx + 1;
   }
   array->array = static_cast<IntOrP*>(SecureRealloc(array->array, new_size * sizeof(IntOrP)));
   // realloc leaves the added slots undefined; only they are cleared, the old values stay.
   memset(array->array + array->size, 0, (new_size - array->size) * sizeof(IntOrP));
   array->size = new_size;
}

DStr_p DStrAlloc(void)
{
   DStr_p str = static_cast<DStr_p>(SizeMalloc(sizeof(DStrCell)));
   str->mem = 16;
   str->len = 0;
   str->string = static_cast<char*>(SecureMalloc(str->mem));
   str->string[0] = '\0';
   return str;
}

void DStrFree(DStr_p str)
{
   free(str->string);
   SizeFree(str, sizeof(DStrCell));
}

void DStrReset(DStr_p str)
{
   str->len = 0;
   str->string[0] = '\0';
}

// Makes room for len characters plus the terminator by doubling: mem 16 and len 40 go through 32
// to 64.
static void dstr_reserve(DStr_p str, long len)
{
   if (len + 1 > str->mem)
   {
      while (len + 1 > str->mem)
      {
         str->mem *= 2;
      }
      str->string = static_cast<char*>(SecureRealloc(str->string, str->mem));
   }
}

void DStrAppendStr(DStr_p str, const char* text)
{
   long add = static_cast<long>(strlen(text));
   dstr_reserve(str, str->len + add);
   // The extra byte copies the terminator of text along.
   memcpy(str->string + str->len, text, add + 1);
   str->len += add;
}

void DStrAppendChar(DStr_p str, char c)
{
   dstr_reserve(str, str->len + 1);
   str->string[str->len++] = c;
   str->string[str->len] = '\0';
}

void DStrAppendEscaped(DStr_p str, const char* bytes, long len)
{
   static const char digits[] = "0123456789abcdef";
   for (long i = 0; i < len; i++)
   {
      // Unsigned, so that bytes from 0x80 up stay positive and c >> 4 is a valid index into
      // digits; byte 0x1b becomes \x1b.
      unsigned char c = static_cast<unsigned char>(bytes[i]);
      if (c >= 0x20 && c < 0x7f)
      {
         DStrAppendChar(str, static_cast<char>(c));
      }
      else
      {
         DStrAppendStr(str, "\\x");
         DStrAppendChar(str, digits[c >> 4]);
         DStrAppendChar(str, digits[c & 0xf]);
      }
   }
}

long DStrLen(DStr_p str)
{
   return str->len;
}

// The pointer is into the string's own buffer: an append may move it and DStrFree ends it.
// DStrCopy gives one that lasts.
const char* DStrView(DStr_p str)
{
   return str->string;
}

char* DStrCopy(DStr_p str)
{
   return SecureStrdup(str->string);
}

} // extern "C"

#include "ixo/rest/memory.h"

#include <string.h>

#include <new>

#include "ixo/rest/errors.h"

namespace {

// The layer's C++ containers allocate through operator new: when that
// fails, the program ends as after any failed allocation of the layer,
// rather than through an uncaught std::bad_alloc.
struct NewFailureEndsThroughError
{
   NewFailureEndsThroughError() { std::set_new_handler(SecureOutOfMemory); }
} new_failure_ends_through_error;

} // namespace

extern "C" {

void* free_mem_list[IXO_MEM_CLASSES];
unsigned long IxoMemTaken[IXO_MEM_CLASSES + 1];
unsigned long IxoMemReturned[IXO_MEM_CLASSES + 1];

void SecureOutOfMemory(void)
{
   Error("Out of memory", IXO_OUT_OF_MEMORY);
}

void* SecureMalloc(size_t size)
{
   void* block = malloc(size ? size : 1);
   if (!block)
   {
      SecureOutOfMemory();
   }
   return block;
}

void* SecureRealloc(void* block, size_t size)
{
   void* result = realloc(block, size ? size : 1);
   if (!result)
   {
      SecureOutOfMemory();
   }
   return result;
}

char* SecureStrdup(const char* text)
{
   size_t len = strlen(text) + 1;
   char* copy = static_cast<char*>(SecureMalloc(len));
   memcpy(copy, text, len);
   return copy;
}

long IxoMemOutstanding(void)
{
   long result = 0;
   for (size_t i = 0; i <= IXO_MEM_CLASSES; i++)
   {
      result += static_cast<long>(IxoMemTaken[i] - IxoMemReturned[i]);
   }
   return result;
}

void IxoMemFlushFreeLists(void)
{
   for (size_t i = 0; i < IXO_MEM_CLASSES; i++)
   {
      while (free_mem_list[i])
      {
         void* block = free_mem_list[i];
         free_mem_list[i] = *static_cast<void**>(block);
         free(block);
      }
   }
}

} // extern "C"

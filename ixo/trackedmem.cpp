/*
 * Hands out memory blocks and records each in one static tree, so that RegMemCleanUp can release
 * whatever is still held. A block from here must go back through RegMemFree: a plain free would
 * leave its entry behind to be freed again.
 */
#include "ixo/trackedmem.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "ixo/rest/memory.h"
#include "ixo/rest/trees.h"

static PTree_p registered_blocks = nullptr;

extern "C" {

void* RegMemAlloc(size_t size)
{
   void* block = SecureMalloc(size);
   PTreeStore(&registered_blocks, block);
   return block;
}

void* RegMemRealloc(void* block, size_t size)
{
   // The old address is dropped first, since reallocation may move the block.
   PTreeDeleteEntry(&registered_blocks, block);
   void* result = SecureRealloc(block, size);
   PTreeStore(&registered_blocks, result);
   return result;
}

void RegMemFree(void* block)
{
   PTreeDeleteEntry(&registered_blocks, block);
   free(block);
}

void* RegMemProvide(void* block, size_t* size, size_t needed)
{
   if (*size >= needed)
   {
      return block;
   }
   // Starts from 1 for an empty block, as doubling 0 would never grow.
   size_t new_size = *size ? *size : 1;
   while (new_size < needed)
   {
      // Doubling past half the address range would wrap and never reach
      // needed: no block of such a size can be had.
      if (new_size > SIZE_MAX / 2)
      {
         SecureOutOfMemory();
      }
      new_size *= 2;
   }
   block = block ? RegMemRealloc(block, new_size) : RegMemAlloc(new_size);
   // Only the added part is cleared: growing from 24 bytes for a need of 50 gives 96 and zeroes
   // bytes 24 to 95. A null block should therefore come with size 0.
   memset(static_cast<char*>(block) + *size, 0, new_size - *size);
   *size = new_size;
   return block;
}

void RegMemCleanUp(void)
{
   void* block;
   // RegMemFree removes the entry it frees, so the tree shrinks until no key is left.
   while ((block = PTreeAnyKey(registered_blocks)))
   {
      RegMemFree(block);
   }
}

long RegMemCount(void)
{
   return PTreeNodes(registered_blocks);
}

} // extern "C"

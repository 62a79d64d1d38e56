/* Memory of the Ixo stand-in layer: checked allocation, and size-class
 * free lists for blocks of 8 to 8199 bytes. A free block's first word links
 * to the next free block of its size. Every block taken or given back is
 * counted per size class, so tests can check that nothing is left out.
 * With IXO_SYSTEM_ALLOC (the sanitizer build) the lists are bypassed and
 * every block goes straight to malloc/free. A failed operator new ends the
 * program as a failed SecureMalloc does. */
#ifndef IXO_REST_MEMORY_H
#define IXO_REST_MEMORY_H

#include <stddef.h>
#include <stdlib.h>

#ifdef __cplusplus
extern "C" {
#endif

#define IXO_MEM_MIN_BLOCK 8
#define IXO_MEM_LIMIT 8200 /* first size that bypasses the lists */
#define IXO_MEM_CLASSES (IXO_MEM_LIMIT - IXO_MEM_MIN_BLOCK)
#define IXO_MEM_LARGE_CLASS IXO_MEM_CLASSES /* counter slot of large blocks */
#define IXO_OUT_OF_MEMORY 5

extern void* free_mem_list[IXO_MEM_CLASSES];
extern unsigned long IxoMemTaken[IXO_MEM_CLASSES + 1];
extern unsigned long IxoMemReturned[IXO_MEM_CLASSES + 1];

/* Ends the program with the error of a failed allocation. */
void SecureOutOfMemory(void);
void* SecureMalloc(size_t size);
void* SecureRealloc(void* block, size_t size);
char* SecureStrdup(const char* text);

/* Blocks taken minus blocks given back, over all size classes. */
long IxoMemOutstanding(void);
/* Hands every block on the free lists back to the system. */
void IxoMemFlushFreeLists(void);

static inline size_t IxoMemClass(size_t size)
{
   return size < IXO_MEM_MIN_BLOCK ? 0 : size - IXO_MEM_MIN_BLOCK;
}

static inline void* SizeMallocReal(size_t size)
{
   if (size < IXO_MEM_LIMIT)
   {
      size_t cls = IxoMemClass(size);
      IxoMemTaken[cls]++;
#ifndef IXO_SYSTEM_ALLOC
      void* block = free_mem_list[cls];
      if (block)
      {
         free_mem_list[cls] = *(void**)block;
         return block;
      }
#endif
      return SecureMalloc(size < IXO_MEM_MIN_BLOCK ? IXO_MEM_MIN_BLOCK : size);
   }
   IxoMemTaken[IXO_MEM_LARGE_CLASS]++;
   return SecureMalloc(size);
}

static inline void SizeFreeReal(void* block, size_t size)
{
   if (size < IXO_MEM_LIMIT)
   {
      size_t cls = IxoMemClass(size);
      IxoMemReturned[cls]++;
#ifndef IXO_SYSTEM_ALLOC
      *(void**)block = free_mem_list[cls];
      free_mem_list[cls] = block;
      return;
#endif
   }
   else
   {
      IxoMemReturned[IXO_MEM_LARGE_CLASS]++;
   }
   free(block);
}

#define SizeMalloc(size) SizeMallocReal(size)
#define SizeFree(block, size) SizeFreeReal((block), (size))

#ifdef __cplusplus
}
#endif

#endif

/* Memory blocks registered so that they can all be freed at exit. */
#ifndef IXO_TRACKEDMEM_H
#define IXO_TRACKEDMEM_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

void* RegMemAlloc(size_t size);
void* RegMemRealloc(void* block, size_t size);
void RegMemFree(void* block);
/* A block of at least needed bytes; a grown block is zero from the old
 * size on, and *size is updated. A size that doubling cannot reach ends
 * the program as a failed allocation does. */
void* RegMemProvide(void* block, size_t* size, size_t needed);
void RegMemCleanUp(void);
/* Number of blocks registered now. */
long RegMemCount(void);

#ifdef __cplusplus
}
#endif

#endif

/* Cache of term-ordering comparison results keyed by (term, dereference
 * mode, term, dereference mode). Codes 3/4 and 5/6 mirror each other. */
#ifndef IXO_ORDERCACHE_H
#define IXO_ORDERCACHE_H

#include "ixo/rest/terms.h"
#include "ixo/rest/trees.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef QuadTree_p CmpCache_p;

/* Result codes of the term ordering. */
#define to_unknown 0
#define to_uncomparable 1
#define to_equal 2
#define to_greater 3
#define to_lesser 4
#define to_notleeq 5
#define to_notgteq 6

#define CmpCacheFree(cache) QuadTreeFree(cache)

/* The code of b against a, for a's code against b. */
int CmpCacheMirror(int result);
void CmpCacheInsert(CmpCache_p* cache, Term_p t1, int d1, Term_p t2, int d2, int result);
int CmpCacheFind(CmpCache_p* cache, Term_p t1, int d1, Term_p t2, int d2);

#ifdef __cplusplus
}
#endif

#endif

/* Search trees of the Ixo stand-in layer. A tree is reached through its
 * root pointer; a null root is the empty tree. */
#ifndef IXO_REST_TREES_H
#define IXO_REST_TREES_H

#include <stdbool.h>

#include "ixo/rest/containers.h"

#ifdef __cplusplus
extern "C" {
#endif

/* String keys, each with two values; the tree owns the keys
 * (SecureMalloc'd texts, freed with the tree). */
typedef struct strtreecell
{
   char* key;
   IntOrP val1;
   IntOrP val2;
} StrTreeCell;
typedef struct strtree* StrTree_p;

/* Stores the key (taken over) with the values; NULL when the key is there
 * already (the key is then left to the caller). */
StrTreeCell* StrTreeStore(StrTree_p* root, char* key, IntOrP val1, IntOrP val2);
StrTreeCell* StrTreeFind(StrTree_p* root, const char* key);
/* Calls visit on every cell in ascending key order. */
void StrTreeTraverse(StrTree_p root, void (*visit)(StrTreeCell* cell, void* context), void* context);
void StrTreeFree(StrTree_p root);

/* Number keys, each with two values. */
typedef struct numtreecell
{
   long key;
   IntOrP val1;
   IntOrP val2;
} NumTreeCell;
typedef struct numtree* NumTree_p;

NumTreeCell* NumTreeStore(NumTree_p* root, long key, IntOrP val1, IntOrP val2);
NumTreeCell* NumTreeFind(NumTree_p* root, long key);
bool NumTreeDeleteEntry(NumTree_p* root, long key);
/* Calls visit on every cell in ascending key order. */
void NumTreeTraverse(NumTree_p root, void (*visit)(NumTreeCell* cell, void* context), void* context);
void NumTreeFree(NumTree_p root);

/* Pointer sets. */
typedef struct ptree* PTree_p;

/* True when the key was new. */
bool PTreeStore(PTree_p* root, void* key);
bool PTreeFind(PTree_p* root, void* key);
bool PTreeDeleteEntry(PTree_p* root, void* key);
/* Some key of a non-empty set, or NULL for the empty set. */
void* PTreeAnyKey(PTree_p root);
long PTreeNodes(PTree_p root);
void PTreeFree(PTree_p root);

/* Keys of two pointer-and-integer pairs, with an integer value. */
typedef struct quadtreecell
{
   int val;
} QuadTreeCell;
typedef struct quadtree* QuadTree_p;

/* True when the key was new; an existing entry is left unchanged. */
bool QuadTreeStore(QuadTree_p* root, void* k1, long i1, void* k2, long i2, int val);
QuadTreeCell* QuadTreeFind(QuadTree_p* root, void* k1, long i1, void* k2, long i2);
void QuadTreeFree(QuadTree_p root);

/* Order of (p1, i1) and (p2, i2): by pointer, then integer; -1, 0 or 1. */
int DoubleKeyCmp(void* p1, long i1, void* p2, long i2);

#ifdef __cplusplus
}
#endif

#endif

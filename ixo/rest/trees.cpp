/*
 * Puts C functions in front of ordered standard containers, each hidden behind an opaque root
 * pointer. The first store creates the container, which is why storing takes the address of the
 * root, and lookups on a null root simply find nothing. Cells returned by a store or find stay at
 * their address until their entry is deleted or the tree is freed. The free functions take the
 * root by value, so the caller's pointer is stale afterwards.
 */
#include "ixo/rest/trees.h"

#include <stdlib.h>

#include <map>
#include <set>
#include <string>
#include <tuple>

struct strtree
{
   // The map orders by its own string copy of the key, while the cell holds the caller's pointer.
   std::map<std::string, StrTreeCell> cells;
};

struct numtree
{
   std::map<long, NumTreeCell> cells;
};

struct ptree
{
   std::set<void*> keys;
};

struct quadtree
{
   std::map<std::tuple<void*, long, void*, long>, QuadTreeCell> cells;
};

extern "C" {

StrTreeCell* StrTreeStore(StrTree_p* root, char* key, IntOrP val1, IntOrP val2)
{
   if (!*root)
   {
      *root = new strtree;
   }
   // emplace leaves an existing entry and its values untouched, and the null result tells the
   // caller that the key was not taken over.
   auto inserted = (*root)->cells.emplace(key, StrTreeCell{key, val1, val2});
   return inserted.second ? &inserted.first->second : nullptr;
}

StrTreeCell* StrTreeFind(StrTree_p* root, const char* key)
{
   if (!*root)
   {
      return nullptr;
   }
   auto found = (*root)->cells.find(key);
   return found == (*root)->cells.end() ? nullptr : &found->second;
}

void StrTreeTraverse(StrTree_p root, void (*visit)(StrTreeCell*, void*), void* context)
{
   if (!root)
   {
      return;
   }
   for (auto& entry : root->cells)
   {
      visit(&entry.second, context);
   }
}

void StrTreeFree(StrTree_p root)
{
   if (!root)
   {
      return;
   }
   for (auto& entry : root->cells)
   {
      // Releases the texts handed over at the store; the map's own copies go with the delete.
      free(entry.second.key);
   }
   delete root;
}

NumTreeCell* NumTreeStore(NumTree_p* root, long key, IntOrP val1, IntOrP val2)
{
   if (!*root)
   {
      *root = new numtree;
   }
   auto inserted = (*root)->cells.emplace(key, NumTreeCell{key, val1, val2});
   return inserted.second ? &inserted.first->second : nullptr;
}

NumTreeCell* NumTreeFind(NumTree_p* root, long key)
{
   if (!*root)
   {
      return nullptr;
   }
   auto found = (*root)->cells.find(key);
   return found == (*root)->cells.end() ? nullptr : &found->second;
}

bool NumTreeDeleteEntry(NumTree_p* root, long key)
{
   // The container stays allocated when its last entry goes, unlike in PTreeDeleteEntry.
   return *root && (*root)->cells.erase(key) > 0;
}

// The visitor may change the values, but must not delete the cell it is given, as the loop still
// has to step on from it.
void NumTreeTraverse(NumTree_p root, void (*visit)(NumTreeCell*, void*), void* context)
{
   if (!root)
   {
      return;
   }
   for (auto& entry : root->cells)
   {
      visit(&entry.second, context);
   }
}

void NumTreeFree(NumTree_p root)
{
   delete root;
}

bool PTreeStore(PTree_p* root, void* key)
{
   if (!*root)
   {
      *root = new ptree;
   }
   return (*root)->keys.insert(key).second;
}

bool PTreeFind(PTree_p* root, void* key)
{
   return *root && (*root)->keys.count(key) > 0;
}

bool PTreeDeleteEntry(PTree_p* root, void* key)
{
   if (!*root || (*root)->keys.erase(key) == 0)
   {
      return false;
   }
   // Removing the last key also frees the container and resets the root, so a set emptied this way
   // needs no PTreeFree.
   if ((*root)->keys.empty())
   {
      delete *root;
      *root = nullptr;
   }
   return true;
}

void* PTreeAnyKey(PTree_p root)
{
   // Gives the lowest key in pointer order, which depends on where the objects were allocated.
   return root && !root->keys.empty() ? *root->keys.begin() : nullptr;
}

long PTreeNodes(PTree_p root)
{
   return root ? static_cast<long>(root->keys.size()) : 0;
}

void PTreeFree(PTree_p root)
{
   delete root;
}

bool QuadTreeStore(QuadTree_p* root, void* k1, long i1, void* k2, long i2, int val)
{
   if (!*root)
   {
      *root = new quadtree;
   }
   // Tuples compare in the order k1, i1, k2, i2, so swapping the two pairs makes a different key.
   return (*root)->cells.emplace(std::make_tuple(k1, i1, k2, i2), QuadTreeCell{val}).second;
}

QuadTreeCell* QuadTreeFind(QuadTree_p* root, void* k1, long i1, void* k2, long i2)
{
   if (!*root)
   {
      return nullptr;
   }
   auto found = (*root)->cells.find(std::make_tuple(k1, i1, k2, i2));
   return found == (*root)->cells.end() ? nullptr : &found->second;
}

void QuadTreeFree(QuadTree_p root)
{
   delete root;
}

int DoubleKeyCmp(void* p1, long i1, void* p2, long i2)
{
   // std::less orders all pointers consistently, which plain < does not promise for unrelated
   // objects.
   std::less<void*> before;
   if (before(p1, p2))
   {
      return -1;
   }
   if (before(p2, p1))
   {
      return 1;
   }
   // Comparing instead of subtracting avoids overflow; with equal pointers, 3 against 7 gives -1.
   return i1 < i2 ? -1 : (i1 > i2 ? 1 : 0);
}

} // extern "C"

/*
 * Keeps one entry for both directions of a term comparison. Insert and find bring the two term and
 * mode pairs into the same order and mirror the result code whenever that swaps them, so a result
 * stored for a against b also answers b against a.
 */
#include "ixo/ordercache.h"

namespace {

// Puts the key in cache order; true when the pairs were swapped.
bool order_key(Term_p* t1, int* d1, Term_p* t2, int* d2)
{
   if (DoubleKeyCmp(*t1, *d1, *t2, *d2) >= 1)
   {
      return false;
   }
   Term_p t = *t1;
   *t1 = *t2;
   *t2 = t;
   int d = *d1;
   *d1 = *d2;
   *d2 = d;
   return true;
}

} // namespace

extern "C" {

int CmpCacheMirror(int result)
{
   switch (result)
   {
   case to_greater: return to_lesser;
   case to_lesser: return to_greater;
   case to_notleeq: return to_notgteq;
   case to_notgteq: return to_notleeq;
   default: return result;
   }
}

void CmpCacheInsert(CmpCache_p* cache, Term_p t1, int d1, Term_p t2, int d2, int result)
{
   // Pairs with a variable are not stored, and CmpCacheFind answers to_unknown for them.
   if (TermIsVar(t1) || TermIsVar(t2))
   {
      return;
   }
   if (order_key(&t1, &d1, &t2, &d2))
   {
      result = CmpCacheMirror(result);
   }
   QuadTreeCell* entry = QuadTreeFind(cache, t1, d1, t2, d2);
   if (!entry)
   {
      QuadTreeStore(cache, t1, d1, t2, d2, result);
      return;
   }
   // Two half results meet: neither "less or equal" nor "greater or equal" leaves only
   // to_uncomparable. Otherwise a half result gives way to the new one, and settled codes stay.
   if ((entry->val == to_notleeq && result == to_notgteq) || (entry->val == to_notgteq && result == to_notleeq))
   {
      entry->val = to_uncomparable;
   }
   else if (entry->val == to_notleeq || entry->val == to_notgteq)
   {
      entry->val = result;
   }
}

int CmpCacheFind(CmpCache_p* cache, Term_p t1, int d1, Term_p t2, int d2)
{
   if (TermIsVar(t1) || TermIsVar(t2))
   {
      return to_unknown;
   }
   bool swapped = order_key(&t1, &d1, &t2, &d2);
   QuadTreeCell* entry = QuadTreeFind(cache, t1, d1, t2, d2);
   if (!entry)
   {
      return to_unknown;
   }
   return swapped ? CmpCacheMirror(entry->val) : entry->val;
}

} // extern "C"

/*
 * Keeps each list a closed ring around its anchor, so that inserting and unlinking need no special
 * case for an empty list. Storing allocates a cell and appends it; deleting unlinks the cell and
 * frees it.
 */
#include "ixo/dlinklist.h"

extern "C" {

PList_p PListAlloc(void)
{
   PList_p anchor = PListCellAlloc();
   anchor->key.p_val = nullptr;
   anchor->succ = anchor->pred = anchor;
   return anchor;
}

void PListFree(PList_p anchor)
{
   while (!PListEmpty(anchor))
   {
      PListDelete(anchor->succ);
   }
   PListCellFree(anchor);
}

// Appends at the end, just before the anchor. anchor->pred must be overwritten last, because the
// old last cell is reached through it.
void PListInsert(PList_p anchor, PList_p cell)
{
   cell->pred = anchor->pred;
   cell->succ = anchor;
   anchor->pred->succ = cell;
   anchor->pred = cell;
}

void PListStore(PList_p anchor, IntOrP value)
{
   PList_p cell = PListCellAlloc();
   cell->key = value;
   PListInsert(anchor, cell);
}

void PListStoreInt(PList_p anchor, long value)
{
   IntOrP v;
   v.i_val = value;
   PListStore(anchor, v);
}

void PListStoreP(PList_p anchor, void* value)
{
   IntOrP v;
   v.p_val = value;
   PListStore(anchor, v);
}

PList_p PListExtract(PList_p cell)
{
   cell->pred->succ = cell->succ;
   cell->succ->pred = cell->pred;
   cell->succ = cell->pred = nullptr;
   return cell;
}

void PListDelete(PList_p cell)
{
   PListCellFree(PListExtract(cell));
}

} // extern "C"

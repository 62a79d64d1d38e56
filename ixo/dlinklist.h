/* Circular doubly linked lists with an anchor cell: an empty list's anchor
 * links to itself; values follow the anchor, first to last along succ. */
#ifndef IXO_DLINKLIST_H
#define IXO_DLINKLIST_H

#include "ixo/rest/containers.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct plistcell
{
   IntOrP key;
   struct plistcell* succ;
   struct plistcell* pred;
} PListCell, *PList_p;

PList_p PListAlloc(void);
void PListFree(PList_p anchor);
void PListInsert(PList_p anchor, PList_p cell);
void PListStore(PList_p anchor, IntOrP value);
void PListStoreInt(PList_p anchor, long value);
void PListStoreP(PList_p anchor, void* value);
PList_p PListExtract(PList_p cell);
void PListDelete(PList_p cell);

#define PListEmpty(anchor) ((anchor)->succ == (anchor))
#define PListCellAlloc() ((PList_p)SizeMalloc(sizeof(PListCell)))
#define PListCellFree(cell) SizeFree((cell), sizeof(PListCell))

#ifdef __cplusplus
}
#endif

#endif

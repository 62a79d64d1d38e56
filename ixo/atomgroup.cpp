/*
 * Thin layer over the circular lists: a set is its anchor cell, and inserting appends without
 * looking for an equal code.
 */
#include "ixo/atomgroup.h"

extern "C" {

AtomSet_p AtomSetAlloc(void)
{
   AtomSet_p set = PListAlloc();
   set->key.i_val = 0;
   return set;
}

void AtomSetFree(AtomSet_p set)
{
   PListFree(set);
}

void AtomSetInsert(AtomSet_p set, PAtomCode atom)
{
   PListStoreInt(set, atom);
}

PAtomCode AtomSetExtract(PList_p cell)
{
   PAtomCode atom = cell->key.i_val;
   PListDelete(cell);
   return atom;
}

} // extern "C"

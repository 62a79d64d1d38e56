/* Atom sets: circular lists of atom codes with an anchor of value 0. */
#ifndef IXO_ATOMGROUP_H
#define IXO_ATOMGROUP_H

#include "ixo/atomnames.h"
#include "ixo/dlinklist.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef PList_p AtomSet_p;

AtomSet_p AtomSetAlloc(void);
void AtomSetFree(AtomSet_p set);
void AtomSetInsert(AtomSet_p set, PAtomCode atom);
PAtomCode AtomSetExtract(PList_p cell);

#ifdef __cplusplus
}
#endif

#endif

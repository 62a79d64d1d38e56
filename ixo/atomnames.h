/* Propositional signature: atom names with codes from 1 (code 0 is never
 * an atom). */
#ifndef IXO_ATOMNAMES_H
#define IXO_ATOMNAMES_H

#include <stdio.h>

#include "ixo/rest/containers.h"
#include "ixo/rest/trees.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef long PAtomCode;

typedef struct propsigcell
{
   PStack_p enc_to_name; /* entry 0 is NULL */
   StrTree_p name_to_enc; /* name -> code (val1) */
} PropSigCell, *PropSig_p;

PropSig_p PropSigAlloc(void);
void PropSigFree(PropSig_p sig);
PAtomCode PropSigInsertAtom(PropSig_p sig, const char* name);
PAtomCode PropSigGetAtomEnc(PropSig_p sig, const char* name);
const char* PropSigGetAtomName(PropSig_p sig, PAtomCode atom);
#define PropSigAtomNumber(sig) (PStackGetSP((sig)->enc_to_name) - 1)
void PropSigPrint(FILE* out, PropSig_p sig);

#ifdef __cplusplus
}
#endif

#endif

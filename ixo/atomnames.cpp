/*
 * Maps atom names to consecutive integer codes and back. A stack gives the name for a code and a
 * string tree gives the code for a name. Both point to one copied string per atom, so
 * PropSigInsertAtom must extend them together.
 */
#include "ixo/atomnames.h"

#include "ixo/rest/memory.h"

extern "C" {

PropSig_p PropSigAlloc(void)
{
   PropSig_p sig = static_cast<PropSig_p>(SizeMalloc(sizeof(PropSigCell)));
   sig->enc_to_name = PStackAllocWithSize(128);
   // Occupies index 0, so the first real atom gets code 1 and a result of 0 can mean an unknown
   // name.
   PStackPushP(sig->enc_to_name, nullptr);
   sig->name_to_enc = nullptr;
   return sig;
}

void PropSigFree(PropSig_p sig)
{
   StrTreeFree(sig->name_to_enc); // owns the names the stack points to
   PStackFree(sig->enc_to_name);
   SizeFree(sig, sizeof(PropSigCell));
}

PAtomCode PropSigInsertAtom(PropSig_p sig, const char* name)
{
   PAtomCode code = PropSigGetAtomEnc(sig, name);
   if (code)
   {
      return code;
   }
   char* copy = SecureStrdup(name);
   IntOrP enc, unused;
   // Read before the push, the stack pointer is the index the name will land on: 1 while only the
   // null entry is there.
   enc.i_val = PStackGetSP(sig->enc_to_name);
   unused.i_val = 0;
   PStackPushP(sig->enc_to_name, copy);
   StrTreeStore(&sig->name_to_enc, copy, enc, unused);
   return enc.i_val;
}

PAtomCode PropSigGetAtomEnc(PropSig_p sig, const char* name)
{
   StrTreeCell* cell = StrTreeFind(&sig->name_to_enc, name);
   return cell ? cell->val1.i_val : 0;
}

const char* PropSigGetAtomName(PropSig_p sig, PAtomCode atom)
{
   return static_cast<const char*>(PStackElementP(sig->enc_to_name, static_cast<PStackPointer>(atom)));
}

void PropSigPrint(FILE* out, PropSig_p sig)
{
   fprintf(out, "# Propositional signature:\n");
   fprintf(out, "# ------------------------\n");
   for (PStackPointer i = 1; i < PStackGetSP(sig->enc_to_name); i++)
   {
      fprintf(out, "# %6ld : %s\n", static_cast<long>(i), PropSigGetAtomName(sig, i));
   }
   fprintf(out, "\n");
}

} // extern "C"

/*
 * Supplies default search parameters, the shared storage behind both administrator types, and a
 * selection function that leaves no literal selected. WFCBAdmin and HCBAdmin are the same
 * structure, so their alloc and free functions only forward to one common pair.
 */
#include "ixo/rest/control.h"

#include <limits.h>

extern "C" {

long SelectNoLiteralsCalls = 0;

// Together the bounds admit every literal count, and a weight_sel_min of 0 switches the weight
// test off.
void HeuristicParmsInitialize(HeuristicParms_p parms)
{
   parms->selection_strategy = SelectNoLiterals;
   parms->pos_lit_sel_min = 0;
   parms->pos_lit_sel_max = LONG_MAX;
   parms->neg_lit_sel_min = 0;
   parms->neg_lit_sel_max = LONG_MAX;
   parms->all_lit_sel_min = 0;
   parms->all_lit_sel_max = LONG_MAX;
   parms->weight_sel_min = 0;
   parms->inherit_paramod_lit = 0;
   parms->inherit_goal_pm_lit = 0;
   parms->inherit_conj_pm_lit = 0;
}

static NamedAdminCell* named_admin_alloc(void)
{
   NamedAdminCell* admin = static_cast<NamedAdminCell*>(SizeMalloc(sizeof(NamedAdminCell)));
   admin->names = PStackAllocWithSize(16);
   admin->entries = PStackAllocWithSize(16);
   return admin;
}

static void named_admin_free(NamedAdminCell* admin)
{
   for (PStackPointer i = 0; i < PStackGetSP(admin->names); i++)
   {
      // Names must come from malloc, for example through SecureStrdup, as they are released with
      // free.
      free(PStackElementP(admin->names, i));
   }
   PStackFree(admin->names);
   PStackFree(admin->entries);
   SizeFree(admin, sizeof(NamedAdminCell));
}

WFCBAdmin_p WFCBAdminAlloc(void)
{
   return named_admin_alloc();
}

void WFCBAdminFree(WFCBAdmin_p admin)
{
   named_admin_free(admin);
}

HCBAdmin_p HCBAdminAlloc(void)
{
   return named_admin_alloc();
}

void HCBAdminFree(HCBAdmin_p admin)
{
   named_admin_free(admin);
}

void SelectNoLiterals(OCB_p, Clause_p clause)
{
   // Counted even for a clause without literals.
   SelectNoLiteralsCalls++;
   EqnListDelProp(clause->literals, EPIsSelected);
}

} // extern "C"

/*
 * Creates, clears and frees a comparison's scratch record, which a reset makes ready for reuse
 * without reallocating.
 */
#include "ixo/orderstate.h"

#include "ixo/rest/memory.h"

namespace {

void reset_fields(KBOLin_p state)
{
   state->wb = 0;
   state->max_var = 0;
   state->pos_bal = 0;
   state->neg_bal = 0;
   state->res = KBOLIN_INIT_RES;
}

} // namespace

extern "C" {

KBOLin_p KBOLinAlloc(void)
{
   KBOLin_p state = static_cast<KBOLin_p>(SizeMalloc(sizeof(KBOLinCell)));
   state->vb = PDArrayAlloc(KBOLIN_INIT_VARS, KBOLIN_GROW_VARS);
   reset_fields(state);
   return state;
}

void KBOLinReset(KBOLin_p state)
{
   // Must run before reset_fields, which zeroes max_var. Balances above max_var are not cleared.
   for (long i = 1; i <= state->max_var; i++)
   {
      PDArrayAssignInt(state->vb, i, 0);
   }
   reset_fields(state);
}

void KBOLinFree(KBOLin_p state)
{
   PDArrayFree(state->vb);
   SizeFree(state, sizeof(KBOLinCell));
}

} // extern "C"

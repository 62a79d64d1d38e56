/* Scratch state of the linear-time Knuth-Bendix comparison. */
#ifndef IXO_ORDERSTATE_H
#define IXO_ORDERSTATE_H

#include "ixo/rest/containers.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct kbolinstate
{
   int wb;           /* weight balance */
   PDArray_p vb;     /* variable balance by variable number */
   long max_var;     /* highest variable index in use */
   int pos_bal;
   int neg_bal;
   int res;
} KBOLinCell, *KBOLin_p;

#define KBOLIN_INIT_VARS 20
#define KBOLIN_GROW_VARS 50
#define KBOLIN_INIT_RES 2

KBOLin_p KBOLinAlloc(void);
void KBOLinReset(KBOLin_p state);
void KBOLinFree(KBOLin_p state);

#ifdef __cplusplus
}
#endif

#endif

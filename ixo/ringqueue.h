/* Out-of-line operations of the circular pointer queue (its store and
 * take are inline, in ixo/rest/containers.h). */
#ifndef IXO_RINGQUEUE_H
#define IXO_RINGQUEUE_H

#include "ixo/rest/containers.h"

#ifdef __cplusplus
extern "C" {
#endif

long PQueueCardinality(PQueue_p queue);
long PQueueTailIndex(PQueue_p queue);
/* The slot after index, or -1 when that slot is the head. */
long PQueueIncIndex(PQueue_p queue, long index);
IntOrP PQueueElement(PQueue_p queue, long index);
/* Doubles the capacity keeping the order from the tail (declared with the
 * queue as well). */
void PQueueGrow(PQueue_p queue);

#ifdef __cplusplus
}
#endif

#endif

#include "ixo/ringqueue.h"

#include <string.h>

extern "C" {

long PQueueCardinality(PQueue_p queue)
{
   return queue->head >= queue->tail ? queue->head - queue->tail : queue->head + queue->size - queue->tail;
}

long PQueueTailIndex(PQueue_p queue)
{
   return PQueueEmpty(queue) ? -1 : queue->tail;
}

long PQueueIncIndex(PQueue_p queue, long index)
{
   long next = (index + 1) % queue->size;
   return next == queue->head ? -1 : next;
}

IntOrP PQueueElement(PQueue_p queue, long index)
{
   return queue->queue[index];
}

void PQueueGrow(PQueue_p queue)
{
   long old_size = queue->size;
   long new_size = old_size * 2;
   IntOrP* slots = static_cast<IntOrP*>(SizeMalloc(new_size * sizeof(IntOrP)));
   // Slots below head keep their places; slots from head up move up by
   // the old size, and so does tail.
   memcpy(slots, queue->queue, queue->head * sizeof(IntOrP));
   memcpy(slots + queue->head + old_size, queue->queue + queue->head, (old_size - queue->head) * sizeof(IntOrP));
   SizeFree(queue->queue, old_size * sizeof(IntOrP));
   queue->queue = slots;
   queue->tail += old_size;
   queue->size = static_cast<int>(new_size);
}

} // extern "C"

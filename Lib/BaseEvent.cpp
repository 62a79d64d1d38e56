/*
 * Builds and takes apart the links between an event's handler list, its subscription records and
 * the counted handles. addHandler makes them in the order list cell, record, count. Later,
 * whichever of handler and record goes first clears the other's pointer to it, so either may
 * outlive the other. unsubscribe reaches the list through the address kept in the record, and only
 * while the record still has a handler.
 */
#include "Lib/BaseEvent.hpp"

namespace Lib {

BaseEvent::Subscription::Subscription(SubscriptionRecord* record)
    : _record(record), _count(static_cast<int*>(PoolAllocator::allocateSized(sizeof(int)))) {
  *_count = 1;
}

BaseEvent::Subscription::Subscription(const Subscription& other) : _record(other._record), _count(other._count) {
  if (_count) {
    ++*_count;
  }
}

BaseEvent::Subscription& BaseEvent::Subscription::operator=(const Subscription& other) {
  // Counted up before release, since on self-assignment with a count of 1 release would otherwise
  // free the record about to be copied.
  if (other._count) {
    ++*other._count;
  }
  release();
  _record = other._record;
  _count = other._count;
  return *this;
}

void BaseEvent::Subscription::release() {
  // An empty handle has no count and stops here before the decrement.
  if (!_count || --*_count > 0) {
    return;
  }
  if (_record->handler) {
    _record->handler->_record = nullptr;
  }
  delete _record;
  PoolAllocator::releaseSized(_count, sizeof(int));
  _record = nullptr;
  _count = nullptr;
}

void BaseEvent::Subscription::unsubscribe() {
  if (_record && _record->handler) {
    removeHandler(_record->list, _record->handler);
  }
}

BaseEvent::~BaseEvent() {
  while (_handlers) {
    HandlerStruct* handler = HandlerList::pop(_handlers);
    if (handler->_record) {
      handler->_record->handler = nullptr;
    }
    delete handler;
  }
}

BaseEvent::Subscription BaseEvent::addHandler(HandlerStruct* handler) {
  // Memory refused on the way takes back what was done, so that no handler
  // stays on the list that no handle could take off; the handler is freed.
  try {
    HandlerList::push(handler, _handlers);
  } catch (...) {
    delete handler;
    throw;
  }
  SubscriptionRecord* record = nullptr;
  try {
    record = new SubscriptionRecord(&_handlers, handler);
    handler->_record = record;
    return Subscription(record);
  } catch (...) {
    // The push put this handler at the head, so pop takes off exactly its cell; record is still
    // null if its own allocation failed.
    HandlerList::pop(_handlers);
    delete record;
    delete handler;
    throw;
  }
}

void BaseEvent::removeHandler(HandlerList** list, HandlerStruct* handler) {
  if (*list && (*list)->head() == handler) {
    HandlerList::pop(*list);
  } else {
    HandlerList* previous = *list;
    // Stops at the cell before the handler's, whose tail must be relinked.
    while (previous && previous->tail() && previous->tail()->head() != handler) {
      previous = previous->tail();
    }
    if (!previous || !previous->tail()) {
      return; // not on this list
    }
    HandlerList* cell = previous->tail();
    previous->setTail(cell->tail());
    delete cell;
  }
  if (handler->_record) {
    handler->_record->handler = nullptr;
  }
  delete handler;
}

} // namespace Lib

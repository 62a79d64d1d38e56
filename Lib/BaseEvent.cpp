#include "Lib/BaseEvent.hpp"

namespace Lib {

BaseEvent::Subscription::Subscription(SubscriptionRecord* record, int* count) : _record(record), _count(count) {
  *_count = 1;
}

BaseEvent::Subscription::Subscription(const Subscription& other) : _record(other._record), _count(other._count) {
  if (_count) {
    ++*_count;
  }
}

BaseEvent::Subscription& BaseEvent::Subscription::operator=(const Subscription& other) {
  if (other._count) {
    ++*other._count;
  }
  release();
  _record = other._record;
  _count = other._count;
  return *this;
}

void BaseEvent::Subscription::release() {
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
  // All that the subscription needs is taken before the handler joins the
  // list: memory refused on the way leaves the list as it was (no handler
  // on it that no handle could take off), and the handler is freed.
  int* count = nullptr;
  SubscriptionRecord* record = nullptr;
  try {
    count = static_cast<int*>(PoolAllocator::allocateSized(sizeof(int)));
    record = new SubscriptionRecord(&_handlers, handler);
    HandlerList::push(handler, _handlers);
  } catch (...) {
    delete record;
    if (count) {
      PoolAllocator::releaseSized(count, sizeof(int));
    }
    delete handler;
    throw;
  }
  handler->_record = record;
  return Subscription(record, count);
}

void BaseEvent::removeHandler(HandlerList** list, HandlerStruct* handler) {
  if (*list && (*list)->head() == handler) {
    HandlerList::pop(*list);
  } else {
    HandlerList* previous = *list;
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

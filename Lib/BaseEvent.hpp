#ifndef LIB_BASE_EVENT_HPP
#define LIB_BASE_EVENT_HPP

#include "Lib/List.hpp"
#include "Lib/PoolAllocator.hpp"

namespace Lib {

// The handler list of an event and the subscriptions to it; the typed
// events (SingleParamEvent) add firing.
//
// A subscription joins three pieces: the handler on the event's list, a
// record {event's list, handler}, and the reference-counted Subscription
// handles to the record. While both exist, the handler and the record point
// at each other. Unsubscribing (or removeHandler) takes the handler off the
// list, clears the record's handler pointer and deletes the handler. The
// last handle to go frees the record and clears the handler's link to it,
// but leaves the handler subscribed. Destroying the event deletes every
// handler left on the list and clears their records, so that surviving
// handles do nothing when they unsubscribe.
//
// Invariants: the list holds each handler once, newest subscription first;
// handler->_record == r implies r->handler == handler, and r->handler == h
// non-null implies h is on the list r->list points to.
class BaseEvent {
public:
  struct SubscriptionRecord;

  class HandlerStruct {
  public:
    USE_POOL_ALLOCATOR(HandlerStruct)

    HandlerStruct() : _record(nullptr) {}
    HandlerStruct(const HandlerStruct&) = delete;
    HandlerStruct& operator=(const HandlerStruct&) = delete;
    virtual ~HandlerStruct() {}

  private:
    friend class BaseEvent;
    SubscriptionRecord* _record;
  };

  using HandlerList = List<HandlerStruct*>;

  struct SubscriptionRecord {
    USE_POOL_ALLOCATOR(SubscriptionRecord)
    SubscriptionRecord(HandlerList** list, HandlerStruct* handler) : list(list), handler(handler) {}
    HandlerList** list;
    HandlerStruct* handler; // null once unsubscribed or the event is gone
  };

  // A reference-counted handle to a subscription record. A default-made
  // handle refers to nothing; so does one whose subscription ended, which
  // stays valid.
  class Subscription {
  public:
    Subscription() : _record(nullptr), _count(nullptr) {}
    Subscription(const Subscription& other);
    Subscription& operator=(const Subscription& other);
    ~Subscription() { release(); }

    // Removes and deletes the handler if it is still on its event's list;
    // otherwise does nothing.
    void unsubscribe();

    // True while the handler is on its event's list.
    bool isSubscribed() const { return _record && _record->handler; }

  private:
    friend class BaseEvent;
    explicit Subscription(SubscriptionRecord* record);
    void release();

    SubscriptionRecord* _record;
    int* _count;
  };

  BaseEvent() : _handlers(nullptr) {}
  BaseEvent(const BaseEvent&) = delete;
  BaseEvent& operator=(const BaseEvent&) = delete;
  ~BaseEvent();

  bool hasHandlers() const { return _handlers != nullptr; }

protected:
  // Puts the handler at the head of the list and returns the first handle
  // of its subscription. When memory is refused, the list is unchanged and
  // the handler deleted.
  Subscription addHandler(HandlerStruct* handler);

  // Takes the handler off the list, clears its record's handler pointer and
  // deletes it.
  static void removeHandler(HandlerList** list, HandlerStruct* handler);

  HandlerList* _handlers;
};

} // namespace Lib

#endif

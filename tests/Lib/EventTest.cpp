/*
 * Checks how an event keeps its handlers and what the subscription handles can do to them.
 * Subscribing puts a handler at the front of the event's list and returns a handle; fire walks the
 * list and the listeners write to a shared log, whose order the tests compare. Handles may be
 * copied, dropped, or kept longer than the event, and only an explicit unsubscribe or the event's
 * end detaches a handler.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Lib/BaseEvent.hpp"
#include "Lib/SingleParamEvent.hpp"

using namespace Lib;

namespace {

using Event = SingleParamEvent<int>;
using Log = std::vector<std::string>;

// Writes "name:value" to a shared log for each notification.
struct Listener {
  // The log is held by pointer, so it must outlive the listener; the listeners of a test share one
  // log, which is what makes their call order visible.
  Listener(const char* name, Log& log) : name(name), log(&log) {}
  void onEvent(int value) { log->push_back(name + ":" + std::to_string(value)); }

  std::string name;
  Log* log;
};

// Cancels its own subscription on the first notification.
struct OneShot {
  explicit OneShot(Log& log) : log(&log) {}
  void onEvent(int value) {
    log->push_back("once:" + std::to_string(value));
    // This runs inside fire, so the handler is taken off the list while the event is still walking
    // it.
    subscription.unsubscribe();
  }

  Log* log;
  // Has to be assigned before the first fire: unsubscribing through an empty handle does nothing,
  // and the handler would stay.
  BaseEvent::Subscription subscription;
};

} // namespace

TEST(EventTest, NewestSubscriptionIsCalledFirst) {
  Log log;
  Listener a("a", log), b("b", log), c("c", log);
  Event event;
  EXPECT_FALSE(event.hasHandlers());
  BaseEvent::Subscription sa = event.subscribe(&a, &Listener::onEvent);
  BaseEvent::Subscription sb = event.subscribe(&b, &Listener::onEvent);
  BaseEvent::Subscription sc = event.subscribe(&c, &Listener::onEvent);
  event.fire(1);
  EXPECT_EQ(log, (Log{"c:1", "b:1", "a:1"}));
}

TEST(EventTest, UnsubscribeRemovesOnlyThatHandlerAndIsIdempotent) {
  Log log;
  Listener a("a", log), b("b", log), c("c", log);
  Event event;
  BaseEvent::Subscription sa = event.subscribe(&a, &Listener::onEvent);
  BaseEvent::Subscription sb = event.subscribe(&b, &Listener::onEvent);
  BaseEvent::Subscription sc = event.subscribe(&c, &Listener::onEvent);
  BaseEvent::Subscription copy = sb;
  // The copy stands for the same subscription, so ending it through the copy ends it for sb too,
  // and the second call below has nothing left to do.
  copy.unsubscribe();
  EXPECT_FALSE(sb.isSubscribed());
  sb.unsubscribe();
  event.fire(2);
  EXPECT_EQ(log, (Log{"c:2", "a:2"}));

  // Head and tail of the list.
  log.clear();
  // c was subscribed last and is at the front, a was first and is at the back; b between them is
  // already gone.
  sc.unsubscribe();
  sa.unsubscribe();
  event.fire(3);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(event.hasHandlers());
}

TEST(EventTest, DroppingTheLastHandleKeepsTheHandler) {
  Log log;
  Listener a("a", log), b("b", log);
  Event event;
  {
    BaseEvent::Subscription dropped = event.subscribe(&a, &Listener::onEvent);
    BaseEvent::Subscription copy = dropped;
  }
  BaseEvent::Subscription overwritten = event.subscribe(&b, &Listener::onEvent);
  // Assigning an empty handle lets go of b's subscription without ending it, so b is still
  // notified below.
  overwritten = BaseEvent::Subscription();
  EXPECT_FALSE(overwritten.isSubscribed());
  overwritten.unsubscribe();
  event.fire(4);
  event.fire(5);
  EXPECT_EQ(log, (Log{"b:4", "a:4", "b:5", "a:5"}));
  // The event's destruction deletes the detached handlers.
}

TEST(EventTest, HandlesThatOutliveTheEventDoNothing) {
  Log log;
  Listener a("a", log), b("b", log);
  BaseEvent::Subscription survivor;
  {
    Event event;
    survivor = event.subscribe(&a, &Listener::onEvent);
    event.subscribe(&b, &Listener::onEvent); // handle dropped at once
    EXPECT_TRUE(survivor.isSubscribed());
  }
  // The event's end reaches the surviving handle, which therefore reports no subscription and does
  // not touch the destroyed event.
  EXPECT_FALSE(survivor.isSubscribed());
  survivor.unsubscribe();
  survivor.unsubscribe();
  EXPECT_TRUE(log.empty());
}

TEST(EventTest, HandlerMayUnsubscribeItselfWhileCalled) {
  Log log;
  Listener before("before", log), after("after", log);
  OneShot once(log);
  Event event;
  BaseEvent::Subscription s1 = event.subscribe(&before, &Listener::onEvent);
  // Subscribed between the two others, so that fire must still go on to an older handler after
  // this one has removed itself.
  once.subscription = event.subscribe(&once, &OneShot::onEvent);
  BaseEvent::Subscription s3 = event.subscribe(&after, &Listener::onEvent);
  event.fire(6);
  event.fire(7);
  EXPECT_EQ(log, (Log{"after:6", "once:6", "before:6", "after:7", "before:7"}));
  EXPECT_FALSE(once.subscription.isSubscribed());
}

TEST(EventTest, SeparateEventsKeepSeparateLists) {
  Log log;
  Listener a("a", log);
  Event added, removed;
  BaseEvent::Subscription sAdded = added.subscribe(&a, &Listener::onEvent);
  // The same object and method are subscribed to both events, so only the event itself can tell
  // the two subscriptions apart.
  BaseEvent::Subscription sRemoved = removed.subscribe(&a, &Listener::onEvent);
  sRemoved.unsubscribe();
  added.fire(8);
  removed.fire(9);
  EXPECT_EQ(log, Log{"a:8"});
  EXPECT_TRUE(sAdded.isSubscribed());
}

#ifndef LIB_SINGLE_PARAM_EVENT_HPP
#define LIB_SINGLE_PARAM_EVENT_HPP

#include "Lib/BaseEvent.hpp"

namespace Lib {

// An event whose handlers are member functions taking one parameter.
// Firing calls the handlers newest subscription first. A handler may
// unsubscribe itself while it is being called; removing other handlers of
// the same event from inside a handler is not supported.
template <typename T>
class SingleParamEvent : public BaseEvent {
public:
  class SpecificHandlerStruct : public HandlerStruct {
  public:
    virtual void handle(T parameter) = 0;
  };

  template <class Subscriber>
  class MethodSpecificHandlerStruct : public SpecificHandlerStruct {
  public:
    using Method = void (Subscriber::*)(T);

    MethodSpecificHandlerStruct(Subscriber* object, Method method) : _object(object), _method(method) {}

    // The call is the last thing done here, since the member function may
    // unsubscribe and so delete this handler.
    void handle(T parameter) override { (_object->*_method)(parameter); }

  private:
    Subscriber* _object;
    Method _method;
  };

  template <class Subscriber>
  Subscription subscribe(Subscriber* object, void (Subscriber::*method)(T)) {
    return addHandler(new MethodSpecificHandlerStruct<Subscriber>(object, method));
  }

  void fire(T parameter) {
    HandlerList* cell = _handlers;
    while (cell) {
      // Read on before the call, which may take this cell off the list.
      HandlerList* next = cell->tail();
      static_cast<SpecificHandlerStruct*>(cell->head())->handle(parameter);
      cell = next;
    }
  }
};

} // namespace Lib

#endif

#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include <tarnel/engine/core/Event.h>
#include <tarnel/engine/reflect/EventTraits.h>

namespace tarnel {

// The event of a UI control (a button's click, a toggle's new value). Listeners run in the
// order they were added, on the main thread, inside the pointer call that caused them.
// RemoveAllListeners drops every listener, so a screen can rewire a control completely;
// changes made while the event is being raised apply from the next Invoke.
template <typename... Args>
class UiEvent {
 public:
  using Token = typename Event<Args...>::Token;

  Token AddListener(std::function<void(Args...)> listener) {
    return m_event.Add(std::move(listener));
  }
  void RemoveListener(Token token) { m_event.Remove(token); }
  void RemoveAllListeners() { m_event.Clear(); }
  bool empty() const { return m_event.empty(); }
  void Invoke(Args... args) const { m_event.Invoke(args...); }

 private:
  Event<Args...> m_event;
};

}  // namespace tarnel

// Scene data and machines bind operations to a UiEvent field (no argument or one).
template <>
struct tarnel::reflect::EventTraits<tarnel::UiEvent<>> {
  using Argument = void;
  template <typename Listener>
  static void Listen(UiEvent<>& event, Listener listener) {
    event.AddListener(std::move(listener));
  }
};
template <typename A>
struct tarnel::reflect::EventTraits<tarnel::UiEvent<A>> {
  using Argument = std::remove_cvref_t<A>;
  template <typename Listener>
  static void Listen(UiEvent<A>& event, Listener listener) {
    event.AddListener(std::move(listener));
  }
};

#pragma once

#include <type_traits>

namespace tarnel::reflect {

// A member type that scene data and machines bind operations to (a control's click, a
// toggle's new value) is made known to the reflection by the header that defines it, with a
// specialisation next to the type, so that every member of that type sees it:
//
//   template <typename... A>
//   struct EventTraits<MyEvent<A...>> {
//     using Argument = ...;  // the one argument passed to listeners, or void
//     template <typename Listener>  // Listener(A...) forwards the call to scene data
//     static void Listen(MyEvent<A...>& event, Listener listener);
//   };
template <typename T>
struct EventTraits;

template <typename T>
concept EventType = requires {
  typename EventTraits<T>::Argument;
};

}  // namespace tarnel::reflect

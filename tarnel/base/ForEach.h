#pragma once

// TARNEL_FOR_EACH(macro, Type, a, b, ...) expands to `macro(Type, a), macro(Type, b), ...`
// (up to 64 items): the list that the registration macros of the reflection and of the JSON
// mapping take once, next to a type's definition.
//
// A preprocessor loop: each rescan level multiplies the items it can unroll by four.
#define TARNEL_FOR_EACH_PARENS ()
#define TARNEL_FOR_EACH_EXPAND(...) \
  TARNEL_FOR_EACH_EXPAND3(          \
      TARNEL_FOR_EACH_EXPAND3(TARNEL_FOR_EACH_EXPAND3(TARNEL_FOR_EACH_EXPAND3(__VA_ARGS__))))
#define TARNEL_FOR_EACH_EXPAND3(...) \
  TARNEL_FOR_EACH_EXPAND2(           \
      TARNEL_FOR_EACH_EXPAND2(TARNEL_FOR_EACH_EXPAND2(TARNEL_FOR_EACH_EXPAND2(__VA_ARGS__))))
#define TARNEL_FOR_EACH_EXPAND2(...) \
  TARNEL_FOR_EACH_EXPAND1(           \
      TARNEL_FOR_EACH_EXPAND1(TARNEL_FOR_EACH_EXPAND1(TARNEL_FOR_EACH_EXPAND1(__VA_ARGS__))))
#define TARNEL_FOR_EACH_EXPAND1(...) __VA_ARGS__
#define TARNEL_FOR_EACH(macro, Type, ...) \
  __VA_OPT__(TARNEL_FOR_EACH_EXPAND(TARNEL_FOR_EACH_STEP(macro, Type, __VA_ARGS__)))
#define TARNEL_FOR_EACH_STEP(macro, Type, first, ...) \
  macro(Type, first)                                  \
      __VA_OPT__(, TARNEL_FOR_EACH_AGAIN TARNEL_FOR_EACH_PARENS(macro, Type, __VA_ARGS__))
#define TARNEL_FOR_EACH_AGAIN() TARNEL_FOR_EACH_STEP

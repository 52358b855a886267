#pragma once

// The one way the engine, the platform layer and the server report a failure that a caller is
// expected to handle: a function returns Result<T>, which holds either its value or an Error
// saying what went wrong. It is shaped like C++23 std::expected (has_value, value, error,
// value_or, operator bool and *), so that it can be swapped for it once the compilers we
// build with all have it. Exceptions stay for the low-level byte readers and the command
// line's edge.
//
//   Result<Config> ReadConfig(const std::filesystem::path& path) {
//     TARNEL_TRY(std::string text, ReadWholeFile(path));
//     if (text.empty()) return Fail("empty configuration file " + path.string());
//     return ParseConfig(text);
//   }

#include <cassert>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

namespace tarnel {

// What went wrong, in words fit for a log line. `code` is for callers that answer a peer with
// a number (a status, an exit code); 0 when the failure has none.
struct Error {
  std::string message;
  int code = 0;

  Error() = default;
  Error(std::string message, int code = 0) : message(std::move(message)), code(code) {}
  Error(const char* message, int code = 0) : message(message), code(code) {}

  // The same failure with `context` in front: "reading settings.db: disk full".
  Error In(std::string_view context) && {
    message.insert(0, std::string(context) + ": ");
    return std::move(*this);
  }
};

// The error side of a result under construction: `return Failure(error);`.
template <typename E = Error>
class Failure {
 public:
  explicit Failure(E error) : m_error(std::move(error)) {}
  E& error() & { return m_error; }
  E&& error() && { return std::move(m_error); }

 private:
  E m_error;
};

// `return Fail("what went wrong");`, `return Fail("busy", 503);`
inline Failure<Error> Fail(Error error) {
  return Failure<Error>(std::move(error));
}
inline Failure<Error> Fail(std::string message, int code) {
  return Failure<Error>(Error(std::move(message), code));
}

template <typename T, typename E = Error>
class [[nodiscard]] Result {
 public:
  using value_type = T;
  using error_type = E;

  Result() requires std::is_default_constructible_v<T> : m_state(std::in_place_index<0>) {}
  template <typename U = T>
  requires std::is_constructible_v<T, U&&> &&(!std::is_same_v<std::remove_cvref_t<U>, Result>)&&(
      !std::is_same_v<std::remove_cvref_t<U>, Failure<E>>)Result(U&& value)
      : m_state(std::in_place_index<0>, std::forward<U>(value)) {}
  template <typename G>
  Result(Failure<G> failure) : m_state(std::in_place_index<1>, std::move(failure).error()) {}

  bool has_value() const { return m_state.index() == 0; }
  explicit operator bool() const { return has_value(); }

  T& value() & { return Get(); }
  const T& value() const& { return Get(); }
  T&& value() && { return std::move(Get()); }
  T& operator*() & { return Get(); }
  const T& operator*() const& { return Get(); }
  T&& operator*() && { return std::move(Get()); }
  T* operator->() { return &Get(); }
  const T* operator->() const { return &Get(); }

  template <typename U>
  T value_or(U&& fallback) const& {
    return has_value() ? Get() : static_cast<T>(std::forward<U>(fallback));
  }
  template <typename U>
  T value_or(U&& fallback) && {
    return has_value() ? std::move(Get()) : static_cast<T>(std::forward<U>(fallback));
  }

  E& error() & { return GetError(); }
  const E& error() const& { return GetError(); }
  E&& error() && { return std::move(GetError()); }

 private:
  T& Get() {
    assert(has_value() && "value() of a failed Result");
    return std::get<0>(m_state);
  }
  const T& Get() const {
    assert(has_value() && "value() of a failed Result");
    return std::get<0>(m_state);
  }
  E& GetError() {
    assert(!has_value() && "error() of a successful Result");
    return std::get<1>(m_state);
  }
  const E& GetError() const {
    assert(!has_value() && "error() of a successful Result");
    return std::get<1>(m_state);
  }

  std::variant<T, E> m_state;
};

// A result with no value: success, or an error.
template <typename E>
class [[nodiscard]] Result<void, E> {
 public:
  using value_type = void;
  using error_type = E;

  Result() = default;
  template <typename G>
  Result(Failure<G> failure) : m_error(std::move(failure).error()), m_failed(true) {}

  bool has_value() const { return !m_failed; }
  explicit operator bool() const { return has_value(); }
  void value() const { assert(has_value() && "value() of a failed Result"); }

  E& error() & { return m_error; }
  const E& error() const& { return m_error; }
  E&& error() && { return std::move(m_error); }

 private:
  E m_error{};
  bool m_failed = false;
};

// Success of a Result<void>: `return Ok();`.
inline Result<void> Ok() {
  return {};
}

}  // namespace tarnel

#define TARNEL_RESULT_CONCAT_INNER(a, b) a##b
#define TARNEL_RESULT_CONCAT(a, b) TARNEL_RESULT_CONCAT_INNER(a, b)

// TARNEL_TRY(declaration, expression): evaluates a Result; on failure returns its error from
// the enclosing function (which must return a Result), else declares `declaration` with its
// value.   TARNEL_TRY(auto rows, store.Read(query));
#define TARNEL_TRY(declaration, expression)                                                   \
  auto TARNEL_RESULT_CONCAT(tarnel_try_, __LINE__) = (expression);                            \
  if (!TARNEL_RESULT_CONCAT(tarnel_try_, __LINE__))                                           \
    return ::tarnel::Failure(std::move(TARNEL_RESULT_CONCAT(tarnel_try_, __LINE__)).error()); \
  declaration = std::move(TARNEL_RESULT_CONCAT(tarnel_try_, __LINE__)).value()

// TARNEL_TRY_VOID(expression): the same for a Result<void>, or to drop a value.
#define TARNEL_TRY_VOID(expression)                                                         \
  do {                                                                                      \
    auto tarnel_try_result = (expression);                                                  \
    if (!tarnel_try_result) return ::tarnel::Failure(std::move(tarnel_try_result).error()); \
  } while (false)

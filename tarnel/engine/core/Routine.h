#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <utility>

namespace tarnel {

// A routine: a C++20 coroutine that the engine resumes once per frame or after a wait.
//
//   Routine Blink(SceneObject* go) {
//     for (;;) { go->SetActive(!go->ownActive()); co_await WaitSeconds(0.5f); }
//   }
//   StartRoutine(Blink(sceneObject()), "blink");
//
// Contract:
// - A routine starts suspended; Component::StartRoutine runs it at once up to its first wait.
// - Routines are resumed in the routine phase of the frame, after every component's OnFrame,
//   in the order in which they were started; end-of-frame waits resume after drawing.
// - The owner component stops it (one, by name, or all), and the engine stops it when the
//   owner's object is deactivated or destroyed. Stopping destroys the coroutine frame and so runs
//   the destructors of its locals: a web request held by the routine is cancelled then.
// - A routine may `co_await` another Routine; the inner one runs to completion as part of the
//   outer one and stops with it.
// - An exception that escapes a routine is logged and ends that routine; the game goes on.
class [[nodiscard]] Routine {
 public:
  enum class WaitKind : uint8_t { None, NextFrame, GameTime, RealTime, EndOfFrame, Until };

  struct promise_type {
    WaitKind wait = WaitKind::None;
    double deadline = 0;
    uint64_t suspendFrame = 0;
    std::function<bool()> until;
    std::coroutine_handle<promise_type> child;   // the routine this one awaits, if any
    std::coroutine_handle<promise_type> parent;  // the routine awaiting this one, if any
    std::exception_ptr exception;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    auto final_suspend() noexcept {
      struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
          if (auto parent = h.promise().parent) return parent;
          return std::noop_coroutine();
        }
        void await_resume() noexcept {}
      };
      return FinalAwaiter{};
    }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle handle) : m_handle(handle) {}
  Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      m_handle = std::exchange(other.m_handle, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(m_handle); }
  bool Done() const { return !m_handle || m_handle.done(); }
  Handle handle() const { return m_handle; }

  // Awaiting a routine runs it inside the awaiting one.
  struct Awaiter;
  friend Awaiter operator co_await(Routine&& routine) noexcept;

 private:
  void Reset() {
    if (m_handle) m_handle.destroy();
    m_handle = {};
  }
  Handle m_handle;
};

struct Routine::Awaiter {
  Routine routine;
  bool await_ready() const noexcept { return routine.Done(); }
  std::coroutine_handle<> await_suspend(Handle outer) noexcept {
    outer.promise().child = routine.m_handle;
    routine.m_handle.promise().parent = outer;
    return routine.m_handle;
  }
  void await_resume() {
    if (routine.m_handle) {
      auto& promise = routine.m_handle.promise();
      if (promise.parent) promise.parent.promise().child = {};
      if (promise.exception) std::rethrow_exception(promise.exception);
    }
  }
};

inline Routine::Awaiter operator co_await(Routine&& routine) noexcept {
  return Routine::Awaiter{std::move(routine)};
}

// Handle of a started routine, for StopRoutine. Zero is "none".
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

namespace detail {
// Records the wait in the suspending routine's promise; the scheduler checks it each frame.
struct WaitAwaiter {
  explicit WaitAwaiter(Routine::WaitKind k, double a = 0, std::function<bool()> u = {})
      : kind(k), amount(a), until(std::move(u)) {}
  Routine::WaitKind kind;
  double amount;
  std::function<bool()> until;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes in the routine phase of the next frame.
inline detail::WaitAwaiter NextFrame() {
  return detail::WaitAwaiter(Routine::WaitKind::NextFrame);
}
// Resumes in the first routine phase, from the next frame on, at which game time has advanced
// by `seconds`. Game time stops while the time scale is 0.
inline detail::WaitAwaiter WaitSeconds(float seconds) {
  return detail::WaitAwaiter(Routine::WaitKind::GameTime, seconds);
}
// As WaitSeconds, on the real (unscaled) clock.
inline detail::WaitAwaiter WaitRealSeconds(float seconds) {
  return detail::WaitAwaiter(Routine::WaitKind::RealTime, seconds);
}
// Resumes after the frame has been drawn (the same frame when awaited before that point).
inline detail::WaitAwaiter WaitFrameEnd() {
  return detail::WaitAwaiter(Routine::WaitKind::EndOfFrame);
}
// Resumes in the first routine phase, from the next frame on, in which `condition` holds.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
  return detail::WaitAwaiter(Routine::WaitKind::Until, 0, std::move(condition));
}

}  // namespace tarnel

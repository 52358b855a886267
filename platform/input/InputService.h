#pragma once

#include <set>

#include "platform/input/KeyCode.h"

namespace tarnel {

class Engine;

// The keyboard as the game sees it, one frame at a time. The host feeds it (the window host
// from SDL2 key events, tests directly); what it is fed between two frames becomes visible in
// the next frame step and stays so for that whole frame:
// - GetKeyDown: the key went down since the previous frame began, true in this frame only;
// - GetKeyUp: the key went up since then;
// - GetKey: the key is held.
// A key-down for a key already held is an auto-repeat and ignored, so holding a key gives one
// key-down; a key-up for a key not held is ignored. Main thread only.
class InputService {
 public:
  explicit InputService(Engine& engine);
  InputService(const InputService&) = delete;
  InputService& operator=(const InputService&) = delete;

  void InjectKeyDown(KeyCode key);
  void InjectKeyUp(KeyCode key);
  // Forgets every held key (a window losing focus).
  void ReleaseAll();

  bool GetKeyDown(KeyCode key) const { return m_down.contains(key); }
  bool GetKeyUp(KeyCode key) const { return m_up.contains(key); }
  bool GetKey(KeyCode key) const { return m_held.contains(key); }

 private:
  void BeginFrame();

  std::set<KeyCode> m_held;
  std::set<KeyCode> m_pendingDown, m_pendingUp;
  std::set<KeyCode> m_down, m_up;
};

// The current engine's keyboard, in the form the game's components query it.
struct Input {
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool GetKey(KeyCode key);
};

}  // namespace tarnel

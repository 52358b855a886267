#pragma once

#include <set>
#include <string>
#include <string_view>

#include <tarnel/platform/input/KeyCode.h>

namespace tarnel {

class Engine;

// The keyboard as the game sees it, one frame at a time. The host feeds it (the window host
// from SDL2 key events, tests directly); what it is fed between two frames becomes visible in
// the next frame step and stays so for that whole frame:
// - GetKeyDown: the key went down since the previous frame began, true in this frame only;
// - GetKeyUp: the key went up since then;
// - GetKey: the key is held.
// A key-down for a key already held is an auto-repeat and ignored, so holding a key gives one
// key-down; a key-up for a key not held is ignored.
// Typed text comes apart from the keys, as the device's keyboard layout made it (a shifted key,
// an accent, a letter of another alphabet): TypedText holds what was typed since the previous
// frame began, for this frame only. Main thread only.
class InputService {
 public:
  explicit InputService(Engine& engine);
  InputService(const InputService&) = delete;
  InputService& operator=(const InputService&) = delete;

  void InjectKeyDown(KeyCode key);
  void InjectKeyUp(KeyCode key);
  void InjectText(std::u16string_view text) { m_pendingText += text; }
  // Forgets every held key (a window losing focus).
  void ReleaseAll();

  // How far the device leans sideways, -1 (left) to 1 (right): a host with a motion sensor
  // feeds it; elsewhere it stays 0.
  void SetTilt(float tilt) { m_tilt = tilt; }
  float tilt() const { return m_tilt; }
  // A lean held on the touch screen (a finger on one half of it), -1 to 1; 0 when none.
  void SetTouchLean(float lean) { m_touchLean = lean; }
  float touchLean() const { return m_touchLean; }

  bool GetKeyDown(KeyCode key) const { return m_down.contains(key); }
  bool GetKeyUp(KeyCode key) const { return m_up.contains(key); }
  bool GetKey(KeyCode key) const { return m_held.contains(key); }
  std::u16string_view TypedText() const { return m_text; }

 private:
  void BeginFrame();

  std::set<KeyCode> m_held;
  std::set<KeyCode> m_pendingDown, m_pendingUp;
  std::set<KeyCode> m_down, m_up;
  std::u16string m_pendingText, m_text;
  float m_tilt = 0;
  float m_touchLean = 0;
};

// The current engine's keyboard, in the form the game's components query it.
struct Input {
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool GetKey(KeyCode key);
  static std::u16string_view TypedText();
};

}  // namespace tarnel

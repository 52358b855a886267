#pragma once

#include <cstdint>

#include <tarnel/platform/fsm/Action.h>
#include <tarnel/platform/fsm/Param.h>
#include <tarnel/platform/input/KeyCode.h>

namespace tarnel::fsm {

enum class KeyWatch {
  Down,  // the key went down in this frame
  Up,    // the key went up in this frame
  Held,  // the key is held
};

// Watches a key every frame (it never finishes): stores whether it `watch`es into `store`
// and sends `event` in each frame where it does. A press (Down) or a release (Up) is seen
// once: a state entered in the same frame because of it does not see it again.
class WatchKey : public Action {
 public:
  WatchKey() { Reset(); }
  WatchKey(KeyCode k, EventRef e) : WatchKey() {
    key = k;
    event = std::move(e);
  }

  KeyCode key;
  KeyWatch watch;
  EventRef event;
  VarRef<bool> store;

  void Reset() override;
  void Bind(Binder& b) override;
  void OnEnter() override { Check(); }
  void OnUpdate() override { Check(); }

 private:
  void Check();
  uint64_t m_seenFrame = UINT64_MAX;
};

}  // namespace tarnel::fsm

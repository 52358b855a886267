#include <tarnel/platform/fsm/actions/WatchKey.h>

#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/platform/fsm/Binder.h>
#include <tarnel/platform/fsm/StateMachine.h>
#include <tarnel/platform/input/InputService.h>

namespace tarnel::fsm {

TARNEL_ENUM(KeyWatch, Down, Up, Held);
TARNEL_CLASS(WatchKey, Action);
TARNEL_DESCRIBE(
    WatchKey,
    "Watches a key every frame: stores whether it is down, up or held and sends an event.");
TARNEL_FIELDS(WatchKey, key, watch, event, store);

void WatchKey::Reset() {
  key = KeyCode::None;
  watch = KeyWatch::Down;
  event = {};
  store = {};
}

void WatchKey::Bind(Binder& b) {
  b.Bind(event);
  b.Bind(store, "store");
  if (key == KeyCode::None) b.Error("key", "no key is named");
}

void WatchKey::Check() {
  const InputService& input = engine().Service<InputService>();
  bool seen = false;
  switch (watch) {
    case KeyWatch::Down:
      seen = input.GetKeyDown(key);
      break;
    case KeyWatch::Up:
      seen = input.GetKeyUp(key);
      break;
    case KeyWatch::Held:
      seen = input.GetKey(key);
      break;
  }
  if (seen && watch != KeyWatch::Held) {
    // An edge is seen once: not again by this action in the same frame (entered and updated
    // in one frame), nor by a state entered in this frame because of it.
    const uint64_t frame = engine().time().frameCount;
    const int edge = static_cast<int>(key) * 2 + (watch == KeyWatch::Up ? 1 : 0);
    seen = frame != m_seenFrame && machine().ClaimEdge(edge);
    if (seen) m_seenFrame = frame;
  }
  store.Set(seen);
  if (seen) SendEvent(event);
}

}  // namespace tarnel::fsm

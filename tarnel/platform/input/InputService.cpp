/*
 * Turns key and text events that arrive at any moment into per-frame sets. The Inject calls fill
 * pending buffers, and BeginFrame, hooked to the start of each engine frame, puts them in place of
 * what the previous frame showed. The static Input functions forward to the current engine's
 * service.
 */
#include <tarnel/platform/input/InputService.h>

#include <tarnel/engine/core/Engine.h>

namespace tarnel {

InputService::InputService(Engine& engine) {
  engine.AddFrameHook(FramePhase::BeginFrame, [this] { BeginFrame(); });
}

void InputService::InjectKeyDown(KeyCode key) {
  if (key == KeyCode::None || !m_held.insert(key).second) return;
  m_pendingDown.insert(key);
}

// The held set changes at once, so a key tapped between two frames shows as both down and up in
// the next frame, yet not as held.
void InputService::InjectKeyUp(KeyCode key) {
  if (m_held.erase(key) == 0) return;
  m_pendingUp.insert(key);
}

void InputService::ReleaseAll() {
  for (KeyCode key : m_held) m_pendingUp.insert(key);
  m_held.clear();
}

void InputService::BeginFrame() {
  m_down = std::move(m_pendingDown);
  m_up = std::move(m_pendingUp);
  m_pendingDown.clear();
  m_pendingUp.clear();
  m_text = std::move(m_pendingText);
  m_pendingText.clear();
}

bool Input::GetKeyDown(KeyCode key) {
  return Engine::Current().Service<InputService>().GetKeyDown(key);
}

bool Input::GetKeyUp(KeyCode key) {
  return Engine::Current().Service<InputService>().GetKeyUp(key);
}

bool Input::GetKey(KeyCode key) {
  return Engine::Current().Service<InputService>().GetKey(key);
}

std::u16string_view Input::TypedText() {
  return Engine::Current().Service<InputService>().TypedText();
}

}  // namespace tarnel

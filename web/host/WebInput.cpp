/*
 * Turns browser mouse, wheel, touch and keyboard events into calls on the engine's UI and input
 * services. The constructor registers free callbacks with the object itself as their user data;
 * each callback filters its event and passes it to a WebInput method, which scales positions or
 * maps keys before calling the service. Mouse and touch share one pointer path but keep separate
 * state: a held flag for the mouse, a finger identifier for touch. A callback's return value tells
 * the browser whether the event was consumed.
 */
#include "web/host/WebInput.h"

#include <emscripten/html5.h>

#include <cstring>
#include <optional>
#include <string_view>

#include <tarnel/base/Utf.h>
#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/ui/UiService.h>
#include <tarnel/platform/input/InputService.h>

namespace tarnel::web {

namespace {

constexpr const char* kCanvas = "#canvas";

// The engine's key for a DOM key code ("KeyA", "Digit1", "ArrowLeft", ...).
std::optional<KeyCode> KeyFromCode(std::string_view code) {
  // The length test comes first, so code[3] is valid. The offset relies on KeyCode keeping its
  // letters consecutive: "KeyC" gives 'C' - 'A' = 2, the second value after KeyCode::A.
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (code[3] - 'A'));
  if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (code[5] - '0'));
  struct Named {
    std::string_view code;
    KeyCode key;
  };
  static constexpr Named kNamed[] = {
      {"Space", KeyCode::Space},
      {"Backspace", KeyCode::Backspace},
      {"Tab", KeyCode::Tab},
      {"Enter", KeyCode::Return},
      {"NumpadEnter", KeyCode::Return},
      {"Escape", KeyCode::Escape},
      {"Delete", KeyCode::Delete},
      {"ArrowUp", KeyCode::UpArrow},
      {"ArrowDown", KeyCode::DownArrow},
      {"ArrowLeft", KeyCode::LeftArrow},
      {"ArrowRight", KeyCode::RightArrow},
      {"ShiftLeft", KeyCode::LeftShift},
      {"ShiftRight", KeyCode::RightShift},
  };
  for (const Named& named : kNamed)
    if (named.code == code) return named.key;
  // An unmapped key presses nothing in the engine but can still type: "Numpad5" matches no entry
  // here, yet Key can pass on its "5" as text.
  return std::nullopt;
}

WebInput& InputOf(void* user) {
  return *static_cast<WebInput*>(user);
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* user) {
  WebInput& input = InputOf(user);
  // The button matters only for presses and releases, so moves pass whatever it holds. Other
  // buttons return EM_FALSE and stay with the browser.
  if (event->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
    input.mouseHeld = true;
    input.Pointer(WebInput::Press::Down, event->targetX, event->targetY);
  } else if (type == EMSCRIPTEN_EVENT_MOUSEUP && input.mouseHeld) {
    input.mouseHeld = false;
    input.Pointer(WebInput::Press::Up, event->targetX, event->targetY);
  } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE && input.mouseHeld) {
    input.Pointer(WebInput::Press::Move, event->targetX, event->targetY);
  }
  return EM_TRUE;
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* event, void* user) {
  InputOf(user).Wheel(event->mouse.targetX, event->mouse.targetY, event->deltaY);
  return EM_TRUE;
}

// One pointer: the first finger down, until it lifts. Handled touches send no mouse copies.
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* user) {
  WebInput& input = InputOf(user);
  for (int i = 0; i < event->numTouches; ++i) {
    const EmscriptenTouchPoint& touch = event->touches[i];
    // The list also carries fingers that did not cause this event; only changed ones may act.
    if (!touch.isChanged) continue;
    // While one finger is tracked, a second matches neither branch and is ignored. If the first
    // lifts, the second still does not take over: finger() is -1 again, and only a new touch start
    // sets it.
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART && input.finger() < 0) {
      input.finger() = static_cast<int>(touch.identifier);
      input.Pointer(WebInput::Press::Down, touch.targetX, touch.targetY);
    } else if (static_cast<int>(touch.identifier) == input.finger()) {
      if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
        input.Pointer(WebInput::Press::Move, touch.targetX, touch.targetY);
      } else {
        // Both touch end and touch cancel arrive here, so an interrupted touch also releases the
        // pointer.
        input.Pointer(WebInput::Press::Up, touch.targetX, touch.targetY);
        input.finger() = -1;
      }
    }
  }
  return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* user) {
  return InputOf(user).Key(event->code, event->key, type == EMSCRIPTEN_EVENT_KEYDOWN, event->repeat,
                           event->ctrlKey || event->metaKey || event->altKey)
             ? EM_TRUE
             : EM_FALSE;
}

// Keys let go while the page had no focus never send their key-up.
EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* user) {
  InputOf(user).LostFocus();
  return EM_FALSE;
}

}  // namespace

WebInput::WebInput(Engine& engine, std::function<void()> capture)
    : m_engine(engine), m_capture(std::move(capture)) {
  emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, &OnMouse);
  // The release is heard on the window because a drag may end outside the canvas; otherwise
  // mouseHeld would stay set and later moves would go on dragging.
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &OnMouse);
  emscripten_set_mousemove_callback(kCanvas, this, EM_TRUE, &OnMouse);
  emscripten_set_wheel_callback(kCanvas, this, EM_TRUE, &OnWheel);
  emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, &OnTouch);
  emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, &OnTouch);
  emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, &OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, &OnTouch);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &OnKey);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &OnBlur);
}

WebInput::~WebInput() {
  // The callbacks hold a raw pointer to this object, so they must be gone before it is. The call
  // clears every listener set through Emscripten's HTML5 API, not just the ones registered here.
  emscripten_html5_remove_all_event_listeners();
}

void WebInput::Pointer(Press press, double cssX, double cssY) {
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  // A canvas without a laid-out size would mean dividing by zero, so the event is dropped.
  if (cssWidth <= 0 || cssHeight <= 0) return;
  // With a canvas 400 CSS pixels wide and a screen width of 800, cssX 100 becomes 200.
  const auto x = static_cast<float>(cssX * m_engine.screenWidth() / cssWidth);
  const auto y = static_cast<float>(cssY * m_engine.screenHeight() / cssHeight);
  UiService& ui = m_engine.Service<UiService>();
  if (press == Press::Down) ui.PointerDown(x, y);
  if (press == Press::Move) ui.PointerMove(x, y);
  if (press == Press::Up) ui.PointerUp(x, y);
}

// Only the sign of deltaY counts: 3 and 120 both scroll by -1, whatever unit the browser reports.
void WebInput::Wheel(double cssX, double cssY, double deltaY) {
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  if (cssWidth <= 0 || cssHeight <= 0) return;
  // The browser's wheel goes down for positive deltas; the engine's scroll up.
  m_engine.Service<UiService>().PointerScroll(
      static_cast<float>(cssX * m_engine.screenWidth() / cssWidth),
      static_cast<float>(cssY * m_engine.screenHeight() / cssHeight),
      deltaY > 0   ? -1.0f
      : deltaY < 0 ? 1.0f
                   : 0.0f);
}

bool WebInput::Key(const char* code, const char* key, bool down, bool repeat, bool modified) {
  // Handled before any mapping, so F12 never reaches the input service. Its key-up and repeats are
  // consumed too, but only the first press captures.
  if (std::strcmp(code, "F12") == 0) {
    if (down && !repeat) m_capture();
    return true;
  }
  InputService& input = m_engine.Service<InputService>();
  const std::optional<KeyCode> mapped = KeyFromCode(code);
  if (mapped) {
    if (down)
      input.InjectKeyDown(*mapped);
    else
      input.InjectKeyUp(*mapped);
  }
  // What the key typed, in the keyboard's layout: one character, no shortcut.
  const std::u16string typed = ToUtf16(key);
  // Named keys such as "Enter" are longer than one character and are rejected. Two UTF-16 units
  // pass only when the first is a high surrogate, so an emoji counts as one character while "F1"
  // does not.
  const bool character =
      !typed.empty() &&
      (typed.size() == 1 || (typed.size() == 2 && typed[0] >= 0xD800 && typed[0] < 0xDC00));
  if (down && character && !modified) input.InjectText(typed);
  // A mapped key is consumed even with a modifier held; an unmapped one with a modifier, such as
  // Ctrl and minus, is left to the browser.
  return mapped.has_value() || (character && !modified);
}

void WebInput::LostFocus() {
  m_engine.Service<InputService>().ReleaseAll();
}

void WebInput::PressCaptureKey() {
  m_engine.Service<InputService>().InjectKeyDown(KeyCode::C);
  m_releaseCapture = true;
}

void WebInput::AfterFrame() {
  // With no capture pending nothing is released, so a C key the user is holding stays down.
  if (!m_releaseCapture) return;
  m_engine.Service<InputService>().InjectKeyUp(KeyCode::C);
  m_releaseCapture = false;
}

}  // namespace tarnel::web

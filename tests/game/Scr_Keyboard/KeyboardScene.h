#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <tarnel/base/Utf.h>
#include <tarnel/engine/core/HeadlessHost.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/services/Application.h>
#include <tarnel/engine/ui/Button.h>
#include <tarnel/engine/ui/Canvas.h>
#include <tarnel/engine/ui/Image.h>
#include <tarnel/engine/ui/InputField.h>
#include <tarnel/engine/ui/PointerHooks.h>
#include <tarnel/engine/ui/RectTransform.h>
#include <tarnel/engine/ui/Text.h>
#include <tarnel/game/Common/Menu2D.h>
#include <tarnel/game/Common/VelGlobals.h>
#include <tarnel/game/Scr_Keyboard/Keyboard.h>
#include "tests/support/TempDir.h"

namespace keyboard_test {

// The on-screen keyboard as the menu scene lays it out: a 720 × 420 panel anchored on the
// bottom edge of a portrait canvas, with rows of keys (digits, letters, a few accented
// letters, shift, backspace, space and enter), an input field on top of it and a blocker.
struct KeyboardParts {
  tarnel::SceneObject* canvas = nullptr;
  tarnel::game::Keyboard* keyboard = nullptr;
  tarnel::SceneObject* keys = nullptr;
  tarnel::InputField* field = nullptr;
  tarnel::SceneObject* blocker = nullptr;
  tarnel::SceneObject* shift = nullptr;
  tarnel::SceneObject* enter = nullptr;
};

inline constexpr float kPanelWidth = 720;
inline constexpr float kPanelHeight = 420;

inline tarnel::RectTransform* UiObject(tarnel::SceneObject* parent, const std::string& name,
                                       tarnel::Vector2 anchorMin, tarnel::Vector2 anchorMax,
                                       tarnel::Vector2 anchored, tarnel::Vector2 size) {
  tarnel::SceneObject* object = parent->CreateChild(name);
  auto* rect = object->AddComponent<tarnel::RectTransform>();
  rect->SetAnchors(anchorMin, anchorMax);
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(anchored);
  return rect;
}

inline tarnel::Text* Label(tarnel::SceneObject* parent, const std::u16string& text, int size) {
  auto* rect = UiObject(parent, "Text", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto* label = rect->sceneObject()->AddComponent<tarnel::Text>();
  label->text = text;
  label->fontSize = size;
  label->alignment = tarnel::TextAnchor::MiddleCenter;
  label->color = {0.5f, 0.5f, 0.5f, 1};
  label->hitTarget = false;
  return label;
}

// One key at (x, y) from the panel's centre; `symbol` is what it types.
inline tarnel::SceneObject* Key(KeyboardParts& parts, const std::string& name,
                                const std::u16string& label, float x, float y, float width) {
  auto* rect = UiObject(parts.keys, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, y}, {width - 6, 64});
  tarnel::SceneObject* key = rect->sceneObject();
  key->AddComponent<tarnel::Image>()->color = {0.93f, 0.93f, 0.95f, 1};
  if (!label.empty()) Label(key, label, 30);
  return key;
}

inline void CharacterKey(KeyboardParts& parts, const std::u16string& symbol, float x, float y,
                         float width = 72) {
  tarnel::SceneObject* key =
      Key(parts, tarnel::ToUtf8(symbol), symbol == u" " ? u"" : symbol, x, y, width);
  tarnel::game::Keyboard* keyboard = parts.keyboard;
  key->AddComponent<tarnel::Button>()->onClick.AddListener(
      [keyboard, symbol] { keyboard->PrintSymbol(symbol); });
}

// Builds the keyboard under a new canvas. The panel starts inactive, as the menu scene has it.
inline KeyboardParts BuildKeyboard(tarnel::Engine& engine) {
  KeyboardParts parts;
  parts.canvas = engine.CreateSceneObject("Canvas");
  parts.canvas->AddComponent<tarnel::Canvas>();

  auto* panel = UiObject(parts.canvas, "Keyboard", {0.5f, 0}, {0.5f, 0}, {0, -kPanelHeight / 2},
                         {kPanelWidth, kPanelHeight});
  panel->sceneObject()->AddComponent<tarnel::Image>()->color = {0.78f, 0.8f, 0.84f, 1};
  parts.keyboard = panel->sceneObject()->AddComponent<tarnel::game::Keyboard>();
  // The field rides on top of the panel, so it slides and hides with it.
  auto* fieldRect =
      UiObject(panel->sceneObject(), "NameField", {0.5f, 1}, {0.5f, 1}, {0, 50}, {600, 80});
  fieldRect->sceneObject()->AddComponent<tarnel::Image>()->color = {1, 1, 1, 1};
  parts.field = fieldRect->sceneObject()->AddComponent<tarnel::InputField>();
  parts.field->textComponent = Label(fieldRect->sceneObject(), u"", 36);
  parts.field->textComponent->color = {0.1f, 0.1f, 0.1f, 1};
  parts.keys =
      UiObject(panel->sceneObject(), "Keys", {0, 0}, {1, 1}, {0, 0}, {0, 0})->sceneObject();
  parts.keyboard->keyboard = parts.keys;
  parts.keyboard->inputField = parts.field;

  const float step = 72;
  const std::u16string rows[] = {u"1234567890", u"qwertyuiop", u"asdfghjkl", u"zxcvbnm"};
  const float rowY[] = {165, 88, 11, -66};
  for (int r = 0; r < 4; ++r) {
    const std::u16string& row = rows[r];
    const float left = -(static_cast<float>(row.size()) - 1) * step / 2;
    for (size_t i = 0; i < row.size(); ++i)
      CharacterKey(parts, row.substr(i, 1), left + static_cast<float>(i) * step, rowY[r]);
  }

  parts.shift = Key(parts, "shift", u"", -306, -66, 108);
  auto* arrow = UiObject(parts.shift, "Picture", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {30, 34});
  arrow->sceneObject()->AddComponent<tarnel::Image>()->hitTarget = false;
  tarnel::game::Keyboard* keyboard = parts.keyboard;
  parts.shift->AddComponent<tarnel::Button>()->onClick.AddListener(
      [keyboard] { keyboard->ShiftPress(); });

  tarnel::SceneObject* backspace = Key(parts, "backspace", u"\u2190", 306, -66, 108);
  auto* trigger = backspace->AddComponent<tarnel::PointerHooks>();
  trigger->onPointerDown.AddListener([keyboard] { keyboard->BackspacePressUI(true); });
  trigger->onPointerUp.AddListener([keyboard] { keyboard->BackspacePressUI(false); });

  const std::u16string accents = u"\u00E1\u00E9\u00ED\u00F3\u00FA\u00F1";
  for (size_t i = 0; i < accents.size(); ++i)
    CharacterKey(parts, accents.substr(i, 1), -324 + static_cast<float>(i) * step, -143);
  CharacterKey(parts, u" ", 144, -143, 216);
  parts.enter = Key(parts, "enter", u"\u21B5", 306, -143, 108);
  parts.enter->AddComponent<tarnel::Button>()->onClick.AddListener([] {
    if (tarnel::game::Menu2D* menu = tarnel::game::VelGlobals::menu.get()) menu->KeyboardEnter();
  });

  // Over the keys, so no key can be hit while the panel slides.
  auto* blocker = UiObject(parts.canvas, "Blocker", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  blocker->sceneObject()->AddComponent<tarnel::Image>()->color = {0, 0, 0, 0};
  parts.blocker = blocker->sceneObject();
  parts.blocker->SetActive(false);
  parts.keyboard->blocker = parts.blocker;

  panel->sceneObject()->SetActive(false);
  return parts;
}

// A headless engine on its own data folder, `step` seconds a frame, that never hands URLs to
// the desktop.
struct HostScene : ::testing::Test {
  explicit HostScene(double step = 1.0 / 64.0)
      : host(tarnel::EngineOptions{.dataFolder = folder.Path() / "device"}, step) {
    host.engine().Service<tarnel::Application>().SetDesktopOpening(false);
  }
  tarnel::test::TempDir folder{"tarnel-keyboard"};
  tarnel::HeadlessHost host;
  tarnel::Engine& engine = host.engine();
};

// The centre of an object's rectangle in window pixels (y down), for pointer presses.
inline tarnel::Vector2 ScreenCentre(tarnel::Engine& engine, tarnel::SceneObject* object) {
  auto* rect = dynamic_cast<tarnel::RectTransform*>(object->transform());
  const tarnel::Rect r = rect->worldRect();
  return {r.x + r.width / 2, static_cast<float>(engine.screenHeight()) - (r.y + r.height / 2)};
}

}  // namespace keyboard_test

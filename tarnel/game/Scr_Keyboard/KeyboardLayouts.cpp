/*
 * Builds one container of keys per layout under the scene's key container and keeps exactly one of
 * them switched on. Build places the keys through KeyPlacement and wires each to the Keyboard on
 * the same object, whose own container reference is then pointed at the layout shown, so that
 * shift relabels just that one. The cycle and the containers share their indices, and m_shown is
 * an index into both. A change of language is noticed on activation and leads to a complete
 * rebuild.
 */
#include <tarnel/game/Scr_Keyboard/KeyboardLayouts.h>

#include <tarnel/engine/reflect/Reflect.h>

#include <algorithm>
#include <optional>

#include <tarnel/base/Log.h>
#include <tarnel/base/Utf.h>
#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/ui/Button.h>
#include <tarnel/engine/ui/Image.h>
#include <tarnel/engine/ui/PointerHooks.h>
#include <tarnel/engine/ui/RectTransform.h>
#include <tarnel/engine/ui/Text.h>
#include <tarnel/game/Common/Menu2D.h>
#include <tarnel/game/Common/VelGlobals.h>
#include <tarnel/game/Loc/Export/GTXTStorageLoc.h>
#include <tarnel/game/Loc/Lang.h>
#include <tarnel/game/Scr_Keyboard/KeyLayouts.h>
#include <tarnel/game/Scr_Keyboard/KeyPlacement.h>
#include <tarnel/game/Scr_Keyboard/Keyboard.h>

namespace tarnel::game {

TARNEL_COMPONENT(KeyboardLayouts, Component);
TARNEL_DESCRIBE(KeyboardLayouts,
                "Builds a key layout per language into the on-screen keyboard and switches them.");
TARNEL_OPERATIONS(KeyboardLayouts, NextLayout);

namespace {

constexpr const char* kModule = "Keyboard";
constexpr Color kLetterKey{0.93f, 0.93f, 0.95f, 1};
constexpr Color kCommandKey{0.83f, 0.85f, 0.89f, 1};
constexpr Color kLabel{0.2f, 0.2f, 0.24f, 1};
constexpr Color kHint{0.4f, 0.4f, 0.45f, 1};
// The same grey the Keyboard gives the shift picture when shift is off, so a new bar matches one
// that has been switched on and off again.
constexpr Color kShiftBarOff{128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1};
constexpr float kLargestLabel = 30;

using Role = KeySpec::Role;

// With both anchors at one point, `size` is the object's size and `at` its offset from that point.
// With anchors {0, 0} and {1, 1} and zeros for the rest, the object covers its parent.
RectTransform* Place(SceneObject* object, Vector2 anchorMin, Vector2 anchorMax, Vector2 at,
                     Vector2 size) {
  auto* rect = object->AddComponent<RectTransform>();
  rect->SetAnchors(anchorMin, anchorMax);
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(at);
  return rect;
}

// A label over the whole key. `name` "Text" follows the shift state; any other name keeps its
// text. The size is the largest that lets the label's characters fit the key's width, taking a
// Latin letter or a half-width kana as about 0.65 of the size wide and a CJK, kana or Hangul
// one as the full size.
Text* Label(SceneObject* key, const std::string& name, const std::u16string& text,
            const PlacedKey& place, float largest, Color color) {
  SceneObject* object = key->CreateChild(name);
  Place(object, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto* label = object->AddComponent<Text>();
  label->text = text;
  float ems = 0;
  for (char16_t c : text) {
    const bool halfWidth = c >= 0xFF61 && c <= 0xFF9F;  // ｶ, ﾞ, ﾟ
    ems += c >= 0x2E80 && !halfWidth ? 1.0f : 0.65f;
  }
  // Keeps 10 units of the width free. An empty text has no width to divide by and takes the
  // largest size.
  const float fit = ems > 0 ? (place.width - 10) / ems : largest;
  // "ABC" counts 1.95 ems, so on a key 40 wide it gets 30 / 1.95 = 15.4, cut to 15. The lower
  // bound of 12 is applied last and wins even where the text then runs wider than the key.
  label->fontSize = static_cast<int>(std::max(12.0f, std::min({largest, fit, place.height / 2})));
  label->color = color;
  label->alignment = TextAnchor::MiddleCenter;
  // Leaves the press to the key behind the label.
  label->hitTarget = false;
  return label;
}

std::string KeyName(const KeySpec& key) {
  switch (key.role) {
    case Role::Character:
      return ToUtf8(key.symbol);
    case Role::Shift:
      // Keyboard looks for this name when it recolours the shift picture, so the two must stay the
      // same.
      return "shift";
    case Role::Backspace:
      return "backspace";
    case Role::Space:
      return "space";
    case Role::Enter:
      return "enter";
    case Role::NextLayout:
      return "layout";
    case Role::KanaMark:
      return "mark";
  }
  return {};
}

// Looks the menu up at each press, so the keys need not be rebuilt when the menu changes.
void PressEnter() {
  if (Menu2D* menu = VelGlobals::menu.get())
    menu->KeyboardEnter();
  else
    Log::Warning(kModule, "enter without a main menu");
}

}  // namespace

void KeyboardLayouts::OnCreate() {
  m_keyboard = GetComponent<Keyboard>();
  // Must be read before Build, which points the keyboard's own reference at one of the layouts.
  // Read later, it would nest new layouts inside an old one.
  if (m_keyboard) m_keys = m_keyboard->keyboard;
  Build();
}

void KeyboardLayouts::OnActivate() {
  if (!m_keyboard) return;
  // m_language is set only by a Build that found its container, so after one that did not, the
  // next activation tries again.
  if (GTXTStorageLoc::LanguageName(GTXTStorageLoc::GetLanguage()) != m_language) Build();
}

void KeyboardLayouts::Build() {
  SceneObject* parent = m_keys.get();
  if (!parent) {
    Log::Warning(kModule, "layouts need a Keyboard with a key container on their object");
    return;
  }
  // The layouts of the language before go at the end of the frame; renamed and hidden now, so
  // that a key path names the new ones at once.
  Keyboard* keyboard = m_keyboard.get();
  // Done while the keyboard still refers to the old container. It also leaves the shift state off,
  // which is the form the new labels are built in.
  if (keyboard && keyboard->isShiftPressed) keyboard->ShiftPress();
  for (const Ref<SceneObject>& old : m_containers)
    if (SceneObject* container = old.get()) {
      container->SetActive(false);
      container->SetName(container->name() + " (replaced)");
      sceneObject()->engine().Destroy(container);
    }
  m_containers.clear();

  const std::string_view language = GTXTStorageLoc::LanguageName(GTXTStorageLoc::GetLanguage());
  m_language = std::string(language);
  std::u16string spaceHint;
  // The hint stays empty when the table has no such text, and the space bar then gets no label.
  if (language == "zh" || language == "zh_tw") {
    if (std::optional<std::u16string> hint = Lang::ShownText(u"key_desktop_hint"))
      spaceHint = *hint;
  }
  m_cycle = KeyLayouts::CycleFrom(KeyLayouts::ForLanguage(language));
  // Each layout is given its successor for the label of its switch key, and the remainder closes
  // the circle. For Russian the order is Cyrillic, Latin, Arabic, Hangul, Kana, so the key on Kana
  // carries Cyrillic's title.
  for (size_t i = 0; i < m_cycle.size(); ++i)
    m_containers.emplace_back(BuildLayout(parent, *m_cycle[i], *m_cycle[(i + 1) % m_cycle.size()],
                                          i == 0 ? spaceHint : std::u16string()));
  // The other containers stay inactive, as BuildLayout left them. The cycle starts with the
  // language's layout, so there is a first one.
  m_containers.front()->SetActive(true);
  m_keyboard->keyboard = m_containers.front();
  m_shown = 0;
}

SceneObject* KeyboardLayouts::BuildLayout(SceneObject* parent, const KeyLayout& layout,
                                          const KeyLayout& next, const std::u16string& spaceHint) {
  SceneObject* container = parent->CreateChild(layout.name);
  // Built inactive, so that its keys start when it is shown and not while half made.
  container->SetActive(false);
  Place(container, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto* panel = dynamic_cast<RectTransform*>(sceneObject()->transform());
  // Measured once: the keys keep these places until the next Build, even if the panel changes
  // size.
  const Rect area = panel ? panel->rect() : Rect{};
  const auto rows = KeyPlacement::Place(layout, area.width, area.height);
  // The listeners hold these references and test them at each press, since a press may come when
  // the target is gone.
  Ref<Keyboard> keyboard = m_keyboard;
  Ref<KeyboardLayouts> self = this;
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t k = 0; k < rows[r].size(); ++k) {
      // The placement has one entry per key in the layout's order, so the same two indices serve
      // both.
      const KeySpec& spec = layout.rows[r][k];
      const PlacedKey& place = rows[r][k];
      SceneObject* key = container->CreateChild(KeyName(spec));
      Place(key, {0.5f, 0.5f}, {0.5f, 0.5f}, {place.x, place.y}, {place.width, place.height});
      key->AddComponent<Image>()->color =
          spec.role == Role::Character || spec.role == Role::Space ? kLetterKey : kCommandKey;
      switch (spec.role) {
        case Role::Character: {
          Label(key, "Text", spec.symbol, place, kLargestLabel, kLabel);
          // The listener keeps its own copy, so it does not depend on how long the layout's data
          // lives.
          const std::u16string symbol = spec.symbol;
          key->AddComponent<Button>()->onClick.AddListener([keyboard, symbol] {
            if (keyboard) keyboard->PrintSymbol(symbol);
          });
          break;
        }
        case Role::Space:
          if (!spaceHint.empty()) Label(key, "Hint", spaceHint, place, 20, kHint);
          key->AddComponent<Button>()->onClick.AddListener([keyboard] {
            if (keyboard) keyboard->PrintSymbol(u" ");
          });
          break;
        case Role::Shift: {
          // Named "Label" and not "Text", so that the shift refresh leaves it as it is.
          Label(key, "Label", spec.symbol, place, 34, kLabel);
          // Keyboard finds the bar by this name under the shift key and darkens it while shift is
          // on.
          SceneObject* bar = key->CreateChild("Picture");
          // On a key 68 high the bar lies about 24.5 below the centre, near the bottom edge. It is
          // 44 wide, or less on a narrow key: 34 on one 50 wide.
          Place(bar, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -place.height * 0.36f},
                {std::min(44.0f, place.width - 16), 5});
          auto* image = bar->AddComponent<Image>();
          image->color = kShiftBarOff;
          image->hitTarget = false;
          key->AddComponent<Button>()->onClick.AddListener([keyboard] {
            if (keyboard) keyboard->ShiftPress();
          });
          break;
        }
        case Role::Backspace: {
          Label(key, "Text", spec.symbol, place, kLargestLabel, kLabel);
          // Down and up are needed separately here, because deletion repeats for as long as the
          // key is held; a click would report only the finished press.
          auto* hooks = key->AddComponent<PointerHooks>();
          hooks->onPointerDown.AddListener([keyboard] {
            if (keyboard) keyboard->BackspacePressUI(true);
          });
          hooks->onPointerUp.AddListener([keyboard] {
            if (keyboard) keyboard->BackspacePressUI(false);
          });
          break;
        }
        case Role::Enter:
          Label(key, "Text", u"\u21B5", place, kLargestLabel, kLabel);
          key->AddComponent<Button>()->onClick.AddListener(PressEnter);
          break;
        case Role::NextLayout:
          // As "Text" the title would follow the shift state, and "ABC" would turn into "abc".
          Label(key, "Label", next.title, place, 26, kLabel);
          key->AddComponent<Button>()->onClick.AddListener([self] {
            if (self) self->NextLayout();
          });
          break;
        case Role::KanaMark:
          Label(key, "Label", spec.symbol, place, 26, kLabel);
          key->AddComponent<Button>()->onClick.AddListener([keyboard] {
            if (keyboard) keyboard->KanaMark();
          });
          break;
      }
    }
  }
  return container;
}

void KeyboardLayouts::NextLayout() {
  Keyboard* keyboard = m_keyboard.get();
  // With a single layout there is nothing to switch to.
  if (!keyboard || m_containers.size() < 2) return;
  // Let go of shift on the layout being left, so its labels are lower case when it returns.
  if (keyboard->isShiftPressed) keyboard->ShiftPress();
  if (SceneObject* shown = m_containers[m_shown].get()) shown->SetActive(false);
  m_shown = (m_shown + 1) % m_containers.size();
  SceneObject* next = m_containers[m_shown].get();
  if (!next) return;
  next->SetActive(true);
  // Moved only now, because letting go of shift above works on the container the keyboard refers
  // to, which had to be the layout being left.
  keyboard->keyboard = next;
}

std::string KeyboardLayouts::shownLayout() const {
  // The cycle is filled only by a Build that found its key container, so an empty one means that
  // nothing is shown.
  if (m_cycle.empty()) return {};
  return m_cycle[m_shown]->name;
}

}  // namespace tarnel::game

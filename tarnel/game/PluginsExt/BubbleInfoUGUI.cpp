/*
 * Shows brief notices by reusing scene objects that are switched on, animated and switched off
 * again. ShowText and ShowTextAndIcon first put the object back to its rest point and full
 * opacity, which the previous notice changed. Animate then starts the movement and the fade, and a
 * HideAfter routine switches the object off later. Code without a reference to the bubble goes
 * through s_ShowText and Instance, which OnCreate sets for the first bubble only.
 */
#include <tarnel/game/PluginsExt/BubbleInfoUGUI.h>

#include <tarnel/base/Log.h>
#include <tarnel/base/Utf.h>
#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/core/Time.h>
#include <tarnel/engine/core/Transform.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/ui/CanvasGroup.h>
#include <tarnel/engine/ui/Text.h>
#include <tarnel/platform/tween/Tween.h>

namespace tarnel::game {

TARNEL_COMPONENT(BubbleInfoUGUI, Component);
TARNEL_DESCRIBE(
    BubbleInfoUGUI,
    "The notice bubble kept across scenes: shows a text for a while, and icon notices.");
TARNEL_FIELDS(BubbleInfoUGUI, m_Text, m_TextAndIcons);
TARNEL_OPERATIONS(BubbleInfoUGUI, ShowText);

namespace {

constexpr float kShowSeconds = 2;
constexpr float kRise = 80;
// Both lingers are added to kShowSeconds, so the object is switched off just after the rise ends,
// not during its last frame.
constexpr float kTextLinger = 0.2f;
constexpr float kIconLinger = 0.05f;
// The name under which ShowText finds its earlier routine to stop it; icon routines start without
// this name and are not affected.
constexpr const char* kTextHide = "HideText";

float Now() {
  return Time::realTimeSinceStartUp();
}

}  // namespace

void BubbleInfoUGUI::OnCreate() {
  // Tests bInit, not Instance: bInit is never reset here, so it still turns later bubbles away
  // once Instance has been emptied.
  if (bInit) {
    sceneObject()->engine().Destroy(sceneObject());
    return;
  }
  Instance = this;
  bInit = true;
  sceneObject()->engine().MakePersistent(sceneObject());
}

void BubbleInfoUGUI::OnRemove() {
  // A rejected bubble is removed through here as well and must not empty the reference to the
  // first one.
  if (Instance.get() == this) Instance = nullptr;
}

void BubbleInfoUGUI::s_ShowText(std::u16string_view str) {
  if (Instance) Instance->ShowText(str);
}

void BubbleInfoUGUI::Animate(SceneObject* object) {
  Tween::MoveTo(object, {.position = {0, kRise, 0},
                         .time = kShowSeconds,
                         .easeType = EaseType::EaseInCubic,
                         .loopType = LoopType::None,
                         .isLocal = true,
                         .ignoreTimeScale = true});
  // Fades from the current opacity, so callers must restore it to 1 beforehand or the notice would
  // stay invisible.
  Tween::FadeTo(object, 0, kShowSeconds);
}

// The reference is taken by value and tested after the wait, because the object may be destroyed
// while the routine is suspended.
Routine BubbleInfoUGUI::HideAfter(Ref<SceneObject> object, float delay, float extra) {
  const float end = Now() + delay + extra;
  while (Now() < end) co_await NextFrame();
  if (object) object->SetActive(false);
}

void BubbleInfoUGUI::ShowText(std::u16string_view str) {
  if (!m_Text) {
    Log::Warning("BubbleInfoUGUI", "no text to show \"{}\" in", ToUtf8(str));
    return;
  }
  SceneObject* object = m_Text->sceneObject();
  object->transform()->localPosition = {0, 0, 0};
  object->SetActive(true);
  // Only the previous text's switch-off: an icon notice keeps its own, or a "+n" shown while
  // the game is paused (its fade runs on game time) would stay on screen.
  StopRoutine(kTextHide);
  m_Text->text = std::u16string(str);
  m_Text->SetAlpha(1);
  Animate(object);
  StartRoutine(HideAfter(object, kShowSeconds, kTextLinger), kTextHide);
}

// Amounts and icons are paired by index. For {0, 5, 3} with three icons, the first is skipped, the
// second icon shows "+5" and the search ends, so the 3 is not shown. For {0} with two icons, index
// 1 has no amount and the warning is logged.
void BubbleInfoUGUI::ShowTextAndIcon(std::span<const int32_t> coins) {
  for (size_t i = 0; i < m_TextAndIcons.size(); ++i) {
    if (i >= coins.size()) {
      Log::Warning("BubbleInfoUGUI", "{} amounts for {} icons", coins.size(),
                   m_TextAndIcons.size());
      return;
    }
    if (coins[i] < 1) continue;
    SceneObject* icon = m_TextAndIcons[i].get();
    if (!icon) return;
    icon->transform()->localPosition = {0, 0, 0};
    icon->SetActive(true);
    if (auto* group = icon->GetComponent<CanvasGroup>()) group->alpha = 1;
    if (auto* label = icon->FirstInTree<Text>())
      label->text = u"+" + ToUtf16(std::to_string(coins[i]));
    Animate(icon);
    StartRoutine(HideAfter(icon, kShowSeconds, kIconLinger));
    return;
  }
}

}  // namespace tarnel::game

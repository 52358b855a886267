#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/Object.h>
#include <tarnel/engine/core/Routine.h>
#include <tarnel/engine/core/SceneObject.h>

namespace tarnel {
class Text;
}

namespace tarnel::game {

// The floating notice of the whole application: a text, or a coin icon with "+n", shows at
// its rest point, rises 80 units (easeInCubic, 2 s of real time) while it fades out, and is
// switched off 2.2 s (text) or 2.05 s (icon) of real time after the call.
//
// The first bubble made in a process becomes Instance and is kept across scene loads (its
// object must be a root); any later bubble destroys its own object, even after the first one
// is gone. A new ShowText cancels the pending switch-off of the previous text; icon notices
// always run on their own schedules.
class BubbleInfoUGUI : public Component {
 public:
  Ref<Text> m_Text;
  // One icon object per amount of ShowTextAndIcon; each has a canvas group and a text on
  // itself or below it.
  std::vector<Ref<SceneObject>> m_TextAndIcons;

  static inline Ref<BubbleInfoUGUI> Instance;

  void ShowText(std::u16string_view str);
  // Shows the first positive amount with its icon; nothing when none is positive. `coins`
  // must have an entry for every icon up to that one; a shorter list is logged and ends the
  // search.
  void ShowTextAndIcon(std::span<const int32_t> coins);
  // Instance->ShowText(str) when there is a bubble, else nothing.
  static void s_ShowText(std::u16string_view str);

 protected:
  void OnCreate() override;
  void OnRemove() override;

 private:
  friend struct BubbleInfoUGUITestAccess;

  // Rises and fades `object` the way every notice does.
  static void Animate(SceneObject* object);
  // Switches `object` off once `delay` + `extra` seconds of real time have passed.
  static Routine HideAfter(Ref<SceneObject> object, float delay, float extra);

  static inline bool bInit = false;
};

}  // namespace tarnel::game

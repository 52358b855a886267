#pragma once

#include <tarnel/engine/core/Component.h>

namespace tarnel::game {

// Lays the canvas on its own object out right to left (Canvas::rightToLeft) while the game's
// language reads right to left, at creation and again at Apply (a change of language applies
// it to every LangLayout): Arabic and the pseudo-language xr, which stands in for it.
class LangLayout : public Component {
 public:
  // Whether the language in use lays its screens out right to left.
  static bool RightToLeft();

  void Apply();

 protected:
  void OnCreate() override { Apply(); }
};

}  // namespace tarnel::game

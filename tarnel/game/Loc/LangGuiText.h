#pragma once

#include <string>

#include <tarnel/engine/core/Component.h>

namespace tarnel::game {

// Marks a text of the scene with the id of its localised text. It has no behaviour: scene
// tools and other components read `locID`.
class LangGuiText : public Component {
 public:
  std::u16string locID;
};

}  // namespace tarnel::game

#pragma once

#include <tarnel/engine/core/Component.h>

namespace tarnel::game {

// Marks its scene object to be kept across scene loads. The engine keeps only root objects,
// so a marked child is kept with its root.
class DontDestory : public Component {
 protected:
  void OnCreate() override;
};

}  // namespace tarnel::game

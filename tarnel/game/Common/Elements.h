#pragma once

#include <vector>

#include <tarnel/engine/core/Object.h>
#include <tarnel/engine/core/SceneObject.h>

namespace tarnel::game {

// A set of scene objects that can be hidden together and later restored, each to the active
// flag it had when hidden. It starts shown, so the first call that does anything is
// Show(false); repeating a state does nothing. Objects that are gone are skipped. When the set
// has changed length between hiding and restoring, only the objects that were saved are
// restored (and the change is logged).
class Elements {
 public:
  std::vector<Ref<SceneObject>> element;

  void Show(bool state);

 private:
  bool isShowed = true;
  std::vector<bool> oldState;
};

}  // namespace tarnel::game

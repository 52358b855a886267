#pragma once

#include <string>

#include <tarnel/platform/fsm/Action.h>
#include <tarnel/platform/fsm/Param.h>

namespace tarnel::fsm {

// Asks for a scene by name (or, with no name, by build index); the load completes at the
// start of the next frame. An unknown scene is an action error. Finishes on entry.
class GoToScene : public Action {
 public:
  GoToScene() { Reset(); }

  std::string sceneName;
  Param<int32_t> sceneIndex;

  void Reset() override;
  void Bind(Binder& b) override;
  void OnEnter() override;
};

}  // namespace tarnel::fsm

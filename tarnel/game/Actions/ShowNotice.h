#pragma once

#include <cstdint>

#include <tarnel/platform/fsm/Action.h>
#include <tarnel/platform/fsm/Param.h>

namespace tarnel::game {

// Shows the application's floating notice (BubbleInfoUGUI) with "+amount" and its icon, as a
// reward does; nothing when the amount is not positive or there is no notice. Finishes on
// entry.
class ShowNotice : public fsm::Action {
 public:
  ShowNotice() { Reset(); }

  fsm::Param<int32_t> amount;

  void Reset() override { amount = 1; }
  void Bind(fsm::Binder& b) override;
  void OnEnter() override;
};

}  // namespace tarnel::game

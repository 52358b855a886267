/*
 * Passes a positive amount to the shared notice once, on entering the state, and finishes either
 * way.
 */
#include <tarnel/game/Actions/ShowNotice.h>

#include <span>

#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/game/PluginsExt/BubbleInfoUGUI.h>
#include <tarnel/platform/fsm/Binder.h>

namespace tarnel::game {

TARNEL_CLASS(ShowNotice, fsm::Action);
TARNEL_DESCRIBE(ShowNotice, "Shows the floating notice with \"+amount\" and its icon.");
TARNEL_FIELDS(ShowNotice, amount);

void ShowNotice::Bind(fsm::Binder& b) {
  b.Bind(amount, "amount");
}

void ShowNotice::OnEnter() {
  Finish();
  const int32_t n = amount.Get();
  // The span points at the local n, so it is valid only until this call returns.
  if (BubbleInfoUGUI::Instance && n > 0)
    BubbleInfoUGUI::Instance->ShowTextAndIcon(std::span<const int32_t>(&n, 1));
}

}  // namespace tarnel::game

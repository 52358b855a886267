/*
 * Switches a group of objects off and back on through one Show call. Hiding records the flags in
 * oldState by index and showing reads them back by the same index, while isShowed filters out
 * calls that change nothing.
 */
#include <tarnel/game/Common/Elements.h>

#include <algorithm>

#include <tarnel/base/Log.h>
#include <tarnel/engine/reflect/Reflect.h>

namespace tarnel::game {

TARNEL_CLASS(Elements);
TARNEL_DESCRIBE(Elements,
                "A set of scene objects hidden together and later restored as they were.");
TARNEL_FIELDS(Elements, element);
TARNEL_OPERATIONS(Elements, Show);

void Elements::Show(bool state) {
  if (state == isShowed) return;
  if (!state) {
    // Entries of missing objects stay false, which keeps the indices in step with element.
    oldState.assign(element.size(), false);
    for (size_t i = 0; i < element.size(); ++i) {
      if (!element[i]) continue;
      oldState[i] = element[i]->ownActive();
      element[i]->SetActive(false);
    }
  } else {
    if (oldState.size() != element.size())
      Log::Warning("Elements", "{} objects to restore but {} saved states", element.size(),
                   oldState.size());
    const size_t count = std::min(oldState.size(), element.size());
    for (size_t i = 0; i < count; ++i)
      if (element[i]) element[i]->SetActive(oldState[i]);
  }
  isShowed = state;
}

}  // namespace tarnel::game

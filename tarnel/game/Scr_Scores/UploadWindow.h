#pragma once

#include <vector>

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/Object.h>
#include <tarnel/engine/ui/RectTransform.h>

namespace tarnel::game {

// Marks the upload window of the score board. It has no behaviour: the main menu works on the
// window's children directly (child 0 is the panel that scales; the panel's children 0, 1 and
// 2 are the message text, the progress part and the completion part).
class UploadWindow : public Component {
 public:
  std::vector<Ref<RectTransform>> scalableObjects;
};

}  // namespace tarnel::game

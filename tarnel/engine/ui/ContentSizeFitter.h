#pragma once

#include <tarnel/engine/core/Component.h>

namespace tarnel {

// Sizes its object's rectangle to the drawables on the same object: on each axis set to
// MinSize or PreferredSize, the largest such size of those drawables (a text's preferred width
// is its widest line) becomes the rectangle's size with the current anchors; Unconstrained
// leaves the axis alone.
// The layout runs in the late phase of the frame, after the frame steps and routines: a text
// changed during frame N has its new width from the end of frame N, so code in frame N reads
// the width of the previous text and frame N + 1 reads the new one. Drawing in frame N already
// uses the new size.
class ContentSizeFitter : public Component {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };

  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  // Applies the fit now (the late phase calls it).
  void SetLayoutNow();

 protected:
  void OnLateFrame() override { SetLayoutNow(); }
};

}  // namespace tarnel

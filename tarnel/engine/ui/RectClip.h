#pragma once

#include <tarnel/engine/core/Component.h>

namespace tarnel {

// Clips everything below its object to its rectangle (the axis-aligned bounds of it on
// screen), for drawing and for pointer hits alike: a scroll view's viewport carries one so
// that rows scrolled out of view neither show nor take presses. Masks nest by intersection.
class RectClip : public Component {};

}  // namespace tarnel

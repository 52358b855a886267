/*
 * Turns game time into a two-step blink by comparing a triangle wave with half its height.
 */
#include <tarnel/game/Scr_Scores/TextCaret.h>

#include <tarnel/engine/reflect/Reflect.h>

#include <cmath>

#include <tarnel/engine/core/Time.h>
#include <tarnel/engine/ui/Image.h>

namespace tarnel::game {

TARNEL_COMPONENT(TextCaret, Component);
TARNEL_DESCRIBE(TextCaret, "Blinks the image on its object on game time, as a text caret.");

namespace {

// Rises from 0 to `length` and falls back over 2 × `length`.
float PingPong(float t, float length) {
  const float cycle = std::fmod(t, 2 * length);
  return length - std::fabs(cycle - length);
}

}  // namespace

void TextCaret::OnFrame() {
  auto* image = GetComponent<Image>();
  if (!image) return;
  const float t = Time::time();
  // At 0.3 s PingPong(0.6, 0.8) gives 0.6, so alpha is 0.6; at 0.7 s PingPong(1.4, 0.8) gives 0.2,
  // so it is 0.
  image->SetAlpha(PingPong(2 * t, 0.8f) > 0.4f ? 0.6f : 0.0f);
}

}  // namespace tarnel::game

#pragma once

// The pictures of the menu that the drawing benchmarks draw: a full-screen background and
// rounded sprites, made in code so that they scale and blend like the game's art.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <tarnel/engine/core/Math.h>
#include <tarnel/engine/render/Texture2D.h>

namespace tarnel::bench {

// The button and icon captions, one of them in CJK so that the fallback font is drawn too.
inline constexpr const char16_t* kMenuLabels[] = {u"PLAY",       u"Scores", u"Settings",
                                                  u"More games", u"Share",  u"排行榜"};

// A 720 x 1280 RGB picture with gradients and fine detail, drawn over the whole screen.
inline Texture2D MenuBackground() {
  Texture2D texture(720, 1280, TextureFormat::RGB24);
  for (int y = 0; y < 1280; ++y)
    for (int x = 0; x < 720; ++x)
      texture.SetPixel32(
          x, y, {uint8_t(20 + y / 8), uint8_t(40 + (x * y) % 23), uint8_t(120 + x / 10), 255});
  return texture;
}

// A rounded rectangle with a soft edge, as a button or icon sprite is.
inline Texture2D RoundedSprite(int width, int height, Color32 colour) {
  Texture2D texture(width, height, TextureFormat::RGBA32);
  const float radius = std::min(width, height) * 0.25f;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const float dx = std::max({radius - x - 0.5f, x + 0.5f - (width - radius), 0.0f});
      const float dy = std::max({radius - y - 0.5f, y + 0.5f - (height - radius), 0.0f});
      const float alpha = Clamp01(radius - std::sqrt(dx * dx + dy * dy));
      const uint8_t shade = static_cast<uint8_t>(200 + 55 * y / height);
      texture.SetPixel32(x, y,
                         {uint8_t(colour.r * shade / 255), uint8_t(colour.g * shade / 255),
                          uint8_t(colour.b * shade / 255), uint8_t(alpha * 255)});
    }
  return texture;
}

}  // namespace tarnel::bench

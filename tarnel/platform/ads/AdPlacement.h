#pragma once

#include <tarnel/engine/core/Math.h>

namespace tarnel {

// Where a banner or medium rectangle sits on the screen. Custom uses the placement's custom
// position (the ad's top-left corner, in canvas units from the screen's top-left).
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center, Custom };

// Banner sizes, in canvas units: Banner 320 x 50, LargeBanner 320 x 100. A custom size given
// with the placement wins over the kind's size.
enum class BannerKind { Banner, LargeBanner };

// A banner's or medium rectangle's position and size in canvas units (the canvas's reference
// width, 720 on a portrait screen, 1280 on a landscape one), so ads scale with the menus.
struct AdPlacement {
  AdPosition position = AdPosition::Bottom;
  Vector2 customPosition;
  Vector2 size;  // zero: the format's own size
};

inline constexpr Vector2 kMediumRectangleSize{300, 250};

constexpr Vector2 BannerSize(BannerKind kind) {
  return kind == BannerKind::LargeBanner ? Vector2{320, 100} : Vector2{320, 50};
}

// The placement's rectangle in pixels on a screen of that size.
Rect PlacementRect(const AdPlacement& placement, Vector2 ownSize, int screenWidth,
                   int screenHeight);

}  // namespace tarnel

#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <tarnel/base/Result.h>
#include <tarnel/engine/core/Math.h>
#include <tarnel/engine/reflect/ResourceTraits.h>
#include <tarnel/engine/render/Texture2D.h>

namespace tarnel {

// A part of a shared texture, drawn by Image. `rect` is in texels with x to the right and y
// down from the texture's top-left corner; an empty rect means the whole texture. Sprites are
// shared by reference (std::shared_ptr) the way scene data refers to one asset from many
// places.
struct Sprite {
  std::shared_ptr<const Texture2D> texture;
  Rect rect;
  std::string name;

  static std::shared_ptr<Sprite> Create(std::shared_ptr<const Texture2D> texture, Rect rect = {},
                                        std::string name = {}) {
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = std::move(texture);
    sprite->rect = rect;
    sprite->name = std::move(name);
    return sprite;
  }

  // Size in texels (of `rect`, or of the whole texture).
  float width() const {
    if (rect.width > 0) return rect.width;
    return texture ? static_cast<float>(texture->width()) : 0.0f;
  }
  float height() const {
    if (rect.height > 0) return rect.height;
    return texture ? static_cast<float>(texture->height()) : 0.0f;
  }
};

}  // namespace tarnel

// A sprite field names a PNG image by resource path: the whole texture.
template <>
struct tarnel::reflect::ResourceTraits<tarnel::Sprite> {
  static constexpr const char* kKind = "sprite";
  static Result<std::shared_ptr<Sprite>> Load(std::string_view path);
  static std::string PathOf(const std::shared_ptr<Sprite>& sprite);
};

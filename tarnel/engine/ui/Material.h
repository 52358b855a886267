#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <tarnel/base/Result.h>
#include <tarnel/engine/core/Math.h>
#include <tarnel/engine/reflect/ResourceTraits.h>
#include <tarnel/engine/render/Font.h>
#include <tarnel/engine/render/Texture2D.h>

namespace tarnel {

// What a MeshRenderer draws with, shared between renderers by reference: a colour that tints
// what is drawn, an optional texture and an optional font (a text mesh's characters come
// from its material's font, so a language with other glyphs swaps the material).
struct Material {
  std::string name;
  Color color{1, 1, 1, 1};
  std::shared_ptr<const Texture2D> mainTexture;
  std::shared_ptr<Font> font;

  static std::shared_ptr<Material> Create(std::string name, Color color = {1, 1, 1, 1}) {
    auto material = std::make_shared<Material>();
    material->name = std::move(name);
    material->color = color;
    return material;
  }
};

}  // namespace tarnel

// A material field names a JSON file by resource path: {"name", "color": [r, g, b, a],
// "texture": a sprite path, "font": a font path}, each optional.
template <>
struct tarnel::reflect::ResourceTraits<tarnel::Material> {
  static constexpr const char* kKind = "material";
  static Result<std::shared_ptr<Material>> Load(std::string_view path);
  static std::string PathOf(const std::shared_ptr<Material>& material);
};

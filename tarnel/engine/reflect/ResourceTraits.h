#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace tarnel {
struct Sprite;
class Font;
struct Material;
}  // namespace tarnel

namespace tarnel::reflect {

// Resource fields hold a std::shared_ptr to one of these, named in scene data by resource path
// (engine/services/Resources.h). Loads go through the current engine's resource cache, so one
// path gives one shared object; PathOf gives back the path an object was loaded from ("" for
// one made in code).
template <typename T>
struct ResourceTraits;

template <>
struct ResourceTraits<Sprite> {
  static constexpr const char* kKind = "sprite";  // a PNG image, the whole texture
  static std::shared_ptr<Sprite> Load(std::string_view path, std::string& error);
  static std::string PathOf(const std::shared_ptr<Sprite>& sprite);
};
template <>
struct ResourceTraits<Font> {
  static constexpr const char* kKind = "font";  // a font file (TrueType/OpenType)
  static std::shared_ptr<Font> Load(std::string_view path, std::string& error);
  static std::string PathOf(const std::shared_ptr<Font>& font);
};
template <>
struct ResourceTraits<Material> {
  static constexpr const char* kKind = "material";  // JSON: name, color, texture, font
  static std::shared_ptr<Material> Load(std::string_view path, std::string& error);
  static std::string PathOf(const std::shared_ptr<Material>& material);
};

template <typename T>
concept ResourceType = requires {
  ResourceTraits<T>::kKind;
};

// Whether a resource path names an existing file, without loading it (for checking data).
bool ResourceExists(std::string_view path);

}  // namespace tarnel::reflect

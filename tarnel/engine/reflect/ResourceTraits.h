#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <tarnel/base/Result.h>

namespace tarnel::reflect {

// Resource fields hold a std::shared_ptr<T> and are named in scene data by resource path
// (engine/services/Resources.h). The reflection knows no kind of resource: the header that
// defines T makes it one with a specialisation next to the type, so that every field of that
// type sees it:
//
//   template <>
//   struct ResourceTraits<Sprite> {
//     static constexpr const char* kKind = "sprite";  // named in faults: "a sprite"
//     static Result<std::shared_ptr<Sprite>> Load(std::string_view path);
//     static std::string PathOf(const std::shared_ptr<Sprite>& sprite);  // "" if made in code
//   };
//
// Loads go through the current engine's resource cache (engine/services/ResourceCache.h), so
// one path gives one shared object.
template <typename T>
struct ResourceTraits;

template <typename T>
concept ResourceType = requires {
  ResourceTraits<T>::kKind;
};

}  // namespace tarnel::reflect

#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

#include <tarnel/base/Result.h>
#include <tarnel/engine/services/Resources.h>

namespace tarnel {

class Engine;

// Objects made from resources named by path (sprites, fonts, materials), loaded once per engine
// and shared by everything that names the same path. The cache knows no kind of object: each
// kind brings the function that makes one from the resource's bytes, next to its own type.
class ResourceCache {
 public:
  explicit ResourceCache(Engine& engine);
  ResourceCache(const ResourceCache&) = delete;
  ResourceCache& operator=(const ResourceCache&) = delete;

  // The cache of the current engine; fails when no engine runs.
  static Result<ResourceCache*> Current();

  // Makes a T from a resource's bytes, or says why they are not one.
  template <typename T>
  using Maker = std::function<Result<std::shared_ptr<T>>(const ResourceBytes&)>;

  // The T loaded from `path`: the one made earlier, else `make` of the resource's bytes (a
  // failure is not kept, so a fixed file loads on the next try).
  template <typename T>
  Result<std::shared_ptr<T>> Load(std::string_view path, const Maker<T>& make) {
    auto makeAny = [&](const ResourceBytes& bytes) -> Result<Shared> {
      TARNEL_TRY(std::shared_ptr<T> made, make(bytes));
      return Shared(std::move(made));
    };
    TARNEL_TRY(Shared loaded, LoadAny(typeid(T), path, makeAny));
    return std::static_pointer_cast<T>(std::move(loaded));
  }

  // The path an object came from, or "" when this cache did not load it.
  std::string PathOf(const void* object) const;

 private:
  using Shared = std::shared_ptr<void>;
  Result<Shared> LoadAny(std::type_index type, std::string_view path,
                         const std::function<Result<Shared>(const ResourceBytes&)>& make);

  Engine& m_engine;
  std::map<std::pair<std::type_index, std::string>, Shared> m_byPath;
  std::map<const void*, std::string> m_paths;
};

}  // namespace tarnel

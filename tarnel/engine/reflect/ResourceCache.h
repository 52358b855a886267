#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace tarnel {

class Engine;
struct Sprite;
class Font;
struct Material;

// Resources named by path in scene data, loaded once per engine and shared by every field that
// names the same path. Failures come back as an error text (the caller reports the field).
class ResourceCache {
 public:
  explicit ResourceCache(Engine& engine);
  ~ResourceCache();

  std::shared_ptr<Sprite> LoadSprite(std::string_view path, std::string& error);
  std::shared_ptr<Font> LoadFont(std::string_view path, std::string& error);
  std::shared_ptr<Material> LoadMaterial(std::string_view path, std::string& error);
  // The path an object came from, or "" when this cache did not load it.
  std::string PathOf(const void* resource) const;
  bool Exists(std::string_view path) const;

 private:
  template <typename T, typename Make>
  std::shared_ptr<T> Load(std::string_view path, std::string& error, Make make);

  Engine& m_engine;
  std::map<std::string, std::shared_ptr<void>, std::less<>> m_byPath;
  std::map<const void*, std::string> m_paths;
};

}  // namespace tarnel

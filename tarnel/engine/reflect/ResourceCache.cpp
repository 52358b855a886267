/*
 * Loads sprites, fonts and materials by path and keeps them for as long as the cache lives. Each
 * public loader gives the template Load a function that turns the bytes into its own type, while
 * Load does the look-up, the reading through the Resources service and the bookkeeping. A material
 * goes back through LoadSprite and LoadFont for its parts, so those are shared as well. The
 * ResourceTraits functions at the end connect reflected fields to the cache of the current engine.
 */
#include <tarnel/engine/reflect/ResourceCache.h>

#include <nlohmann/json.hpp>

#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/reflect/ResourceTraits.h>
#include <tarnel/engine/render/Font.h>
#include <tarnel/engine/render/FontFace.h>
#include <tarnel/engine/render/FreeType.h>
#include <tarnel/engine/render/Texture2D.h>
#include <tarnel/engine/services/Resources.h>
#include <tarnel/engine/ui/Material.h>
#include <tarnel/engine/ui/Sprite.h>

namespace tarnel {

ResourceCache::ResourceCache(Engine& engine) : m_engine(engine) {}
ResourceCache::~ResourceCache() = default;

template <typename T, typename Make>
std::shared_ptr<T> ResourceCache::Load(std::string_view path, std::string& error, Make make) {
  auto found = m_byPath.find(path);
  if (found != m_byPath.end()) return std::static_pointer_cast<T>(found->second);
  ResourceBytes bytes = m_engine.Service<Resources>().LoadBytes(path);
  if (!bytes.ok()) {
    error = bytes.error;
    return nullptr;
  }
  std::shared_ptr<T> made = make(bytes);
  // A failed path is not remembered, so the next call reads it again. The make function has
  // already put the reason in `error`.
  if (!made) return nullptr;
  m_byPath.emplace(std::string(path), made);
  // m_byPath holds a reference to the object, so its address cannot be reused by another one while
  // it is a key here.
  m_paths[made.get()] = std::string(path);
  return made;
}

std::shared_ptr<Sprite> ResourceCache::LoadSprite(std::string_view path, std::string& error) {
  return Load<Sprite>(path, error, [&](const ResourceBytes& bytes) -> std::shared_ptr<Sprite> {
    auto texture = std::make_shared<Texture2D>();
    if (!texture->ReadPng(bytes.bytes)) {
      error = "'" + bytes.file.string() + "' is not a PNG image";
      return nullptr;
    }
    return Sprite::Create(std::move(texture), {}, std::string(path));
  });
}

std::shared_ptr<Font> ResourceCache::LoadFont(std::string_view path, std::string& error) {
  return Load<Font>(path, error, [&](const ResourceBytes& bytes) -> std::shared_ptr<Font> {
    auto library = FreeTypeLibrary::Create();
    if (!library) {
      error = "fonts are not available";
      return nullptr;
    }
    // The face is opened from the resolved file name, not from the bytes that Load has read.
    auto font = std::make_shared<Font>(
        std::vector<std::shared_ptr<FontFace>>{std::make_shared<FontFace>(library, bytes.file)});
    if (!font->available()) {
      error = "'" + bytes.file.string() + "' is not a usable font";
      return nullptr;
    }
    return font;
  });
}

std::shared_ptr<Material> ResourceCache::LoadMaterial(std::string_view path, std::string& error) {
  return Load<Material>(path, error, [&](const ResourceBytes& bytes) -> std::shared_ptr<Material> {
    // A material file: {"name": "...", "color": [r, g, b, a], "texture": path, "font": path}.
    auto json = nlohmann::json::parse(bytes.bytes.begin(), bytes.bytes.end(), nullptr, false);
    // The parse runs with exceptions off, so broken JSON comes back as a discarded value, which is
    // no object and ends here too.
    if (!json.is_object()) {
      error = "'" + bytes.file.string() + "' is not a JSON object";
      return nullptr;
    }
    auto material = Material::Create(json.value("name", std::string(path)));
    if (auto c = json.find("color"); c != json.end()) {
      // The size is tested before the elements are indexed. Whole numbers pass as well, so [1, 0,
      // 0, 1] is accepted and read as floats.
      if (!c->is_array() || c->size() != 4 || !(*c)[0].is_number() || !(*c)[1].is_number() ||
          !(*c)[2].is_number() || !(*c)[3].is_number()) {
        error = "'" + bytes.file.string() + "': color is not [r, g, b, a]";
        return nullptr;
      }
      material->color = {(*c)[0].get<float>(), (*c)[1].get<float>(), (*c)[2].get<float>(),
                         (*c)[3].get<float>()};
    }
    // A texture that is absent or not a string is skipped, but a path that does not load fails the
    // whole material, with `error` set by LoadSprite.
    if (auto t = json.find("texture"); t != json.end() && t->is_string()) {
      auto sprite = LoadSprite(t->get<std::string>(), error);
      if (!sprite) return nullptr;
      // The sprite itself stays cached under the texture's path. PathOf knows the sprite's
      // address, not that of the texture inside it.
      material->mainTexture = sprite->texture;
    }
    if (auto f = json.find("font"); f != json.end() && f->is_string()) {
      material->font = LoadFont(f->get<std::string>(), error);
      if (!material->font) return nullptr;
    }
    return material;
  });
}

std::string ResourceCache::PathOf(const void* resource) const {
  auto it = m_paths.find(resource);
  return it == m_paths.end() ? std::string() : it->second;
}

// A loaded path is answered without asking Resources. True means that the path is found, not that
// its content can be loaded.
bool ResourceCache::Exists(std::string_view path) const {
  return m_byPath.count(path) > 0 || m_engine.Service<Resources>().Find(path).has_value();
}

namespace reflect {
namespace {
// Returns null with `error` set when no engine runs, so the Load functions below can pass the
// failure straight on.
ResourceCache* Cache(std::string& error) {
  if (!Engine::HasCurrent()) {
    error = "resources are loaded only while an engine runs";
    return nullptr;
  }
  return &Engine::Current().Service<ResourceCache>();
}
// Null, no running engine and an object the cache did not load all give the same empty text.
std::string PathOfAny(const void* resource) {
  if (!resource || !Engine::HasCurrent()) return {};
  return Engine::Current().Service<ResourceCache>().PathOf(resource);
}
}  // namespace

std::shared_ptr<Sprite> ResourceTraits<Sprite>::Load(std::string_view path, std::string& error) {
  auto* cache = Cache(error);
  return cache ? cache->LoadSprite(path, error) : nullptr;
}
std::string ResourceTraits<Sprite>::PathOf(const std::shared_ptr<Sprite>& sprite) {
  return PathOfAny(sprite.get());
}
std::shared_ptr<Font> ResourceTraits<Font>::Load(std::string_view path, std::string& error) {
  auto* cache = Cache(error);
  return cache ? cache->LoadFont(path, error) : nullptr;
}
std::string ResourceTraits<Font>::PathOf(const std::shared_ptr<Font>& font) {
  return PathOfAny(font.get());
}
std::shared_ptr<Material> ResourceTraits<Material>::Load(std::string_view path,
                                                         std::string& error) {
  auto* cache = Cache(error);
  return cache ? cache->LoadMaterial(path, error) : nullptr;
}
std::string ResourceTraits<Material>::PathOf(const std::shared_ptr<Material>& material) {
  return PathOfAny(material.get());
}
bool ResourceExists(std::string_view path) {
  return Engine::HasCurrent() && Engine::Current().Service<ResourceCache>().Exists(path);
}

}  // namespace reflect
}  // namespace tarnel

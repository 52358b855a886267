// Materials named by resource path in scene data, shared through the resource cache.
#include <nlohmann/json.hpp>

#include <tarnel/engine/services/ResourceCache.h>
#include <tarnel/engine/ui/Material.h>
#include <tarnel/engine/ui/Sprite.h>

namespace tarnel {

namespace {

// Builds a material from the bytes of its JSON file. A missing name falls back to the resource
// path, and a missing color leaves the white that Create sets by default.
Result<std::shared_ptr<Material>> MakeMaterial(std::string_view path, const ResourceBytes& bytes) {
  const std::string file = "'" + bytes.file.string() + "'";
  // With exceptions turned off, malformed JSON comes back as a discarded value, which is not an
  // object, so the next check catches bad syntax too.
  auto json = nlohmann::json::parse(bytes.bytes.begin(), bytes.bytes.end(), nullptr, false);
  if (!json.is_object()) return Fail(file + " is not a JSON object");
  auto material = Material::Create(json.value("name", std::string(path)));
  if (auto c = json.find("color"); c != json.end()) {
    // Types are checked first because get<float> throws on a string. Integers pass too, as in [1,
    // 0, 0, 1].
    if (!c->is_array() || c->size() != 4 || !(*c)[0].is_number() || !(*c)[1].is_number() ||
        !(*c)[2].is_number() || !(*c)[3].is_number())
      return Fail(file + ": color is not [r, g, b, a]");
    material->color = {(*c)[0].get<float>(), (*c)[1].get<float>(), (*c)[2].get<float>(),
                       (*c)[3].get<float>()};
  }
  if (auto t = json.find("texture"); t != json.end() && t->is_string()) {
    TARNEL_TRY(std::shared_ptr<Sprite> sprite,
               reflect::ResourceTraits<Sprite>::Load(t->get<std::string>()));
    material->mainTexture = sprite->texture;
  }
  if (auto f = json.find("font"); f != json.end() && f->is_string()) {
    TARNEL_TRY(material->font, reflect::ResourceTraits<Font>::Load(f->get<std::string>()));
  }
  return material;
}

}  // namespace

Result<std::shared_ptr<Material>> reflect::ResourceTraits<Material>::Load(std::string_view path) {
  TARNEL_TRY(ResourceCache * cache, ResourceCache::Current());
  // The lambda holds path as a view, so it must not run after the caller's string is gone.
  return cache->Load<Material>(
      path, [path](const ResourceBytes& bytes) { return MakeMaterial(path, bytes); });
}

// Looks the material up by its address. A null material or the lack of a current cache gives an
// empty path.
std::string reflect::ResourceTraits<Material>::PathOf(const std::shared_ptr<Material>& material) {
  Result<ResourceCache*> cache = ResourceCache::Current();
  return material && cache ? (*cache)->PathOf(material.get()) : std::string();
}

}  // namespace tarnel

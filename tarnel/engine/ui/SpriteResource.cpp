// Sprites named by resource path in scene data and materials, shared through the resource cache.
#include <tarnel/engine/services/ResourceCache.h>
#include <tarnel/engine/ui/Sprite.h>

namespace tarnel {

Result<std::shared_ptr<Sprite>> reflect::ResourceTraits<Sprite>::Load(std::string_view path) {
  TARNEL_TRY(ResourceCache * cache, ResourceCache::Current());
  // The loader captures `path` as a view, so it may run just while the caller's characters live;
  // the sprite's name takes its own copy.
  return cache->Load<Sprite>(
      path, [path](const ResourceBytes& bytes) -> Result<std::shared_ptr<Sprite>> {
        Result<Texture2D> texture = Texture2D::FromPng(bytes.bytes);
        // A failed decode becomes an error that names the file, and no sprite is made.
        if (!texture) return Fail("'" + bytes.file.string() + "' is not a PNG image");
        return Sprite::Create(std::make_shared<Texture2D>(std::move(*texture)), {},
                              std::string(path));
      });
}

// Looks the sprite up by its address. A null sprite or the lack of a current cache gives an empty
// string.
std::string reflect::ResourceTraits<Sprite>::PathOf(const std::shared_ptr<Sprite>& sprite) {
  Result<ResourceCache*> cache = ResourceCache::Current();
  return sprite && cache ? (*cache)->PathOf(sprite.get()) : std::string();
}

}  // namespace tarnel

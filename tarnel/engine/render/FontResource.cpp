// Fonts named by resource path in scene data and materials, shared through the resource cache.
#include <tarnel/engine/render/Font.h>
#include <tarnel/engine/render/FontFace.h>
#include <tarnel/engine/render/FreeType.h>
#include <tarnel/engine/services/ResourceCache.h>

namespace tarnel {

// Makes a font of a single face with no fallback behind it. Asking available() before returning
// turns an unusable file into a failure that names it, rather than a font handed out as if it
// worked.
Result<std::shared_ptr<Font>> reflect::ResourceTraits<Font>::Load(std::string_view path) {
  TARNEL_TRY(ResourceCache * cache, ResourceCache::Current());
  return cache->Load<Font>(path, [](const ResourceBytes& bytes) -> Result<std::shared_ptr<Font>> {
    auto library = FreeTypeLibrary::Create();
    if (!library) return Fail("fonts are not available");
    auto font = std::make_shared<Font>(
        std::vector<std::shared_ptr<FontFace>>{std::make_shared<FontFace>(library, bytes.file)});
    if (!font->available()) return Fail("'" + bytes.file.string() + "' is not a usable font");
    return font;
  });
}

// A null font, or no current cache, gives an empty string instead of an error.
std::string reflect::ResourceTraits<Font>::PathOf(const std::shared_ptr<Font>& font) {
  Result<ResourceCache*> cache = ResourceCache::Current();
  return font && cache ? (*cache)->PathOf(font.get()) : std::string();
}

}  // namespace tarnel

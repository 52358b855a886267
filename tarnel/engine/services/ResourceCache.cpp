/*
 * Keeps each object made from a resource under its type and path, so a repeated request returns
 * the same object without reading the file again.
 */
#include <tarnel/engine/services/ResourceCache.h>

#include <tarnel/engine/core/Engine.h>

namespace tarnel {

ResourceCache::ResourceCache(Engine& engine) : m_engine(engine) {}

Result<ResourceCache*> ResourceCache::Current() {
  if (!Engine::HasCurrent()) return Fail("resources are loaded only while an engine runs");
  return &Engine::Current().Service<ResourceCache>();
}

Result<ResourceCache::Shared> ResourceCache::LoadAny(
    std::type_index type, std::string_view path,
    const std::function<Result<Shared>(const ResourceBytes&)>& make) {
  // The type is part of the key, so Load's static cast back to T meets just objects stored as T.
  auto key = std::make_pair(type, std::string(path));
  if (auto found = m_byPath.find(key); found != m_byPath.end()) return found->second;
  TARNEL_TRY(ResourceBytes bytes, m_engine.Service<Resources>().LoadBytes(path));
  TARNEL_TRY(Shared made, make(bytes));
  // m_byPath shares ownership of the object, so this address is not reused while the entry stands.
  m_paths[made.get()] = std::string(path);
  m_byPath.emplace(std::move(key), made);
  return made;
}

std::string ResourceCache::PathOf(const void* object) const {
  auto it = m_paths.find(object);
  return it == m_paths.end() ? std::string() : it->second;
}

}  // namespace tarnel

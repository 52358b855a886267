#pragma once

// The checked form of a scene file, shared by the reader, the value writer and the
// instantiation (engine/scene internals).

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <tarnel/engine/reflect/ClassInfo.h>
#include <tarnel/engine/scene/SceneDocument.h>

namespace tarnel {
class Component;
class SceneObject;
}  // namespace tarnel

namespace tarnel::scene {

using Json = nlohmann::json;
struct Node;

// The roots paths start from, as the file that names them calls them.
struct Scope {
  std::string file;
  std::vector<std::pair<std::string, Node*>> roots;
};

// Values written in one file for one thing (a component, a transform).
struct Layer {
  const Json* json;
  const Scope* scope;
};

struct ComponentData {
  const reflect::ClassInfo* cls = nullptr;
  std::vector<Layer> layers;
};

struct Node {
  std::string name;
  bool active = true;
  Node* parent = nullptr;
  std::vector<Layer> transform;
  std::vector<Layer> rect;
  std::vector<ComponentData> components;
  std::vector<std::unique_ptr<Node>> children;
  // Filled while instantiating.
  mutable SceneObject* created = nullptr;
  mutable std::vector<Component*> createdComponents;

  std::string Path() const;
  // The first child of that name. A long list (a board, a generated scene) is looked up
  // through an index, so resolving a path to each of n siblings is not n squared.
  Node* Child(std::string_view childName) const;

 private:
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  // Children are only ever appended and keep their names, so the index grows from where it
  // stopped; names point into the children themselves.
  mutable std::unordered_map<std::string_view, Node*, NameHash, std::equal_to<>> m_childIndex;
  mutable size_t m_indexed = 0;
};

// The node a path names in a scope, or nullptr.
Node* Resolve(const Scope& scope, std::string_view path);

}  // namespace tarnel::scene

namespace tarnel {

struct SceneDocument::Data {
  std::string name;
  std::vector<std::unique_ptr<scene::Json>> texts;  // the parsed files, kept for the layers
  std::vector<std::unique_ptr<scene::Scope>> scopes;
  std::vector<std::unique_ptr<scene::Node>> roots;
  int objectCount = 0;
};

}  // namespace tarnel

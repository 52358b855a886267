/*
 * Turns the text of a scene file into a checked tree of nodes and creates scene objects from it.
 * Read parses the text, TreeBuilder expands prefabs into Nodes, and a ValueWriter in Check mode
 * then walks the tree; one new fault means no document. Component and transform values stay in the
 * JSON: nodes hold layers, pointers to a JSON value and to the scope its paths start from, and
 * Data owns both. Populate creates the objects, writes their values and deactivates, in that
 * order.
 */
#include <tarnel/engine/scene/SceneDocument.h>

#include <map>

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/Scene.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/core/Transform.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/scene/SceneData.h>
#include <tarnel/engine/scene/SceneValues.h>
#include <tarnel/engine/ui/RectTransform.h>

namespace tarnel {

using scene::Json;
using scene::Layer;
using scene::Node;
using scene::Scope;

namespace scene {

std::string Node::Path() const {
  return parent ? parent->Path() + "/" + name : name;
}

// Up to 16 children are scanned. A longer list is indexed on demand: with 20 children the first
// lookup adds 20 entries, and after 5 more are appended the next adds only those 5. Renaming or
// removing a child would break this, as the keys view the children's own names.
Node* Node::Child(std::string_view childName) const {
  constexpr size_t kScanned = 16;  // below this a scan is quicker than hashing
  if (children.size() <= kScanned) {
    for (const auto& child : children)
      if (child->name == childName) return child.get();
    return nullptr;
  }
  for (; m_indexed < children.size(); ++m_indexed) {
    Node* child = children[m_indexed].get();
    m_childIndex.emplace(std::string_view(child->name), child);  // the first of a name stays
  }
  const auto found = m_childIndex.find(childName);
  return found == m_childIndex.end() ? nullptr : found->second;
}

// Looks up the first segment among the scope's roots and each further one among the children of
// the node found so far. "Canvas/Row/Play" is root "Canvas", then Child("Row"), then
// Child("Play"); a segment without a match gives nullptr. Of two roots with one name the first
// wins.
Node* Resolve(const Scope& scope, std::string_view path) {
  if (path.empty()) return nullptr;
  const size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  Node* node = nullptr;
  for (const auto& [name, root] : scope.roots)
    if (name == first) {
      node = root;
      break;
    }
  while (node && slash != std::string_view::npos) {
    path.remove_prefix(path.find('/') + 1);
    const size_t next = path.find('/');
    node = node->Child(path.substr(0, next));
    if (next == std::string_view::npos) break;
  }
  return node;
}

namespace {

// Roots have depth 0 and only a depth above 64 is refused, so a tree has at most 65 levels.
constexpr int kMaxObjectDepth = 64;
// Compared with the length of prefabStack, which holds the scene's own name as well: 15 prefabs
// can be open inside one another, the 16th is refused.
constexpr int kMaxPrefabDepth = 16;

// Builds the object tree of a file, prefabs expanded.
class TreeBuilder {
 public:
  TreeBuilder(SceneDocument::Data& data, const SceneFileReader& reader,
              std::vector<SceneFault>& faults)
      : m_data(data), m_reader(reader), m_faults(faults) {}

  // The root list of a parsed file (its "objects"), or nullptr with a fault.
  const Json* Objects(const Json& file, const std::string& name) {
    if (!file.is_object()) {
      m_faults.push_back({name, "", "", "a scene file is a JSON object"});
      return nullptr;
    }
    for (const auto& [key, value] : file.items())
      if (key != "objects")
        m_faults.push_back({name, "", key, "unknown key (a scene file has \"objects\")"});
    auto objects = file.find("objects");
    if (objects == file.end() || !objects->is_array()) {
      m_faults.push_back({name, "", "objects", "expected a list of objects"});
      return nullptr;
    }
    return &*objects;
  }

  // An object that could not be built is left out, its fault being recorded already. The raw
  // pointer put into scope.roots stays valid when the unique_ptr moves into out.
  void BuildList(const Json& list, Node* parent, std::vector<std::unique_ptr<Node>>& out,
                 Scope& scope, bool roots, int depth) {
    for (const Json& object : list) {
      auto node = Build(object, parent, scope, depth, nullptr);
      if (!node) continue;
      if (roots) scope.roots.emplace_back(node->name, node.get());
      out.push_back(std::move(node));
    }
  }

  const Json* Parse(const std::string& name, const std::string& text, const std::string& from) {
    try {
      // The parse finishes before push_back, so a throw leaves texts as it was. Each Json sits in
      // its own heap block, which keeps pointers into it valid while more files are added.
      m_data.texts.push_back(std::make_unique<Json>(Json::parse(text)));
    } catch (const Json::exception& e) {
      m_faults.push_back({name, "", "", std::string("not JSON: ") + e.what()});
      (void)from;
      return nullptr;
    }
    return m_data.texts.back().get();
  }

  // Names of the files being expanded, outermost first. Read puts the scene's own name at the
  // bottom, so a scene that uses itself as a prefab is found as a cycle too.
  std::vector<std::string> prefabStack;

 private:
  void Fault(const Scope& scope, const Node* node, std::string field, std::string message) {
    m_faults.push_back(
        {scope.file, node ? node->Path() : std::string(), std::move(field), std::move(message)});
  }

  // Builds one object and, through BuildList, everything below it. Null means a fault was recorded
  // and the object is dropped; lesser faults keep the node so that the rest of it is checked too.
  std::unique_ptr<Node> Build(const Json& json, Node* parent, Scope& scope, int depth,
                              const std::string* rename) {
    auto node = std::make_unique<Node>();
    node->parent = parent;
    if (!json.is_object()) {
      node->name = "?";
      Fault(scope, node.get(), "",
            "an object is a JSON object, got " + std::string(json.type_name()));
      return nullptr;
    }
    if (depth > kMaxObjectDepth) {
      Fault(scope, parent, "children", "objects nested too deeply");
      return nullptr;
    }
    auto nameIt = json.find("name");
    // Checked before the prefab branch because BuildPrefab reads the instance's name with
    // get<std::string>(), which throws on any other type.
    if (nameIt != json.end() && !nameIt->is_string()) {
      Fault(scope, parent, "name", "expected a text");
      return nullptr;
    }
    // Comes before the test for a missing name: an instance may leave its name out and take that
    // of the prefab's root.
    if (json.contains("prefab")) return BuildPrefab(json, parent, scope, depth);
    if (nameIt == json.end()) {
      node->name = "?";
      Fault(scope, node.get(), "name", "an object needs a name");
      return nullptr;
    }
    node->name = rename ? *rename : nameIt->get<std::string>();
    m_data.objectCount++;
    // The layers store the address of value inside the parsed file, not a copy, together with the
    // scope its paths are read in.
    for (const auto& [key, value] : json.items()) {
      if (key == "name" || key == "children") continue;
      if (key == "active") {
        if (!value.is_boolean())
          Fault(scope, node.get(), key, "expected true or false");
        else
          node->active = value.get<bool>();
      } else if (key == "transform" || key == "rect") {
        if (!value.is_object()) {
          Fault(scope, node.get(), key, "expected an object");
          continue;
        }
        (key == "rect" ? node->rect : node->transform).push_back({&value, &scope});
      } else if (key == "components") {
        AddComponents(value, *node, scope);
      } else {
        Fault(scope, node.get(), key,
              "unknown key (name, active, transform, rect, components, children, prefab)");
      }
    }
    if (!node->rect.empty() && !node->transform.empty())
      Fault(scope, node.get(), "rect", "an object has a transform or a rect, not both");
    if (auto children = json.find("children"); children != json.end()) {
      if (!children->is_array())
        Fault(scope, node.get(), "children", "expected a list of objects");
      else
        BuildList(*children, node.get(), node->children, scope, false, depth + 1);
    }
    return node;
  }

  void AddComponents(const Json& list, Node& node, const Scope& scope) {
    if (!list.is_array()) {
      Fault(scope, &node, "components", "expected a list of components");
      return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
      const Json& c = list[i];
      const std::string where = "components[" + std::to_string(i) + "]";
      auto type = c.is_object() ? c.find("type") : c.end();
      if (!c.is_object() || type == c.end() || !type->is_string()) {
        Fault(scope, &node, where, "a component is an object with a \"type\"");
        continue;
      }
      const std::string& typeName = type->get_ref<const std::string&>();
      const reflect::ClassInfo* cls = reflect::Registry::Instance().FindClass(typeName);
      if (!cls || !cls->isComponent()) {
        Fault(scope, &node, where, "unknown component type '" + typeName + "'");
        continue;
      }
      if (cls->DerivesFrom(reflect::ClassOf<Transform>())) {
        Fault(scope, &node, where, "the transform is given as \"transform\" or \"rect\"");
        continue;
      }
      if (!cls->creatable()) {
        Fault(scope, &node, where, typeName + " cannot be added (abstract)");
        continue;
      }
      // The first layer is the whole component object, "type" included; overrides and settings
      // from instances append theirs behind it.
      node.components.push_back({cls, {{&c, &scope}}});
    }
  }

  // Replaces an instance by the single root object of its prefab file. The root is built in a
  // scope of its own, then what the instance says is added as further layers in the outer file's
  // scope.
  std::unique_ptr<Node> BuildPrefab(const Json& json, Node* parent, Scope& outer, int depth) {
    const auto& prefab = json["prefab"];
    auto fault = [&](std::string field, std::string message) {
      m_faults.push_back({outer.file, parent ? parent->Path() : std::string(), std::move(field),
                          std::move(message)});
      return nullptr;
    };
    if (!prefab.is_string()) return fault("prefab", "expected a prefab name");
    std::string name = prefab.get<std::string>();
    if (name.ends_with(".json")) name.resize(name.size() - 5);  // the file's name reads too
    for (const auto& [key, value] : json.items())
      if (key != "prefab" && key != "name" && key != "active" && key != "transform" &&
          key != "rect" && key != "set" && key != "overrides" && key != "children")
        return fault(key,
                     "unknown key of a prefab instance (prefab, name, active, transform, "
                     "rect, set, overrides, children)");
    // If scene "menu" uses a, a uses b and b uses a again, the stack is menu, a, b and the message
    // reads "menu -> a -> b -> a".
    for (const std::string& open : prefabStack)
      if (open == name) {
        std::string cycle;
        for (const std::string& p : prefabStack) cycle += p + " -> ";
        return fault("prefab", "prefab cycle: " + cycle + name);
      }
    if (static_cast<int>(prefabStack.size()) >= kMaxPrefabDepth)
      return fault("prefab", "prefabs nested too deeply");
    std::string text, error;
    if (!m_reader || !m_reader(name, text, error))
      return fault("prefab",
                   "prefab '" + name + "' not found" + (error.empty() ? "" : ": " + error));
    const Json* file = Parse(name, text, outer.file);
    if (!file) return nullptr;
    const Json* objects = Objects(*file, name);
    if (!objects) return nullptr;
    if (objects->size() != 1)
      return fault("prefab", "prefab '" + name + "' must have exactly one root object");
    const Json& root = (*objects)[0];
    // Build hands an object with "prefab" on to BuildPrefab before it looks at rename, so an
    // instance as prefab root would lose the name passed below.
    if (!root.is_object() || !root.contains("name") || !root["name"].is_string() ||
        root.contains("prefab"))
      return fault("prefab", "the root of prefab '" + name + "' must be a named object");

    // Every instance gets its own scope, and its own parse of the file, because the scope's root
    // points at the node of this one instance.
    m_data.scopes.push_back(std::make_unique<Scope>());
    Scope& inner = *m_data.scopes.back();
    inner.file = name;
    std::string rename = root["name"].get<std::string>();
    if (auto n = json.find("name"); n != json.end()) rename = n->get<std::string>();
    // The name is open only while the prefab's own content is built. Objects the instance adds
    // under "children" come after the pop, so they may use the same prefab again without forming a
    // cycle.
    prefabStack.push_back(name);
    auto node = Build(root, parent, inner, depth, &rename);
    prefabStack.pop_back();
    if (!node) return nullptr;
    // Registered under the name in the prefab file, not the instance's: with root "Key" renamed to
    // "Play", a path "Key/Label" written in the prefab still resolves.
    inner.roots.emplace_back(root["name"].get<std::string>(), node.get());

    // nlohmann::json iterates keys in sorted order, whatever the file says. So "children" are in
    // place before "overrides" and "set" look up paths, and the layers of "overrides" come before
    // those of "set".
    for (const auto& [key, value] : json.items()) {
      if (key == "active") {
        if (!value.is_boolean())
          Fault(outer, node.get(), key, "expected true or false");
        else
          node->active = value.get<bool>();
      } else if (key == "transform" || key == "rect") {
        if (!value.is_object()) {
          Fault(outer, node.get(), key, "expected an object");
          continue;
        }
        (key == "rect" ? node->rect : node->transform).push_back({&value, &outer});
      } else if (key == "overrides") {
        AddOverrides(value, *node, inner, outer);
      } else if (key == "set") {
        AddSettings(value, *node, inner, outer);
      } else if (key == "children") {
        if (!value.is_array())
          Fault(outer, node.get(), key, "expected a list of objects");
        else
          BuildList(value, node.get(), node->children, outer, false, depth + 1);
      }
    }
    return node;
  }

  void AddOverrides(const Json& list, Node& root, const Scope& inner, const Scope& outer) {
    if (!list.is_array()) {
      Fault(outer, &root, "overrides", "expected a list of overrides");
      return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
      const Json& o = list[i];
      const std::string where = "overrides[" + std::to_string(i) + "]";
      if (!o.is_object() || !o.contains("component") || !o["component"].is_string() ||
          !o.contains("fields") || !o["fields"].is_object() ||
          (o.contains("path") && !o["path"].is_string())) {
        Fault(outer, &root, where,
              "an override is {\"path\": text, \"component\": type, \"fields\": {...}}");
        continue;
      }
      for (const auto& [key, value] : o.items())
        if (key != "path" && key != "component" && key != "fields")
          Fault(outer, &root, where + "." + key, "unknown key (path, component, fields)");
      const std::string path = o.value("path", std::string());
      Node* target = &root;
      if (!path.empty()) {
        // Override paths start below the prefab's root, while Resolve wants the root's name first:
        // "Label" under root "Key" is looked up as "Key/Label".
        std::string full = inner.roots.empty() ? std::string() : inner.roots.front().first;
        target = Resolve(inner, full + "/" + path);
      }
      if (!target) {
        Fault(outer, &root, where, "no object '" + path + "' in the prefab");
        continue;
      }
      const std::string& typeName = o["component"].get_ref<const std::string&>();
      scene::ComponentData* found = nullptr;
      // Takes the first component whose class has exactly this name: a base class name does not
      // match, and a second component of the same type is not reached.
      for (auto& c : target->components)
        if (c.cls->name() == typeName) {
          found = &c;
          break;
        }
      if (!found) {
        Fault(outer, target, where, "the object has no " + typeName);
        continue;
      }
      found->layers.push_back({&o["fields"], &outer});
    }
  }

  // "set": {"[path/]Type.field": value, "[path/]rect.anchoredPosition": [x, y],
  // "[path/]active": false}: the values of one component (or one transform) of one object
  // make one layer, applied after the overrides.
  void AddSettings(const Json& set, Node& root, const Scope& inner, const Scope& outer) {
    if (!set.is_object()) {
      Fault(outer, &root, "set", "expected an object of \"[path/]Type.field\": value");
      return;
    }
    // Collects the fields set on one component or transform. "Button.a": 1 and "Button.b": 2 end
    // up in one object {"a": 1, "b": 2}, pushed as a single layer after the loop. The layers
    // pointer identifies the group.
    struct Group {
      Node* target;
      std::string part;  // a component type, "rect" or "transform"
      std::vector<Layer>* layers;
      Json fields = Json::object();
    };
    std::vector<Group> groups;
    for (const auto& [key, value] : set.items()) {
      const std::string where = "set." + key;
      // The last slash ends the path: "Row/Key/Button.label" gives the path "Row/Key" and
      // "Button.label", which the first dot then splits into type and field.
      const size_t slash = key.rfind('/');
      const std::string path = slash == std::string::npos ? std::string() : key.substr(0, slash);
      const std::string last = slash == std::string::npos ? key : key.substr(slash + 1);
      Node* target = &root;
      if (!path.empty()) {
        const std::string top = inner.roots.empty() ? std::string() : inner.roots.front().first;
        target = Resolve(inner, top + "/" + path);
      }
      if (!target) {
        Fault(outer, &root, where, "no object '" + path + "' in the prefab");
        continue;
      }
      if (last == "active") {
        if (!value.is_boolean())
          Fault(outer, target, where, "expected true or false");
        else
          target->active = value.get<bool>();
        continue;
      }
      const size_t dot = last.find('.');
      if (dot == std::string::npos || dot == 0 || dot + 1 == last.size()) {
        Fault(outer, &root, where,
              "expected \"[path/]Type.field\", \"[path/]rect.name\", "
              "\"[path/]transform.name\" or \"[path/]active\"");
        continue;
      }
      const std::string part = last.substr(0, dot);
      std::vector<Layer>* layers = nullptr;
      if (part == "rect" || part == "transform") {
        const bool rect = part == "rect";
        // An object with neither kind so far accepts either. A resulting rect layer is also what
        // makes CreateObjects add a RectTransform.
        if (!(rect ? target->transform : target->rect).empty()) {
          Fault(
              outer, target, where,
              std::string("the object has a ") + (rect ? "transform" : "rect") + ", not a " + part);
          continue;
        }
        layers = rect ? &target->rect : &target->transform;
      } else {
        for (auto& c : target->components)
          if (c.cls->name() == part) {
            layers = &c.layers;
            break;
          }
        if (!layers) {
          Fault(outer, target, where, "the object has no " + part);
          continue;
        }
      }
      Group* group = nullptr;
      for (Group& g : groups)
        if (g.layers == layers) group = &g;
      if (!group) group = &groups.emplace_back(Group{target, part, layers});
      group->fields[last.substr(dot + 1)] = value;
    }
    for (Group& group : groups) {
      // The merged fields exist in no file, so texts takes them over to keep the layer's pointer
      // valid for the life of the document.
      m_data.texts.push_back(std::make_unique<Json>(std::move(group.fields)));
      group.layers->push_back({m_data.texts.back().get(), &outer});
    }
  }

  SceneDocument::Data& m_data;
  const SceneFileReader& m_reader;
  std::vector<SceneFault>& m_faults;
};

void CheckValues(const Node& node, scene::ValueWriter& writer) {
  writer.WriteNode(node);
  for (const auto& child : node.children) CheckValues(*child, writer);
}

// Works top down, since a child is made through its parent. createdComponents runs parallel to
// components, entry i for entry i, and is cleared first so that a second Populate does not append.
// An empty "rect": {} still makes a layer and so a RectTransform.
void CreateObjects(const Node& node, Scene& scene, SceneObject* parent) {
  SceneObject* object =
      parent ? parent->CreateChild(node.name) : scene.CreateSceneObject(node.name);
  node.created = object;
  if (!node.rect.empty()) object->AddComponent<RectTransform>();
  node.createdComponents.clear();
  for (const auto& c : node.components) node.createdComponents.push_back(c.cls->AddTo(*object));
  for (const auto& child : node.children) CreateObjects(*child, scene, object);
}

// Needs created and createdComponents filled for the whole tree, since a value can refer to an
// object further on.
void WriteValues(const Node& node, scene::ValueWriter& writer) {
  writer.WriteNode(node);
  for (const auto& child : node.children) WriteValues(*child, writer);
}

// Handles children before their parent and touches only nodes marked inactive; created must be
// set.
void Activate(const Node& node) {
  for (const auto& child : node.children) Activate(*child);
  if (!node.active) node.created->SetActive(false);
}

void Print(const Node& node, int depth, std::ostream& out) {
  out << std::string(static_cast<size_t>(depth) * 2, ' ') << node.name;
  if (!node.active) out << " (inactive)";
  out << (node.rect.empty() ? "" : " [rect]");
  if (!node.components.empty()) {
    out << ":";
    for (const auto& c : node.components) out << " " << c.cls->name();
  }
  out << "\n";
  for (const auto& child : node.children) Print(*child, depth + 1, out);
}

}  // namespace
}  // namespace scene

std::string SceneFault::ToString() const {
  std::string out = file;
  if (!object.empty()) out += ": " + object;
  if (!field.empty()) out += ": " + field;
  return out + ": " + message;
}

SceneDocument::SceneDocument(std::unique_ptr<Data> data) : m_data(std::move(data)) {}
// Defined here, where Data is complete, as unique_ptr needs the full type to delete it.
SceneDocument::~SceneDocument() = default;

std::unique_ptr<SceneDocument> SceneDocument::Read(std::string name, std::string_view text,
                                                   const SceneFileReader& reader,
                                                   std::vector<SceneFault>& faults) {
  // The caller's list may already hold faults, so only growth beyond this count rejects the
  // document.
  const size_t before = faults.size();
  auto data = std::make_unique<Data>();
  data->name = name;
  scene::TreeBuilder builder(*data, reader, faults);
  const Json* file = builder.Parse(name, std::string(text), "");
  const Json* objects = file ? builder.Objects(*file, name) : nullptr;
  if (objects) {
    data->scopes.push_back(std::make_unique<Scope>());
    Scope& top = *data->scopes.back();
    top.file = name;
    builder.prefabStack.push_back(name);
    builder.BuildList(*objects, nullptr, data->roots, top, true, 0);
    // Values are checked even if building found faults, so both kinds are reported together; by
    // now all the roots are in scope.
    scene::ValueWriter writer(scene::ValueWriter::Mode::Check, faults);
    for (const auto& root : data->roots) scene::CheckValues(*root, writer);
    writer.ValidateComponents();
  }
  if (faults.size() != before) return nullptr;
  return std::unique_ptr<SceneDocument>(new SceneDocument(std::move(data)));
}

const std::string& SceneDocument::name() const {
  return m_data->name;
}

int SceneDocument::objectCount() const {
  return m_data->objectCount;
}

void SceneDocument::Populate(Scene& scene) const {
  // All roots are created before a value is written, and all values are written before an object
  // is deactivated. Each call overwrites the object pointers the nodes keep from the call before.
  for (const auto& root : m_data->roots) scene::CreateObjects(*root, scene, nullptr);
  std::vector<SceneFault> faults;  // stays empty: the values were checked
  scene::ValueWriter writer(scene::ValueWriter::Mode::Create, faults);
  for (const auto& root : m_data->roots) scene::WriteValues(*root, writer);
  for (const auto& root : m_data->roots) scene::Activate(*root);
}

void SceneDocument::PrintTree(std::ostream& out) const {
  for (const auto& root : m_data->roots) scene::Print(*root, 0, out);
}

}  // namespace tarnel

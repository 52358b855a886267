/*
 * Turns the JSON layers of scene nodes into values on transforms, components and their reflected
 * fields, and collects a fault for what does not fit. WriteNode handles the transform first and
 * then the components; WriteField sends records, owned lists and event bindings to their own
 * writers and passes other values through Convert before setting them. Create mode writes into
 * objects that must exist already. Check mode fills detached instances of the classes that have
 * validation hooks and keeps them in m_pending, so ValidateComponents has to come after the nodes
 * are written. Hooks can then look up references, the holder and other instances.
 */
#include <tarnel/engine/scene/SceneValues.h>

#include <cmath>
#include <limits>

#include <tarnel/base/Log.h>
#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/core/Transform.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/ui/RectTransform.h>

namespace tarnel::scene {

namespace {

// WriteField refuses a depth greater than this, so a field at depth 32 is still written and one at
// 33 is a fault. The limit bounds the recursion through WriteRecord and WriteOwnedList, which a
// deeply nested file could otherwise drive until the stack runs out.
constexpr int kMaxDepth = 32;  // records and owned objects inside each other

// Takes whole numbers as well as fractions. The range is tested on the double before it is
// narrowed: 1e39 is finite as a double but larger than a float can hold, so it is refused. `out`
// is left alone on failure.
bool ReadFloat(const Json& json, float& out) {
  if (!json.is_number()) return false;
  const double v = json.get<double>();
  if (!std::isfinite(v) || std::abs(v) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(v);
  return true;
}

// Accepts a whole number however it is spelled: 3 and 3.0 both give 3, while 3.5 and anything
// outside 32 bits fail. `out` changes only on success.
bool ReadInt(const Json& json, int32_t& out) {
  if (json.is_number_integer()) {
    // Unsigned values need their own test. Read as int64_t, 18446744073709551615 would wrap to -1
    // and pass the range check below.
    if (json.is_number_unsigned()) {
      const auto v = json.get<uint64_t>();
      if (v > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
      out = static_cast<int32_t>(v);
      return true;
    }
    const auto v = json.get<int64_t>();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
      return false;
    out = static_cast<int32_t>(v);
    return true;
  }
  if (json.is_number_float()) {
    const double v = json.get<double>();
    // NaN differs from its own truncation, so the first test refuses it; infinity passes that one
    // and is stopped by the range. The cast below is therefore always in range.
    if (v != std::trunc(v) || v < std::numeric_limits<int32_t>::min() ||
        v > std::numeric_limits<int32_t>::max())
      return false;
    out = static_cast<int32_t>(v);
    return true;
  }
  return false;
}

// [x, y] or [x, y, z] ... of `min`..`max` numbers.
bool ReadFloats(const Json& json, size_t min, size_t max, float* out) {
  // `out` needs room for `max` numbers. A shorter list leaves the remaining entries as the caller
  // set them, which is how defaults for a missing last number work. When a later element fails,
  // the earlier ones are already in `out`, so callers must drop it on false.
  if (!json.is_array() || json.size() < min || json.size() > max) return false;
  for (size_t i = 0; i < json.size(); ++i)
    if (!ReadFloat(json[i], out[i])) return false;
  return true;
}

std::string JsonKind(const Json& json) {
  return json.type_name();
}

// The direction matters: `from` is what an event passes, `to` what an operation takes. An Int may
// go to a Float but not the reverse, and a component may go where one of its base classes is
// taken. Enums must be the same type, while the two text kinds are interchangeable.
bool Compatible(const reflect::FieldType& from, const reflect::FieldType& to) {
  if (from.kind == to.kind) {
    if (from.kind == reflect::Kind::Enum) return from.type == to.type;
    if (from.kind == reflect::Kind::Component) {
      const reflect::ClassInfo* a = from.classInfo();
      const reflect::ClassInfo* b = to.classInfo();
      return a && b && a->DerivesFrom(*b);
    }
    return true;
  }
  using reflect::Kind;
  if (from.kind == Kind::Int && to.kind == Kind::Float) return true;
  if ((from.kind == Kind::Text || from.kind == Kind::Text16) &&
      (to.kind == Kind::Text || to.kind == Kind::Text16))
    return true;
  return false;
}

// What a reference to `node` names, for the validation hooks.
reflect::Referent ReferentOf(const Node& node) {
  reflect::Referent r;
  r.path = node.Path();
  // The transform is not among node.components, so its class is added first. A node with at least
  // one rect layer counts as having a RectTransform.
  r.components.push_back(node.rect.empty() ? &reflect::ClassOf<Transform>()
                                           : &reflect::ClassOf<RectTransform>());
  for (const ComponentData& c : node.components) r.components.push_back(c.cls);
  return r;
}

}  // namespace

ValueWriter::ValueWriter(Mode mode, std::vector<SceneFault>& faults)
    : m_mode(mode), m_faults(faults) {}
ValueWriter::~ValueWriter() = default;

// Looks up what WriteField recorded in Check mode. The key holds the address of the part that
// declares the field, as Upcast gives it, so for an inherited field `owner` must be the base part
// and not the start of the whole object. Null means nothing was recorded.
const reflect::Referent* ValueWriter::Reference(const void* owner, std::string_view field) const {
  auto found = m_references.find({owner, std::string(field)});
  return found == m_references.end() ? nullptr : &found->second;
}

// Set only while Validate runs a hook for something that sits on a node; at other times this is
// null.
const reflect::Referent* ValueWriter::Holder() const {
  return m_hasHolder ? &m_holder : nullptr;
}

// Finds only components waiting in m_pending, which are those whose classes have a validation
// hook. dynamic_cast to void* gives the start of the complete object, matching p.cls, and Upcast
// moves from there to the `cls` part. The pointers stay good as long as m_pending owns the
// instances.
std::vector<const void*> ValueWriter::Instances(const reflect::ClassInfo& cls) const {
  std::vector<const void*> found;
  for (const Pending& p : m_pending)
    if (p.cls->DerivesFrom(cls))
      found.push_back(
          reflect::ClassInfo::Upcast({dynamic_cast<void*>(p.instance.get()), p.cls}, cls));
  return found;
}

// Call once, after every node has been written: hooks see only the instances pending by then. The
// list is not emptied, so a second call would report the same faults again.
void ValueWriter::ValidateComponents() {
  for (const Pending& p : m_pending)
    Validate(*p.cls, dynamic_cast<void*>(p.instance.get()), p.where);
}

// Copies the file name and object path as texts, so a fault does not depend on the scope and node
// staying alive. A missing scope or node gives an empty text.
void ValueWriter::Fault(const Where& where, std::string message) {
  m_faults.push_back({where.scope ? where.scope->file : std::string(),
                      where.node ? where.node->Path() : std::string(), where.field,
                      std::move(message)});
}

void ValueWriter::WriteNode(const Node& node) {
  WriteTransform(node);
  for (size_t i = 0; i < node.components.size(); ++i) WriteComponent(node, i);
}

void ValueWriter::WriteTransform(const Node& node) {
  // Without a created object both pointers stay null. The values are still read below, so faults
  // in them are reported although nothing is stored.
  Transform* transform = node.created ? node.created->transform() : nullptr;
  auto* rect = dynamic_cast<RectTransform*>(transform);
  // Layers are applied in order, so when two give the same key the later one wins. A faulty value
  // is skipped and leaves what an earlier layer set.
  for (const Layer& layer : node.transform) {
    for (const auto& [key, value] : layer.json->items()) {
      Where where{layer.scope, &node, "transform." + key};
      float v[3] = {0, 0, 0};
      if (key == "position" || key == "scale") {
        if (!ReadFloats(value, 2, 3, v)) {
          Fault(where, "expected [x, y, z], got " + value.dump());
          continue;
        }
        // With two numbers the third comes from the default: position [4, 5] gives z = 0, while
        // scale [2, 2] gives z = 1, since a zero there would flatten the object.
        if (transform && key == "position") transform->localPosition = {v[0], v[1], v[2]};
        if (transform && key == "scale")
          transform->localScale = {v[0], v[1], value.size() == 3 ? v[2] : 1};
      } else if (key == "rotation") {
        if (!ReadFloat(value, v[0])) {
          Fault(where, "expected a number, got " + JsonKind(value));
          continue;
        }
        if (transform) transform->localRotation = v[0];
      } else {
        Fault(where, "unknown transform value (position, scale, rotation)");
      }
    }
  }
  // Rectangle values in a fixed order: anchors, pivot and size first, then the position they
  // place.
  static const char* const kOrder[] = {"anchorMin", "anchorMax",        "pivot",
                                       "sizeDelta", "anchoredPosition", "scale",
                                       "rotation",  "keepLeftToRight"};
  // Each layer is walked twice. The first pass reports unknown keys, which the second would pass
  // over silently because it looks up only the names in kOrder.
  for (const Layer& layer : node.rect) {
    for (const auto& [key, value] : layer.json->items()) {
      bool known = false;
      for (const char* k : kOrder) known = known || key == k;
      if (!known)
        Fault({layer.scope, &node, "rect." + key},
              "unknown rect value (anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition, "
              "scale, rotation, keepLeftToRight)");
    }
    // Going by kOrder makes the order of keys in the file irrelevant within a layer.
    for (const char* key : kOrder) {
      auto it = layer.json->find(key);
      if (it == layer.json->end()) continue;
      Where where{layer.scope, &node, std::string("rect.") + key};
      float v[3] = {0, 0, 1};
      const std::string name = key;
      if (name == "keepLeftToRight") {
        if (!it->is_boolean()) {
          Fault(where, "expected true or false, got " + JsonKind(*it));
          continue;
        }
        if (rect) rect->keepLeftToRight = it->get<bool>();
        continue;
      }
      if (name == "rotation") {
        if (!ReadFloat(*it, v[0])) {
          Fault(where, "expected a number, got " + JsonKind(*it));
          continue;
        }
        if (rect) rect->localRotation = v[0];
        continue;
      }
      if (name == "scale") {
        if (!ReadFloats(*it, 2, 3, v)) {
          Fault(where, "expected [x, y, z], got " + it->dump());
          continue;
        }
        if (rect) rect->localScale = {v[0], v[1], it->size() == 3 ? v[2] : 1};
        continue;
      }
      // The names left here, the anchors, pivot, size and position, take exactly two numbers.
      if (!ReadFloats(*it, 2, 2, v)) {
        Fault(where, "expected [x, y], got " + it->dump());
        continue;
      }
      // Tested only after the value's shape, so a bad value is a fault even with no rectangle to
      // set.
      if (!rect) continue;
      const Vector2 xy{v[0], v[1]};
      if (name == "anchorMin") rect->SetAnchorMin(xy);
      if (name == "anchorMax") rect->SetAnchorMax(xy);
      if (name == "pivot") rect->SetPivot(xy);
      if (name == "sizeDelta") rect->SetSizeDelta(xy);
      if (name == "anchoredPosition") rect->SetAnchoredPosition(xy);
    }
  }
}

// Picks what the fields are written into: the live component in Create mode, a detached one when
// the class has a hook to run, or nothing. With nothing, the values are still converted, purely to
// find faults.
void ValueWriter::WriteComponent(const Node& node, size_t index) {
  const ComponentData& data = node.components[index];
  const reflect::ClassInfo& cls = *data.cls;
  void* instance = nullptr;
  std::unique_ptr<Component> detached;
  if (m_mode == Mode::Create) {
    // createdComponents must run parallel to node.components; at() throws if it is shorter. The
    // cast gives the address of the whole object, which WriteFields expects together with the
    // object's own class.
    instance = dynamic_cast<void*>(node.createdComponents.at(index));
  } else if (cls.validated()) {
    detached.reset(cls.CreateDetached());
    if (detached) instance = dynamic_cast<void*>(detached.get());
  }
  for (const Layer& layer : data.layers) {
    Where where{layer.scope, &node, cls.name()};
    // WriteFields goes through the class's fields and never notices extra keys, so misspelled ones
    // have to be caught here. "type" is exempt because it names the class itself.
    for (const auto& [key, value] : layer.json->items())
      if (key != "type" && !cls.FindField(key))
        Fault({layer.scope, &node, cls.name() + "." + key},
              "no field '" + key + "' on " + cls.name());
    WriteFields(*layer.json, cls, instance, where, 0);
  }
  // The hook runs when the whole file has been read: it may look at other components.
  if (detached && !data.layers.empty())
    m_pending.push_back(
        {&cls, std::move(detached), {data.layers.front().scope, &node, cls.name()}});
}

// Runs one hook and turns its faults into scene faults. A fault's own place is appended to the
// field path: for a component "Door", a fault at "speed" is reported at "Door.speed", and one
// without a place at "Door". The holder is set just for the duration of the call.
void ValueWriter::Validate(const reflect::ClassInfo& cls, const void* instance,
                           const Where& where) {
  m_hasHolder = where.node != nullptr;
  if (m_hasHolder) m_holder = ReferentOf(*where.node);
  reflect::Faults faults(this);
  cls.Validate(instance, faults);
  m_hasHolder = false;
  for (const auto& item : faults.items())
    Fault({where.scope, where.node,
           item.where.empty() ? where.field : where.field + "." + item.where},
          item.message);
}

// Writes the fields that `json` contains, in the class's order; absent ones keep their present
// value. Callers must report unknown keys themselves. `instance` has to be of exactly `cls`, or
// null to check the values only.
void ValueWriter::WriteFields(const Json& json, const reflect::ClassInfo& cls, void* instance,
                              const Where& where, int depth) {
  for (const reflect::Field* field : cls.AllFields()) {
    auto it = json.find(field->name());
    if (it == json.end()) continue;
    // A field declared by a base class is addressed from that base's part, which may lie at
    // another address than the object itself.
    void* owner = instance ? reflect::ClassInfo::Upcast({instance, &cls}, field->owner()) : nullptr;
    WriteField(*field, *it, owner, {where.scope, where.node, where.field + "." + field->name()},
               depth);
  }
}

// A null `owner` means the value is checked but not stored. where.scope must be set, because paths
// in the value are resolved against it. Depth is compared here but raised by the writers of
// records and owned lists.
void ValueWriter::WriteField(const reflect::Field& field, const Json& json, void* owner,
                             const Where& where, int depth) {
  using reflect::Kind;
  const reflect::FieldType& type = field.type();
  if (depth > kMaxDepth) {
    Fault(where, "nested too deeply");
    return;
  }
  switch (type.kind) {
    case Kind::Record: {
      const reflect::ClassInfo* cls = type.classInfo();
      if (!cls || !cls->registered()) {
        Fault(where, "the record type of this field is not registered");
        return;
      }
      WriteRecord(*cls, json, owner ? field.Address(owner) : nullptr, where, depth);
      return;
    }
    case Kind::OwnedList:
      WriteOwnedList(field, json, owner, where, depth);
      return;
    case Kind::Event:
      WriteBindings(field, json, owner, where);
      return;
    case Kind::List:
      // Records are written in place, so they can use their short forms and report faults for
      // single fields. A list of anything else leaves the switch and is converted as one value.
      if (type.element->kind == Kind::Record) {
        WriteRecordList(field, json, owner, where, depth);
        return;
      }
      break;
    default:
      break;
  }
  reflect::Value value;
  std::string error;
  reflect::Referent named;
  if (!Convert(json, type, *where.scope, value, error, &named)) {
    Fault(where, error);
    return;
  }
  // Recorded for hooks, which need to know what a reference names while the stored pointer is null
  // in Check mode. The path is empty for values that are not references. References inside a list
  // are not recorded, as Convert does not pass `named` on to elements.
  if (m_mode == Mode::Check && owner && !named.path.empty())
    m_references[{owner, field.name()}] = std::move(named);
  // A value of the right shape can still be refused by the field. Checking reports that as a
  // fault; creating only logs it and goes on with the next field.
  if (owner && !field.Set(owner, value, error)) {
    if (m_mode == Mode::Check)
      Fault(where, error);
    else
      Log::Error("Scene", "{}: {}: {}: {}", where.scope->file, where.node->Path(), where.field,
                 error);
  }
}

// An object is written field by field. Anything else is taken as a short form, which needs a class
// with a "value" field. `record` may be null, and then the value is only checked.
void ValueWriter::WriteRecord(const reflect::ClassInfo& cls, const Json& json, void* record,
                              const Where& where, int depth) {
  if (!json.is_object()) {
    const reflect::Field* value = cls.FindField("value");
    if (!value) {
      Fault(where, "expected an object (" + cls.name() + "), got " + JsonKind(json));
      return;
    }
    // A parameter given by a text that starts with '$' names its variable; "$$" starts a
    // constant text with one '$'.
    const reflect::Field* variable = cls.FindField("variable");
    // The '$' rule holds only for classes that also have a text field "variable". In other records
    // a text such as "$score" is an ordinary value.
    if (variable && variable->type().kind == reflect::Kind::Text && json.is_string()) {
      const std::string& text = json.get_ref<const std::string&>();
      if (text.starts_with("$") && !text.starts_with("$$")) {
        if (text.size() == 1) {
          Fault(where, "expected a variable's name after '$'");
          return;
        }
        void* part =
            record ? reflect::ClassInfo::Upcast({record, &cls}, variable->owner()) : nullptr;
        // "$score" becomes "score" in the variable field. `where` is passed unchanged, so a fault
        // names the place as it stands in the file, where no "variable" key appears.
        WriteField(*variable, Json(text.substr(1)), part, where, depth + 1);
        return;
      }
      if (text.starts_with("$$")) {
        void* part = record ? reflect::ClassInfo::Upcast({record, &cls}, value->owner()) : nullptr;
        // Dropping one '$' turns "$$5" into the constant "$5".
        WriteField(*value, Json(text.substr(1)), part, where, depth + 1);
        return;
      }
    }
    // A record with a "value" field may be written as that value alone (a parameter given
    // as a constant).
    void* part = record ? reflect::ClassInfo::Upcast({record, &cls}, value->owner()) : nullptr;
    WriteField(*value, json, part, where, depth + 1);
    return;
  }
  // "type" gets no exemption here, unlike in components and owned lists: a record's class is fixed
  // by its field.
  for (const auto& [key, value] : json.items())
    if (!cls.FindField(key))
      Fault({where.scope, where.node, where.field + "." + key},
            "no field '" + key + "' on " + cls.name());
  WriteFields(json, cls, record, where, depth + 1);
}

// Each element names its own class, which must be creatable and derive from the list's base class.
// A faulty element is reported and skipped, so the resulting list can be shorter than the one in
// the file; indices in fault paths count the file's elements.
void ValueWriter::WriteOwnedList(const reflect::Field& field, const Json& json, void* owner,
                                 const Where& where, int depth) {
  const reflect::ClassInfo* base = field.type().classInfo();
  if (!json.is_array()) {
    Fault(where, "expected a list, got " + JsonKind(json));
    return;
  }
  // The list replaces what was there, such as elements from an earlier layer, instead of extending
  // it.
  if (owner) field.Clear(owner);
  for (size_t i = 0; i < json.size(); ++i) {
    const Json& element = json[i];
    Where at{where.scope, where.node, where.field + "[" + std::to_string(i) + "]"};
    if (!element.is_object() || !element.contains("type") || !element["type"].is_string()) {
      Fault(at, "expected an object with a \"type\"");
      continue;
    }
    const std::string& typeName = element["type"].get_ref<const std::string&>();
    const reflect::ClassInfo* cls = reflect::Registry::Instance().FindClass(typeName);
    if (!cls) {
      Fault(at, "unknown type '" + typeName + "'");
      continue;
    }
    if (!base || !cls->DerivesFrom(*base)) {
      Fault(at, typeName + " is not a " + (base ? base->name() : std::string("?")));
      continue;
    }
    if (!cls->creatable()) {
      Fault(at, typeName + " cannot be made (abstract)");
      continue;
    }
    for (const auto& [key, value] : element.items())
      if (key != "type" && !cls->FindField(key))
        Fault({at.scope, at.node, at.field + "." + key}, "no field '" + key + "' on " + typeName);
    if (owner) {
      reflect::Instance made = field.Append(owner, cls);
      if (!made) {
        Fault(at, typeName + " cannot be made (abstract)");
        continue;
      }
      WriteFields(element, *cls, made.pointer, at, depth + 1);
      // The element's hook runs as soon as its fields are written, before the rest of the file is
      // read. Component hooks wait for ValidateComponents.
      if (m_mode == Mode::Check && cls->validated()) Validate(*cls, made.pointer, at);
    } else if (cls->validated()) {
      // Nothing holds the element, yet its hook needs a filled instance, so one is made for the
      // check alone. Destroy below must stay paired with this: an early exit added in between
      // would leak it.
      void* temporary = cls->Create();
      if (!temporary) {
        Fault(at, typeName + " cannot be made (abstract)");
        continue;
      }
      WriteFields(element, *cls, temporary, at, depth + 1);
      Validate(*cls, temporary, at);
      cls->Destroy(temporary);
    } else {
      WriteFields(element, *cls, nullptr, at, depth + 1);
    }
  }
}

// Passes `depth` on unchanged, since WriteRecord adds the level for each element.
void ValueWriter::WriteRecordList(const reflect::Field& field, const Json& json, void* owner,
                                  const Where& where, int depth) {
  const reflect::ClassInfo* cls = field.type().element->classInfo();
  if (!json.is_array()) {
    Fault(where, "expected a list, got " + JsonKind(json));
    return;
  }
  if (!cls || !cls->registered()) {
    Fault(where, "the record type of this list is not registered");
    return;
  }
  // Every element is made before any is written, so none moves while the file is checked
  // (what its references name is kept by its address).
  if (owner) {
    field.Clear(owner);
    for (size_t i = 0; i < json.size(); ++i) field.Append(owner, nullptr);
  }
  for (size_t i = 0; i < json.size(); ++i) {
    Where at{where.scope, where.node, where.field + "[" + std::to_string(i) + "]"};
    // Element i of the list matches element i of the JSON because one was appended for each. A
    // faulty element keeps its place with the values it was made with, unlike in an owned list.
    WriteRecord(*cls, json[i], owner ? field.Element(owner, i).pointer : nullptr, at, depth);
  }
}

// Reads either spelling into a path, an optional type and an operation name, then resolves and
// checks them. A faulty binding is reported and skipped without affecting the others. The checks
// are the same in both modes; listeners are added only when creating.
void ValueWriter::WriteBindings(const reflect::Field& field, const Json& json, void* owner,
                                const Where& where) {
  if (!json.is_array()) {
    Fault(where, "expected a list of bindings, got " + JsonKind(json));
    return;
  }
  // Null for an event that passes no value.
  const reflect::FieldType* eventArgument = field.type().element;
  for (size_t i = 0; i < json.size(); ++i) {
    const Json& binding = json[i];
    Where at{where.scope, where.node, where.field + "[" + std::to_string(i) + "]"};
    std::string path, typeName, opName;
    bool onComponent = false;
    const Json* argument = nullptr;
    if (binding.is_array()) {
      // [target, "Type.Operation" or "Operation", argument]
      if (binding.size() < 2 || binding.size() > 3 || !binding[0].is_string() ||
          !binding[1].is_string()) {
        Fault(at,
              "a binding is [target path, \"Type.Operation\", argument] (the type and the "
              "argument may be left out) or an object");
        continue;
      }
      path = binding[0].get<std::string>();
      opName = binding[1].get<std::string>();
      // Splits at the first dot: "Door.Open" gives type "Door" and operation "Open". Without a dot
      // the operation is looked up on the scene object itself.
      if (const size_t dot = opName.find('.'); dot != std::string::npos) {
        typeName = opName.substr(0, dot);
        opName.erase(0, dot + 1);
        onComponent = true;
        if (typeName.empty()) {
          Fault(at, "no type before '.' in \"" + binding[1].get<std::string>() + "\"");
          continue;
        }
      }
      if (binding.size() == 3) argument = &binding[2];
    } else if (binding.is_object()) {
      // Delays giving up until the loop is done, so that each unknown key gets its own fault.
      bool ok = true;
      for (const auto& [key, value] : binding.items())
        if (key != "target" && key != "component" && key != "operation" && key != "argument") {
          Fault(at, "unknown binding key '" + key + "' (target, component, operation, argument)");
          ok = false;
        }
      auto target = binding.find("target");
      auto operation = binding.find("operation");
      auto component = binding.find("component");
      if (target == binding.end() || !target->is_string() || operation == binding.end() ||
          !operation->is_string() || (component != binding.end() && !component->is_string())) {
        Fault(at, "a binding needs a \"target\" path and an \"operation\" name (texts)");
        continue;
      }
      if (!ok) continue;
      path = target->get<std::string>();
      opName = operation->get<std::string>();
      if (component != binding.end()) {
        typeName = component->get<std::string>();
        onComponent = true;
      }
      if (auto found = binding.find("argument"); found != binding.end()) argument = &*found;
    } else {
      Fault(at, "expected a binding, got " + JsonKind(binding));
      continue;
    }
    Node* node = Resolve(*where.scope, path);
    if (!node) {
      Fault(at, "no object '" + path + "'");
      continue;
    }
    const reflect::ClassInfo* cls = &reflect::ClassOf<SceneObject>();
    int componentIndex = -1;
    if (onComponent) {
      cls = reflect::Registry::Instance().FindClass(typeName);
      if (!cls) {
        Fault(at, "unknown component type '" + typeName + "'");
        continue;
      }
      // The first component that is of the named type or derives from it is the target, so the
      // order of components decides between several.
      for (size_t c = 0; c < node->components.size() && componentIndex < 0; ++c)
        if (node->components[c].cls->DerivesFrom(*cls)) componentIndex = static_cast<int>(c);
      if (componentIndex < 0) {
        Fault(at, "'" + path + "' has no " + typeName);
        continue;
      }
    }
    const reflect::Operation* op = cls->FindOperation(opName);
    if (!op) {
      Fault(at, "no operation '" + opName + "' on " + cls->name());
      continue;
    }
    reflect::Value constant;
    bool hasConstant = false;
    // A constant written in the file takes precedence over the event's value. With no constant, an
    // operation that takes an argument needs an event whose value is compatible; one that takes
    // none can be bound to any event.
    if (argument) {
      if (!op->argument()) {
        Fault(at, opName + " takes no argument");
        continue;
      }
      std::string error;
      if (!Convert(*argument, *op->argument(), *where.scope, constant, error)) {
        Fault(at, "argument: " + error);
        continue;
      }
      hasConstant = true;
    } else if (op->argument()) {
      if (!eventArgument) {
        Fault(at, opName + " needs an argument (" + op->argument()->Describe() + ")");
        continue;
      }
      if (!Compatible(*eventArgument, *op->argument())) {
        Fault(at, "the event passes " + eventArgument->Describe() + ", " + opName + " takes " +
                      op->argument()->Describe());
        continue;
      }
    }
    // Everything above is checking. From here on the created objects are needed.
    if (m_mode != Mode::Create || !owner) continue;
    // The listener holds weak references: a destroyed target makes the binding do nothing.
    Ref<SceneObject> object(node->created);
    Ref<Component> target_component(componentIndex >= 0 ? node->createdComponents[componentIndex]
                                                        : nullptr);
    const bool passEvent = !hasConstant && op->argument() != nullptr;
    // The listener runs after this call has returned, so it carries its own texts for the log
    // instead of pointing to the scope or node.
    const std::string file = where.scope->file;
    const std::string field_path = node->Path() + " " + at.field;
    field.Listen(owner, [=](const reflect::Value& eventValue) {
      void* self = nullptr;
      if (componentIndex >= 0) {
        Component* c = target_component.get();
        if (!c) return;
        // The operation may be declared by a base of the component's actual class, so the pointer
        // is moved to the declaring part before the call.
        self = reflect::ClassInfo::Upcast(reflect::Registry::Instance().Of(c), op->owner());
      } else {
        self = object.get();
      }
      if (!self) return;
      std::string error;
      if (!op->Invoke(self, passEvent ? eventValue : constant, error))
        Log::Error("Scene", "{}: {}: {}", file, field_path, error);
    });
  }
}

// A bare path takes the first component that fits the field's class; the object form narrows the
// choice to one that also fits the named type. Outside Create mode `out` holds a null component,
// so success must be read from the return value. `referent`, if given, receives the class actually
// found.
bool ValueWriter::FindComponent(const Json& json, const reflect::ClassInfo* wanted,
                                const Scope& scope, reflect::Value& out, std::string& error,
                                reflect::Referent* referent) {
  std::string path;
  const reflect::ClassInfo* named = nullptr;
  if (json.is_string()) {
    path = json.get<std::string>();
  } else if (json.is_object() && json.contains("object") && json["object"].is_string() &&
             json.contains("component") && json["component"].is_string() && json.size() == 2) {
    path = json["object"].get<std::string>();
    const std::string& typeName = json["component"].get_ref<const std::string&>();
    named = reflect::Registry::Instance().FindClass(typeName);
    if (!named) {
      error = "unknown component type '" + typeName + "'";
      return false;
    }
  } else {
    error = "expected a path or {\"object\": path, \"component\": type}, got " + json.dump();
    return false;
  }
  if (!wanted || !wanted->registered()) {
    error = "the component type of this field is not registered";
    return false;
  }
  Node* node = Resolve(scope, path);
  if (!node) {
    error = "no object '" + path + "'";
    return false;
  }
  // Every object has a transform, written as "transform" or "rect" rather than among its
  // components: a reference to one resolves to that.
  const reflect::ClassInfo& rectClass = reflect::ClassOf<RectTransform>();
  const reflect::ClassInfo& transformClass = reflect::ClassOf<Transform>();
  const reflect::ClassInfo* own = node->rect.empty() ? &transformClass : &rectClass;
  // The transform is tried before the components. For a field whose class is a base of the
  // transform's, a bare path therefore gives the transform, and naming a component type is the way
  // to reach another one.
  if (own->DerivesFrom(*wanted) && (!named || own->DerivesFrom(*named))) {
    if (referent) {
      *referent = ReferentOf(*node);
      referent->component = own;
    }
    out =
        reflect::Value(m_mode == Mode::Create ? static_cast<Component*>(node->created->transform())
                                              : static_cast<Component*>(nullptr));
    return true;
  }
  for (size_t c = 0; c < node->components.size(); ++c) {
    const reflect::ClassInfo* cls = node->components[c].cls;
    if ((named && !cls->DerivesFrom(*named)) || !cls->DerivesFrom(*wanted)) continue;
    if (referent) {
      *referent = ReferentOf(*node);
      referent->component = cls;
    }
    out = reflect::Value(m_mode == Mode::Create ? node->createdComponents.at(c)
                                                : static_cast<Component*>(nullptr));
    return true;
  }
  error = "'" + path + "' has no " + (named ? named->name() : wanted->name());
  return false;
}

// `out` counts only when this returns true; otherwise `error` has the reason, without file or
// field, which the caller adds. `named` is filled only when the value itself is an object or
// component reference.
bool ValueWriter::Convert(const Json& json, const reflect::FieldType& type, const Scope& scope,
                          reflect::Value& out, std::string& error, reflect::Referent* named) {
  using reflect::Kind;
  auto mismatch = [&] {
    error = "expected " + type.Describe() + ", got " + (json.is_null() ? "null" : json.dump());
    // The dump can be a whole nested value, so the message is cut to keep it readable.
    if (error.size() > 200) error = error.substr(0, 200) + "...";
    return false;
  };
  // The last default makes a three-number colour complete: [1, 0, 0] is read as {1, 0, 0, 1}.
  float v[4] = {0, 0, 0, 1};
  switch (type.kind) {
    case Kind::Bool:
      if (!json.is_boolean()) return mismatch();
      out = json.get<bool>();
      return true;
    case Kind::Int: {
      int32_t i = 0;
      if (!ReadInt(json, i)) return mismatch();
      out = i;
      return true;
    }
    case Kind::Float:
      if (!ReadFloat(json, v[0])) return mismatch();
      out = v[0];
      return true;
    case Kind::Text:
    case Kind::Text16:
      if (!json.is_string()) return mismatch();
      out = json.get<std::string>();
      return true;
    case Kind::Color:
      if (!ReadFloats(json, 3, 4, v)) return mismatch();
      out = Color{v[0], v[1], v[2], v[3]};
      return true;
    case Kind::Vector2:
      if (!ReadFloats(json, 2, 2, v)) return mismatch();
      out = Vector2{v[0], v[1]};
      return true;
    case Kind::Vector3:
      v[2] = 0;
      if (!ReadFloats(json, 2, 3, v)) return mismatch();
      out = Vector3{v[0], v[1], v[2]};
      return true;
    case Kind::Enum: {
      const reflect::EnumInfo* info = type.enumInfo();
      if (!info) {
        error = "the enum type of this field is not registered";
        return false;
      }
      if (!json.is_string()) return mismatch();
      const std::string& name = json.get_ref<const std::string&>();
      // Tests the pointer and not the number, so a name whose value is 0 counts as found.
      if (const int32_t* value = info->Find(name)) {
        out = *value;
        return true;
      }
      error = "'" + name + "' is not a value of " + info->name() + " (";
      for (size_t i = 0; i < info->values().size(); ++i)
        error += (i ? ", " : "") + info->values()[i].first;
      error += ")";
      return false;
    }
    case Kind::Object: {
      // Null is a valid way to write "no object", distinct from a path that cannot be resolved,
      // which is an error.
      if (json.is_null()) {
        out = reflect::Value();
        return true;
      }
      if (!json.is_string()) return mismatch();
      const std::string& path = json.get_ref<const std::string&>();
      Node* node = Resolve(scope, path);
      if (!node) {
        error = "no object '" + path + "'";
        return false;
      }
      if (named) *named = ReferentOf(*node);
      out = reflect::Value(m_mode == Mode::Create ? node->created : nullptr);
      return true;
    }
    case Kind::Component:
      if (json.is_null()) {
        out = reflect::Value();
        return true;
      }
      return FindComponent(json, type.classInfo(), scope, out, error, named);
    case Kind::Resource: {
      if (!json.is_string()) return mismatch();
      std::string path = json.get<std::string>();
      // Checking loads the resource to find out whether it can be loaded. When creating, only the
      // path is handed on. An empty path is accepted without loading.
      if (m_mode == Mode::Check && !path.empty() && type.loadResource) {
        std::string loadError;
        if (!type.loadResource(path, loadError)) {
          error = std::string(type.resourceKind) + " '" + path + "': " + loadError;
          return false;
        }
      }
      out = std::move(path);
      return true;
    }
    case Kind::List: {
      if (!json.is_array()) return mismatch();
      reflect::ValueList list;
      list.reserve(json.size());
      for (size_t i = 0; i < json.size(); ++i) {
        reflect::Value element;
        // One bad element fails the whole list. Each level puts its index in front, so an error
        // inside nested lists reads like "[2]: [0]: expected ...".
        if (!Convert(json[i], *type.element, scope, element, error)) {
          error = "[" + std::to_string(i) + "]: " + error;
          return false;
        }
        list.push_back(std::move(element));
      }
      out = std::move(list);
      return true;
    }
    // Kinds such as records, owned lists and events are written in place by WriteField and have no
    // form as a single value, so they cannot serve as a binding's argument.
    default:
      error = "a " + type.Describe() + " cannot be written here";
      return false;
  }
}

}  // namespace tarnel::scene

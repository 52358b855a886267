/*
 * Looks up an operation or property by name on the classes a scene reference is known to have,
 * with no live object needed. A name is split at its last dot into an optional type and a member;
 * an unknown type fails at once, and otherwise the classes are searched in a fixed order until one
 * has the member. FitsObject judges by class whether a reference can be passed for a component
 * type, and ComponentPassedFor makes the matching choice on a live object.
 */
#include <tarnel/platform/fsm/NameOnType.h>

#include <fmt/format.h>

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/reflect/Reflect.h>

namespace tarnel::fsm {

namespace {

using reflect::ClassInfo;
using reflect::Referent;
using reflect::Registry;

std::string_view LastName(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

struct Split {
  std::string_view typeName;
  std::string_view name;
};

// Splits at the last dot: "Text.color" gives "Text" and "color", while "color" gives an empty
// type. Both parts are views into `full`.
Split SplitName(std::string_view full) {
  if (const size_t dot = full.rfind('.'); dot != std::string_view::npos)
    return {full.substr(0, dot), full.substr(dot + 1)};
  return {{}, full};
}

// Walks the classes a name is looked up on, in the run-time order, until `found` says yes.
template <typename Found>
bool Search(const Referent& on, const ClassInfo* wanted, bool typed, Found found) {
  // A reference to a component is searched on that component alone. For a scene object, a name
  // with a type skips the object's own class and goes straight to the components, where the first
  // match in order wins.
  if (on.component) return (!wanted || on.component->DerivesFrom(*wanted)) && found(*on.component);
  if (!typed)
    if (const ClassInfo* own = Registry::Instance().FindClass(typeid(SceneObject));
        own && own->registered() && found(*own))
      return true;
  for (const ClassInfo* c : on.components)
    if ((!wanted || c->DerivesFrom(*wanted)) && found(*c)) return true;
  return false;
}

}  // namespace

std::string DescribeReferent(const Referent& on) {
  if (on.component) return fmt::format("the {} on '{}'", on.component->name(), LastName(on.path));
  return fmt::format("'{}'", LastName(on.path));
}

Result<const reflect::Operation*> OperationOn(const Referent& on, std::string_view full) {
  const Split split = SplitName(full);
  const ClassInfo* wanted =
      split.typeName.empty() ? nullptr : Registry::Instance().FindClass(split.typeName);
  if (!split.typeName.empty() && !wanted)
    return Fail(fmt::format("operation '{}': no type '{}'", full, split.typeName));
  const reflect::Operation* op = nullptr;
  // The lambda leaves its find in `op`, which stays null when no class has the name, so Search's
  // own result is not needed.
  Search(on, wanted, wanted != nullptr, [&](const ClassInfo& c) {
    op = c.FindOperation(split.name);
    return op != nullptr;
  });
  // Worded as CallOperation's run-time error.
  if (!op) return Fail(fmt::format("'{}' has no operation '{}'", LastName(on.path), full));
  return op;
}

Result<const reflect::Field*> PropertyOn(const Referent& on, std::string_view full) {
  const Split split = SplitName(full);
  const ClassInfo* wanted =
      split.typeName.empty() ? nullptr : Registry::Instance().FindClass(split.typeName);
  if (!split.typeName.empty() && !wanted)
    return Fail(fmt::format("property '{}': no type '{}'", full, split.typeName));
  const reflect::Field* field = nullptr;
  Search(on, wanted, wanted != nullptr, [&](const ClassInfo& c) {
    field = c.FindField(split.name);
    return field != nullptr;
  });
  // Worded as PropertyDescriptor's run-time error.
  if (!field) return Fail(fmt::format("{} has no property '{}'", DescribeReferent(on), full));
  return field;
}

Result<void> FitsObject(const Referent& given, const reflect::FieldType& wanted) {
  // Other kinds, and a component type without class information, pass without a test.
  if (wanted.kind != reflect::Kind::Component) return Ok();
  const ClassInfo* cls = wanted.classInfo();
  if (!cls) return Ok();
  // A component has to be of the wanted class itself; it is not swapped for another one on the
  // same object.
  if (given.component) {
    if (given.component->DerivesFrom(*cls)) return Ok();
    return Fail(fmt::format("{} is not a {}", DescribeReferent(given), cls->name()));
  }
  for (const ClassInfo* c : given.components)
    if (c->DerivesFrom(*cls)) return Ok();
  return Fail(
      fmt::format("'{}' has no {} to pass; to pass a component, name an Object variable whose "
                  "\"componentValue\" is {{\"object\": path, \"component\": \"{}\"}}",
                  given.path, cls->name(), cls->name()));
}

Component* ComponentPassedFor(SceneObject* object, const reflect::FieldType& wanted) {
  if (!object || !wanted.accepts) return nullptr;
  for (const auto& c : object->components())
    if (c && wanted.accepts(c.get())) return c.get();
  return nullptr;
}

}  // namespace tarnel::fsm

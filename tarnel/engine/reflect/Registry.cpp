/*
 * Holds the run-time description of classes and enums and answers look-ups on it.
 * ClassInfo::Declare fills in one class and enters it in the Registry singleton, which finds
 * classes by name or by C++ type and keeps plain pointers to them, while it owns the EnumInfo
 * objects. Queries on a ClassInfo walk the m_base chain, so inherited members are found without
 * being copied into the derived class. An Instance pairs a raw pointer with its class, and Upcast
 * moves that pointer along the chain. Fields must be registered before the first AllFields call,
 * which builds its list once.
 */
#include <algorithm>

#include <tarnel/base/Log.h>
#include <tarnel/engine/reflect/Reflect.h>

namespace tarnel::reflect {

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::Bool:
      return "bool";
    case Kind::Int:
      return "int";
    case Kind::Float:
      return "float";
    case Kind::Text:
      return "text";
    case Kind::Text16:
      return "text";
    case Kind::Color:
      return "colour";
    case Kind::Vector2:
      return "vector 2";
    case Kind::Vector3:
      return "vector 3";
    case Kind::Enum:
      return "enum";
    case Kind::Object:
      return "object reference";
    case Kind::Component:
      return "component reference";
    case Kind::Resource:
      return "resource";
    case Kind::Record:
      return "record";
    case Kind::List:
      return "list";
    case Kind::OwnedList:
      return "list of objects";
    case Kind::Event:
      return "event";
  }
  // Reached by a value outside the listed cases. With no default above, a compiler can warn when a
  // new Kind has no name here.
  return "?";
}

// The case numbers are positions in Value::Data, so a type added to or moved within that variant
// must be matched here. Index 4 is std::string and 5 is std::u16string, and both read as text.
const char* Value::kindName() const {
  switch (data.index()) {
    case 0:
      return "nothing";
    case 1:
      return "bool";
    case 2:
      return "int";
    case 3:
      return "float";
    case 4:
      return "text";
    case 5:
      return "text";
    case 6:
      return "colour";
    case 7:
      return "vector 2";
    case 8:
      return "vector 3";
    case 9:
      return "object reference";
    case 10:
      return "component reference";
    case 11:
      return "list";
  }
  return "?";
}

const EnumInfo* FieldType::enumInfo() const {
  return kind == Kind::Enum ? Registry::Instance().FindEnum(type) : nullptr;
}

// Lists recurse through element, so a list of lists of ints reads "list of list of int". An
// unregistered enum or class still gives a text, so a message can be built for it.
std::string FieldType::Describe() const {
  switch (kind) {
    case Kind::Enum: {
      const EnumInfo* info = enumInfo();
      return info ? "enum " + info->name() : std::string("unregistered enum");
    }
    case Kind::Component:
    case Kind::Record: {
      const ClassInfo* cls = classInfo();
      return cls && cls->registered() ? cls->name() : std::string("unregistered class");
    }
    case Kind::Resource:
      return resourceKind;
    case Kind::List:
      return "list of " + element->Describe();
    case Kind::OwnedList: {
      const ClassInfo* cls = classInfo();
      return "list of " + (cls && cls->registered() ? cls->name() : std::string("?")) + " objects";
    }
    default:
      return KindName(kind);
  }
}

EnumInfo::EnumInfo(std::string name, std::vector<std::pair<std::string, int32_t>> values)
    : m_name(std::move(name)), m_values(std::move(values)) {}

const int32_t* EnumInfo::Find(std::string_view name) const {
  for (const auto& [n, v] : m_values)
    if (n == name) return &v;
  return nullptr;
}

// Where two names share a value the first one listed wins: with A = 1 before B = 1, NameOf(1)
// gives A. The result points into m_values and lives as long as this EnumInfo.
const std::string* EnumInfo::NameOf(int32_t value) const {
  for (const auto& [n, v] : m_values)
    if (v == value) return &n;
  return nullptr;
}

// A class counts as deriving from itself. Classes are compared by address, so a copy of a
// ClassInfo would not match.
bool ClassInfo::DerivesFrom(const ClassInfo& other) const {
  for (const ClassInfo* c = this; c; c = c->m_base)
    if (c == &other) return true;
  return false;
}

// The search starts at the derived class, so a field there hides a base field of the same name.
const Field* ClassInfo::FindField(std::string_view name) const {
  for (const ClassInfo* c = this; c; c = c->m_base) {
    auto it = c->m_fields.find(name);
    if (it != c->m_fields.end()) return it->second;
  }
  return nullptr;
}

const Operation* ClassInfo::FindOperation(std::string_view name) const {
  for (const ClassInfo* c = this; c; c = c->m_base) {
    auto it = c->m_operations.find(name);
    if (it != c->m_operations.end()) return it->second;
  }
  return nullptr;
}

// For C derived from B derived from A, the chain is C, B, A and the reverse walk lists the fields
// of A, then B, then C. A name used by both a base and a derived class appears twice here.
const std::vector<const Field*>& ClassInfo::AllFields() const {
  if (!m_allFieldsMade) {
    std::vector<const ClassInfo*> chain;
    for (const ClassInfo* c = this; c; c = c->m_base) chain.push_back(c);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
      for (const auto& f : (*it)->m_fieldList) m_allFields.push_back(f.get());
    m_allFieldsMade = true;
  }
  return m_allFields;
}

bool ClassInfo::validated() const {
  for (const ClassInfo* c = this; c; c = c->m_base)
    if (!c->m_validators.empty()) return true;
  return false;
}

// Each class supplies the step to its direct base, because a base part may start at another
// address than the whole object. The target is tested before stepping, so a cast to the instance's
// own class returns the pointer unchanged. The result is null when the target is not in the chain
// or a link has no step.
void* ClassInfo::Upcast(const Instance& instance, const ClassInfo& target) {
  void* p = instance.pointer;
  for (const ClassInfo* c = instance.cls; c; c = c->m_base) {
    if (c == &target) return p;
    if (!c->m_upcast) return nullptr;
    p = c->m_upcast(p);
  }
  return nullptr;
}

void ClassInfo::Validate(const void* instance, Faults& faults) const {
  // Base checks first; every hook sees its own class's part of the instance.
  std::vector<const ClassInfo*> chain;
  for (const ClassInfo* c = this; c; c = c->m_base) chain.push_back(c);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if ((*it)->m_validators.empty()) continue;
    // The const is cast away because Instance holds a plain pointer. Each part is worked out from
    // the whole instance again, so `instance` must point to an object of exactly this class.
    void* part = Upcast({const_cast<void*>(instance), this}, **it);
    for (auto* validate : (*it)->m_validators) validate(part, faults);
  }
}

void ClassInfo::Declare(const Setup& setup) {
  if (registered()) {
    Log::Error("Reflect", "class '{}' is registered twice; the second registration is ignored",
               setup.name);
    return;
  }
  m_name = setup.name;
  m_base = setup.base;
  m_upcast = setup.upcast;
  m_isComponent = setup.isComponent;
  m_create = setup.create;
  m_destroy = setup.destroy;
  m_addTo = setup.addTo;
  m_createDetached = setup.createDetached;
  // AddClass reads the name from this object, so the members have to be filled in first.
  Registry::Instance().AddClass(*this, setup.type);
}

// The map gets a raw pointer and m_fieldList the ownership. On a duplicate the first entry stays
// and the new field is destroyed on return. The check covers this class alone, not its bases.
void ClassInfo::AddField(std::unique_ptr<Field> field) {
  if (!m_fields.emplace(field->name(), field.get()).second) {
    Log::Error("Reflect", "field '{}' is registered twice", field->name());
    return;
  }
  m_fieldList.push_back(std::move(field));
}

void ClassInfo::AddOperation(std::unique_ptr<Operation> operation) {
  if (!m_operations.emplace(operation->name(), operation.get()).second) {
    Log::Error("Reflect", "operation '{}' is registered twice", operation->name());
    return;
  }
  m_operationList.push_back(std::move(operation));
}

// Built on the first call, so registrations made by static initialisers work in whatever order the
// source files are initialised.
Registry& Registry::Instance() {
  static Registry registry;
  return registry;
}

const ClassInfo* Registry::FindClass(std::string_view name) const {
  auto it = m_byName.find(name);
  return it == m_byName.end() ? nullptr : it->second;
}

const ClassInfo* Registry::FindClass(std::type_index type) const {
  auto it = m_byType.find(type);
  return it == m_byType.end() ? nullptr : it->second;
}

const EnumInfo* Registry::FindEnum(std::type_index type) const {
  auto it = m_enums.find(type);
  return it == m_enums.end() ? nullptr : it->second.get();
}

const EnumInfo* Registry::FindEnum(std::string_view name) const {
  auto it = m_enumsByName.find(name);
  return it == m_enumsByName.end() ? nullptr : it->second;
}

std::vector<const ClassInfo*> Registry::classes() const {
  std::vector<const ClassInfo*> out;
  for (const auto& [name, cls] : m_byName) out.push_back(cls);
  std::sort(out.begin(), out.end(),
            [](const ClassInfo* a, const ClassInfo* b) { return a->name() < b->name(); });
  return out;
}

std::vector<const EnumInfo*> Registry::enums() const {
  std::vector<const EnumInfo*> out;
  for (const auto& [name, info] : m_enumsByName) out.push_back(info);
  std::sort(out.begin(), out.end(),
            [](const EnumInfo* a, const EnumInfo* b) { return a->name() < b->name(); });
  return out;
}

// typeid gives the object's dynamic type and the cast to void* gives the start of that most
// derived object, so pointer and class agree as Upcast needs. A class that is not registered
// itself gives an empty Instance, even when one of its bases is registered.
Instance Registry::Of(Component* component) const {
  if (!component) return {};
  const ClassInfo* cls = FindClass(typeid(*component));
  if (!cls) return {};
  return {dynamic_cast<void*>(component), cls};
}

// On a name clash the first class keeps the name, while the second can still be found by its type.
void Registry::AddClass(ClassInfo& cls, std::type_index type) {
  if (!m_byName.emplace(cls.name(), &cls).second)
    Log::Error("Reflect", "two classes are registered as '{}'", cls.name());
  m_byType.emplace(type, &cls);
}

void Registry::AddEnum(std::type_index type, std::unique_ptr<EnumInfo> info) {
  if (!m_enumsByName.emplace(info->name(), info.get()).second)
    Log::Error("Reflect", "two enums are registered as '{}'", info->name());
  m_enums.emplace(type, std::move(info));
}

namespace detail {

// Takes a name or an integer and checks both against the registered values: with Off = 0 and On =
// 1, the integer 2 is refused. `out` is written only on success and `error` only on failure.
bool EnumFromValue(const FieldType& type, const Value& value, int32_t& out, std::string& error) {
  const EnumInfo* info = type.enumInfo();
  if (!info) {
    error = "the enum type is not registered";
    return false;
  }
  if (auto* name = value.As<std::string>()) {
    if (const int32_t* found = info->Find(*name)) {
      out = *found;
      return true;
    }
    error = "'" + *name + "' is not a value of " + info->name();
    return false;
  }
  if (auto* raw = value.As<int32_t>()) {
    if (info->NameOf(*raw)) {
      out = *raw;
      return true;
    }
    error = std::to_string(*raw) + " is not a value of " + info->name();
    return false;
  }
  error = Mismatch(type, value);
  return false;
}

std::string Mismatch(const FieldType& type, const Value& value) {
  return std::string("expected ") + type.Describe() + ", got " + value.kindName();
}

// "m_speed" becomes "speed"; the size test keeps a bare "m_" from turning into an empty name.
std::string FieldName(std::string_view member) {
  if (member.size() > 2 && member.substr(0, 2) == "m_") member.remove_prefix(2);
  return std::string(member);
}

std::string ShortName(std::string_view type) {
  auto colon = type.rfind("::");
  if (colon != std::string_view::npos) type.remove_prefix(colon + 2);
  while (!type.empty() && type.front() == ' ') type.remove_prefix(1);
  return std::string(type);
}

}  // namespace detail

}  // namespace tarnel::reflect

#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <tarnel/engine/reflect/Value.h>

namespace tarnel {
class SceneObject;
class Component;
}  // namespace tarnel

namespace tarnel::reflect {

class ClassInfo;
class EnumInfo;

// What a field holds.
enum class Kind : uint8_t {
  Bool,
  Int,
  Float,
  Text,    // std::string (UTF-8)
  Text16,  // std::u16string
  Color,
  Vector2,
  Vector3,
  Enum,       // a registered enum; Value carries the integer
  Object,     // SceneObject* or Ref<SceneObject>
  Component,  // T* or Ref<T>, T a component type
  Resource,   // std::shared_ptr to a sprite, font or material; Value carries the resource path
  Record,     // a nested registered class held by value
  List,       // std::vector of any kind above
  OwnedList,  // std::vector<std::unique_ptr<Base>>: owned objects of registered classes
  Event,  // an event (reflect/EventTraits.h): scene data binds operations to it; element: A's type
};
const char* KindName(Kind kind);

// The static description of a field's (or list element's) type.
struct FieldType {
  Kind kind;
  std::type_index type;                // the C++ type (the enum, component, resource or record)
  const FieldType* element = nullptr;  // List: the element type
  // Component: whether a component is of the field's type. OwnedList / Record: the class.
  bool (*accepts)(const Component*) = nullptr;
  const ClassInfo* (*targetClass)() = nullptr;
  const char* resourceKind = nullptr;  // Resource: "sprite", "font", "material"
  // Resource: loads the path into the engine's cache; false with `error` when it does not load.
  bool (*loadResource)(std::string_view path, std::string& error) = nullptr;

  const EnumInfo* enumInfo() const;  // Enum: the registered enum, or nullptr
  const ClassInfo* classInfo() const { return targetClass ? targetClass() : nullptr; }
  std::string Describe() const;  // "int", "list of Button", ... for messages
};

// A live instance of a registered class: a pointer to the most derived object and its class.
struct Instance {
  void* pointer = nullptr;
  const ClassInfo* cls = nullptr;
  explicit operator bool() const { return pointer && cls; }
};

class Field {
 public:
  virtual ~Field() = default;
  const std::string& name() const { return m_name; }
  const FieldType& type() const { return *m_type; }
  const ClassInfo& owner() const { return *m_owner; }

  // Value kinds and lists of them (not Record, OwnedList or lists of records).
  virtual Value Get(const void* owner) const = 0;
  // Returns false with `error` set when the value does not fit the field (nothing changes).
  virtual bool Set(void* owner, const Value& value, std::string& error) const = 0;

  // Record: the nested record. Lists of records and OwnedList: the elements.
  virtual void* Address(void* owner) const {
    (void)owner;
    return nullptr;
  }
  virtual size_t Count(const void* owner) const {
    (void)owner;
    return 0;
  }
  virtual Instance Element(void* owner, size_t index) const {
    (void)owner, (void)index;
    return {};
  }
  // Appends a default element (lists of records) or a new object of `cls` (OwnedList; `cls`
  // must derive from the list's class). Returns the new element.
  virtual Instance Append(void* owner, const ClassInfo* cls) const {
    (void)owner, (void)cls;
    return {};
  }
  virtual void Clear(void* owner) const { (void)owner; }
  // Event: adds a listener that gets the event's argument (or an empty value).
  virtual bool Listen(void* owner, std::function<void(const Value&)> listener) const {
    (void)owner, (void)listener;
    return false;
  }

 protected:
  Field(std::string name, const FieldType& type, const ClassInfo& owner)
      : m_name(std::move(name)), m_type(&type), m_owner(&owner) {}

 private:
  std::string m_name;
  const FieldType* m_type;
  const ClassInfo* m_owner;
};

// A public member function that scene data calls by name with no argument or one.
class Operation {
 public:
  virtual ~Operation() = default;
  const std::string& name() const { return m_name; }
  // The argument's type, or nullptr for an operation without argument.
  const FieldType* argument() const { return m_argument; }
  const ClassInfo& owner() const { return *m_owner; }
  // Calls it on `owner` (an instance of the owning class). Returns false with `error` set when
  // the argument does not fit (the call is not made).
  virtual bool Invoke(void* owner, const Value& argument, std::string& error) const = 0;

 protected:
  Operation(std::string name, const FieldType* argument, const ClassInfo& owner)
      : m_name(std::move(name)), m_argument(argument), m_owner(&owner) {}

 private:
  std::string m_name;
  const FieldType* m_argument;
  const ClassInfo* m_owner;
};

class EnumInfo {
 public:
  EnumInfo(std::string name, std::vector<std::pair<std::string, int32_t>> values);
  const std::string& name() const { return m_name; }
  const std::vector<std::pair<std::string, int32_t>>& values() const { return m_values; }
  const int32_t* Find(std::string_view name) const;
  const std::string* NameOf(int32_t value) const;

 private:
  std::string m_name;
  std::vector<std::pair<std::string, int32_t>> m_values;
};

struct StringHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <typename T>
using NameMap = std::unordered_map<std::string, T, StringHash, std::equal_to<>>;

// What a reference in data being checked names in its scene file. While a file is checked its
// references are still null (nothing of it exists yet), so a validation hook that needs the type
// of what one names asks the file's CheckScope for this instead.
struct Referent {
  std::string path;  // the object's path in the file
  std::vector<const ClassInfo*>
      components;                        // the object's components in order, its transform first
  const ClassInfo* component = nullptr;  // a component reference: the component it names
};

// The scene file around the data a validation hook checks.
class CheckScope {
 public:
  virtual ~CheckScope() = default;
  // What the reference field `field` of `owner` (the part of the checked data that declares the
  // field: a record, an owned object) was given in the file; nullptr when it was given none.
  virtual const Referent* Reference(const void* owner, std::string_view field) const = 0;
  // The object that carries the checked component; nullptr outside a component.
  virtual const Referent* Holder() const = 0;
  // The checked instances of `cls` and of classes derived from it in the whole file, in file
  // order, each as its `cls` part. Only classes with a validation hook are made while checking,
  // so only those are found.
  virtual std::vector<const void*> Instances(const ClassInfo& cls) const = 0;
};

// Collects the faults a class's validation hook finds in data read from a scene file.
class Faults {
 public:
  explicit Faults(const CheckScope* scope = nullptr) : m_scope(scope) {}
  // The file around the checked data, or nullptr when the data is checked on its own.
  const CheckScope* scope() const { return m_scope; }
  void Add(std::string where, std::string message) {
    m_items.push_back({std::move(where), std::move(message)});
  }
  struct Item {
    std::string where;  // a field path inside the instance ("states[1].actions[0].target"), or ""
    std::string message;
  };
  const std::vector<Item>& items() const { return m_items; }
  bool empty() const { return m_items.empty(); }

 private:
  const CheckScope* m_scope;
  std::vector<Item> m_items;
};

// A registered class: a component type or a plain class (a nested record, an owned polymorphic
// object such as a machine's action). Fields and operations of base classes are found through
// the base.
class ClassInfo {
 public:
  const std::string& name() const { return m_name; }
  bool registered() const { return !m_name.empty(); }
  const ClassInfo* base() const { return m_base; }
  bool isComponent() const { return m_isComponent; }
  // One line for the generated reference (TARNEL_DESCRIBE); empty when none was given.
  const std::string& description() const { return m_description; }
  bool DerivesFrom(const ClassInfo& other) const;  // true for itself

  // Own and inherited, by scene-data name (a leading "m_" of the member dropped). Hashed.
  const Field* FindField(std::string_view name) const;
  const Operation* FindOperation(std::string_view name) const;
  // Own only, in declaration order.
  const std::vector<std::unique_ptr<Field>>& fields() const { return m_fieldList; }
  const std::vector<std::unique_ptr<Operation>>& operations() const { return m_operationList; }
  // Own and inherited, base first (made on first use, after registration is over).
  const std::vector<const Field*>& AllFields() const;
  // Whether this class or a base has a validation hook.
  bool validated() const;

  // Plain classes: a new default-made instance (nullptr for abstract classes), and its delete.
  bool creatable() const { return m_create != nullptr || m_addTo != nullptr; }
  void* Create() const { return m_create ? m_create() : nullptr; }
  void Destroy(void* instance) const {
    if (m_destroy && instance) m_destroy(instance);
  }
  // Components: adds one to `object` (nullptr for abstract component types).
  Component* AddTo(SceneObject& object) const { return m_addTo ? m_addTo(object) : nullptr; }
  // Components: a new instance on no object (for checking data before anything exists).
  Component* CreateDetached() const { return m_createDetached ? m_createDetached() : nullptr; }

  // A pointer to this class's part of `instance` (which is of this class or derives from it).
  static void* Upcast(const Instance& instance, const ClassInfo& target);

  void Validate(const void* instance, Faults& faults) const;

  // Registration (used by the macros).
  struct Setup;
  void Declare(const Setup& setup);
  void AddField(std::unique_ptr<Field> field);
  void AddOperation(std::unique_ptr<Operation> operation);
  void AddValidator(void (*validate)(const void*, Faults&)) { m_validators.push_back(validate); }
  void SetDescription(std::string description) { m_description = std::move(description); }

 private:
  std::string m_name;
  const ClassInfo* m_base = nullptr;
  void* (*m_upcast)(void*) = nullptr;  // this class's pointer to the base's
  bool m_isComponent = false;
  std::string m_description;
  void* (*m_create)() = nullptr;
  void (*m_destroy)(void*) = nullptr;
  Component* (*m_addTo)(SceneObject&) = nullptr;
  Component* (*m_createDetached)() = nullptr;
  std::vector<std::unique_ptr<Field>> m_fieldList;
  std::vector<std::unique_ptr<Operation>> m_operationList;
  NameMap<const Field*> m_fields;
  NameMap<const Operation*> m_operations;
  std::vector<void (*)(const void*, Faults&)> m_validators;
  mutable std::vector<const Field*> m_allFields;
  mutable bool m_allFieldsMade = false;
};

struct ClassInfo::Setup {
  std::string name;
  std::type_index type;
  const ClassInfo* base = nullptr;
  void* (*upcast)(void*) = nullptr;
  bool isComponent = false;
  void* (*create)() = nullptr;
  void (*destroy)(void*) = nullptr;
  Component* (*addTo)(SceneObject&) = nullptr;
  Component* (*createDetached)() = nullptr;
};

// Every registered class and enum, by name and by C++ type. Filled during static
// initialisation by the registration macros; read-only afterwards.
class Registry {
 public:
  static Registry& Instance();

  const ClassInfo* FindClass(std::string_view name) const;
  const ClassInfo* FindClass(std::type_index type) const;
  const EnumInfo* FindEnum(std::type_index type) const;
  const EnumInfo* FindEnum(std::string_view name) const;
  std::vector<const ClassInfo*> classes() const;  // by name
  std::vector<const EnumInfo*> enums() const;     // by name

  // The instance a live component is (its most derived registered class), or empty.
  ::tarnel::reflect::Instance Of(Component* component) const;

  void AddClass(ClassInfo& cls, std::type_index type);
  void AddEnum(std::type_index type, std::unique_ptr<EnumInfo> info);

 private:
  NameMap<ClassInfo*> m_byName;
  std::unordered_map<std::type_index, ClassInfo*> m_byType;
  NameMap<const EnumInfo*> m_enumsByName;
  std::unordered_map<std::type_index, std::unique_ptr<EnumInfo>> m_enums;
};

// The class record of T, made on first use (whether or not T is registered yet).
template <typename T>
ClassInfo& ClassOf() {
  static ClassInfo info;
  return info;
}

}  // namespace tarnel::reflect

/*
 * Maps C++ member types to runtime field descriptions and moves data between those members and
 * Value. Registration runs from DeclareClass, which fills in a ClassInfo, and from Describe, whose
 * Builder wraps member pointers in MemberField, PropertyField and MemberOperation objects stored
 * on the class. Each wrapper carries a shared FieldType from TypeOf, and later reads and writes
 * through ToValue and FromValue. Kinds that do not fit a Value are reached as Instances or
 * addresses instead. Owners arrive as void* and are cast straight back to the registering class,
 * so a caller must pass a pointer to exactly that class.
 */
#pragma once

// Template machinery behind the registration macros of engine/reflect/Reflect.h.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <tarnel/base/Utf.h>
#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/Object.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/reflect/ClassInfo.h>
#include <tarnel/engine/reflect/EventTraits.h>
#include <tarnel/engine/reflect/ResourceTraits.h>

namespace tarnel::reflect::detail {

template <typename T>
struct IsRef : std::false_type {};
template <typename T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};
template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <typename T>
struct IsUnique : std::false_type {};
template <typename T>
struct IsUnique<std::unique_ptr<T>> : std::true_type {
  using Target = T;
};
template <typename T>
struct IsShared : std::false_type {};
template <typename T>
struct IsShared<std::shared_ptr<T>> : std::true_type {
  using Target = T;
};

// The component a pointer or Ref field refers to, or void.
template <typename T>
struct ComponentTarget {
  using type = void;
};
// The is_base_of test needs T to be a complete type, so a header that registers a T* field must
// include T's definition; a forward declaration is not enough.
template <typename T>
requires std::is_base_of_v<Component, T>
struct ComponentTarget<T*> {
  using type = T;
};
template <typename T>
requires std::is_base_of_v<Component, T>
struct ComponentTarget<Ref<T>> {
  using type = T;
};

// Depends on T so that the static_assert using it fires when its branch is instantiated for a
// concrete type, not when the template is merely parsed.
template <typename T>
inline constexpr bool kUnsupported = false;

// Declared ahead because list and event types refer to the type of their element or argument,
// which leads back here through MakeType.
template <typename M>
const FieldType& TypeOf();

template <typename M>
const FieldType* EventArgument() {
  using A = typename EventTraits<M>::Argument;
  // An event without an argument has no argument type, and null says so.
  if constexpr (std::is_void_v<A>)
    return nullptr;
  else
    return &TypeOf<A>();
}

// The first matching branch decides the kind, so order matters. SceneObject references are tested
// before component references, events and vectors before the record branch, which would otherwise
// take them as default-constructible classes. Example: std::vector<float> passes every scalar
// test, reaches the vector branch and becomes a List whose element is TypeOf<float>().
template <typename M>
FieldType MakeType() {
  using C = typename ComponentTarget<M>::type;
  if constexpr (std::is_same_v<M, bool>) {
    return {Kind::Bool, typeid(M)};
  } else if constexpr (std::is_same_v<M, int32_t>) {
    return {Kind::Int, typeid(M)};
  } else if constexpr (std::is_same_v<M, float>) {
    return {Kind::Float, typeid(M)};
  } else if constexpr (std::is_same_v<M, std::string> || std::is_same_v<M, std::string_view>) {
    // A view is reported as std::string, the type that really holds the text once it is converted
    // (see ArgumentStorage).
    return {Kind::Text, typeid(std::string)};
  } else if constexpr (std::is_same_v<M, std::u16string> ||
                       std::is_same_v<M, std::u16string_view>) {
    return {Kind::Text16, typeid(std::u16string)};
  } else if constexpr (std::is_same_v<M, Color>) {
    return {Kind::Color, typeid(M)};
  } else if constexpr (std::is_same_v<M, Vector2>) {
    return {Kind::Vector2, typeid(M)};
  } else if constexpr (std::is_same_v<M, Vector3>) {
    return {Kind::Vector3, typeid(M)};
  } else if constexpr (std::is_enum_v<M>) {
    return {Kind::Enum, typeid(M)};
  } else if constexpr (std::is_same_v<M, SceneObject*> || std::is_same_v<M, Ref<SceneObject>>) {
    return {Kind::Object, typeid(SceneObject)};
  } else if constexpr (!std::is_void_v<C>) {
    // Null passes the check because a reference may be unset. The class is given as a function, so
    // ClassOf<C> is called when someone asks for it and not while this type is being built.
    return {Kind::Component, typeid(C), nullptr,
            [](const Component* c) { return c == nullptr || dynamic_cast<const C*>(c) != nullptr; },
            [] { return static_cast<const ClassInfo*>(&ClassOf<C>()); }};
  } else if constexpr (EventType<M>) {
    return {Kind::Event, typeid(M), EventArgument<M>()};
  } else if constexpr (IsShared<M>::value) {
    using R = typename IsShared<M>::Target;
    static_assert(ResourceType<R>,
                  "a shared_ptr field must hold a resource (reflect/ResourceTraits.h)");
    FieldType type{Kind::Resource, typeid(R)};
    type.resourceKind = ResourceTraits<R>::kKind;
    // Tests whether a path loads: the resource is dropped on return and just the success flag and
    // the error text survive. FromValue does its own load to fill a member.
    type.loadResource = [](std::string_view path, std::string& error) {
      Result<std::shared_ptr<R>> loaded = ResourceTraits<R>::Load(path);
      if (!loaded) error = std::move(loaded.error().message);
      return loaded.has_value();
    };
    return type;
  } else if constexpr (IsVector<M>::value) {
    using E = typename M::value_type;
    // Elements held by unique_ptr may each be of a different derived class, so the list describes
    // the base class. Other vectors describe one element type.
    if constexpr (IsUnique<E>::value) {
      using B = typename IsUnique<E>::Target;
      return {Kind::OwnedList, typeid(B), nullptr, nullptr,
              [] { return static_cast<const ClassInfo*>(&ClassOf<B>()); }};
    } else {
      return {Kind::List, typeid(M), &TypeOf<E>()};
    }
  } else if constexpr (std::is_class_v<M> && std::is_default_constructible_v<M>) {
    return {Kind::Record, typeid(M), nullptr, nullptr,
            [] { return static_cast<const ClassInfo*>(&ClassOf<M>()); }};
  } else {
    static_assert(kUnsupported<M>, "this member type is not a field kind of the reflection");
  }
}

template <typename M>
const FieldType& TypeOf() {
  // Built on first use and kept for the rest of the program, so the pointers that fields, lists
  // and events hold to it stay valid.
  static const FieldType type = MakeType<M>();
  return type;
}

// Value-like kinds (everything but records, lists of records and owned lists).
template <typename M>
constexpr bool IsValueKind() {
  // A vector is as value-like as its elements: std::vector<std::vector<float>> recurses twice and
  // yields true, a vector of records ends at false. Event members also give false.
  if constexpr (IsVector<M>::value) {
    using E = typename M::value_type;
    return !IsUnique<E>::value && IsValueKind<E>();
  } else {
    return std::is_same_v<M, bool> || std::is_same_v<M, int32_t> || std::is_same_v<M, float> ||
           std::is_same_v<M, std::string> || std::is_same_v<M, std::u16string> ||
           std::is_same_v<M, Color> || std::is_same_v<M, Vector2> || std::is_same_v<M, Vector3> ||
           std::is_enum_v<M> || std::is_same_v<M, SceneObject*> ||
           std::is_same_v<M, Ref<SceneObject>> ||
           !std::is_void_v<typename ComponentTarget<M>::type> || IsShared<M>::value;
  }
}

// FromValue uses `out` only after a true result; on false it passes `error` on as it stands.
bool EnumFromValue(const FieldType& type, const Value& value, int32_t& out, std::string& error);
std::string Mismatch(const FieldType& type, const Value& value);

// The inverse of FromValue for value kinds. Component references are widened to Component*
// whatever their declared type, because FromValue looks for exactly that pointer type and narrows
// it again.
template <typename M>
Value ToValue(const M& member) {
  if constexpr (std::is_enum_v<M>) {
    return Value(static_cast<int32_t>(member));
  } else if constexpr (IsRef<M>::value) {
    using T = typename IsRef<M>::Target;
    if constexpr (std::is_same_v<T, SceneObject>)
      return Value(member.get());
    else
      return Value(static_cast<Component*>(member.get()));
  } else if constexpr (std::is_pointer_v<M>) {
    if constexpr (std::is_same_v<M, SceneObject*>)
      return Value(member);
    else
      return Value(static_cast<Component*>(member));
  } else if constexpr (IsShared<M>::value) {
    // A resource travels as its path, not as the object; reading it back loads it by that path.
    return Value(ResourceTraits<typename IsShared<M>::Target>::PathOf(member));
  } else if constexpr (IsVector<M>::value) {
    ValueList list;
    list.reserve(member.size());
    for (const auto& element : member) list.push_back(ToValue(element));
    return Value(std::move(list));
  } else {
    return Value(member);
  }
}

// Writes `out` only on success, so a refused value leaves the member as it was. A branch that
// finds no type it accepts falls through to the mismatch text at the end.
template <typename M>
bool FromValue(const Value& value, M& out, std::string& error) {
  const FieldType& type = TypeOf<M>();
  if constexpr (std::is_same_v<M, float>) {
    if (auto* f = value.As<float>()) {
      out = *f;
      return true;
    }
    // Whole numbers are accepted for floats. Beyond 2^24 they may round: 16777217 becomes
    // 16777216.
    if (auto* i = value.As<int32_t>()) {
      out = static_cast<float>(*i);
      return true;
    }
  } else if constexpr (std::is_same_v<M, std::u16string>) {
    if (auto* s = value.As<std::u16string>()) {
      out = *s;
      return true;
    }
    // Text in the other encoding is converted; the std::string branch does the same the other way
    // round.
    if (auto* s = value.As<std::string>()) {
      out = ToUtf16(*s);
      return true;
    }
  } else if constexpr (std::is_same_v<M, std::string>) {
    if (auto* s = value.As<std::string>()) {
      out = *s;
      return true;
    }
    if (auto* s = value.As<std::u16string>()) {
      out = ToUtf8(*s);
      return true;
    }
  } else if constexpr (std::is_enum_v<M>) {
    // The cast to the enum happens after EnumFromValue has accepted the value, so a refused one
    // never reaches the member.
    int32_t raw = 0;
    if (!EnumFromValue(type, value, raw, error)) return false;
    out = static_cast<M>(raw);
    return true;
  } else if constexpr (std::is_same_v<M, SceneObject*> || std::is_same_v<M, Ref<SceneObject>>) {
    if (value.empty()) {
      out = nullptr;
      return true;
    }
    if (auto* o = value.As<SceneObject*>()) {
      out = *o;
      return true;
    }
  } else if constexpr (!std::is_void_v<typename ComponentTarget<M>::type>) {
    using T = typename ComponentTarget<M>::type;
    if (value.empty()) {
      out = nullptr;
      return true;
    }
    if (auto* c = value.As<Component*>()) {
      // Null has to be caught before the dynamic_cast, which also returns null for a null pointer
      // and would make an unset reference look like a component of the wrong type.
      if (*c == nullptr) {
        out = nullptr;
        return true;
      }
      // The Value knows just that it holds some Component, so the declared type is checked here at
      // run time.
      if (auto* typed = dynamic_cast<T*>(*c)) {
        out = typed;
        return true;
      }
      error = "the component is not a " + type.Describe();
      return false;
    }
  } else if constexpr (IsShared<M>::value) {
    using R = typename IsShared<M>::Target;
    if (auto* path = value.As<std::string>()) {
      // An empty path means no resource and clears the member without calling Load.
      if (path->empty()) {
        out = nullptr;
        return true;
      }
      Result<std::shared_ptr<R>> loaded = ResourceTraits<R>::Load(*path);
      if (!loaded) {
        error = std::move(loaded.error().message);
        return false;
      }
      out = std::move(*loaded);
      return true;
    }
  } else if constexpr (IsVector<M>::value) {
    if (auto* list = value.As<ValueList>()) {
      // Elements are gathered in a local vector and moved over at the end, so one bad element
      // cannot leave the member half filled.
      M values;
      values.reserve(list->size());
      for (size_t i = 0; i < list->size(); ++i) {
        typename M::value_type element{};
        if (!FromValue((*list)[i], element, error)) {
          // Each nesting level puts its index in front: a bad first element inside the second
          // inner list reads "[1]: [0]: ...".
          error = "[" + std::to_string(i) + "]: " + error;
          return false;
        }
        values.push_back(std::move(element));
      }
      out = std::move(values);
      return true;
    }
  } else {
    // No second type is tried here, unlike for floats and text.
    if (auto* v = value.As<M>()) {
      out = *v;
      return true;
    }
  }
  error = Mismatch(type, value);
  return false;
}

// The scene-data name of a member: a leading "m_" dropped.
std::string FieldName(std::string_view member);
// A type name without its namespaces.
std::string ShortName(std::string_view type);

// A field backed directly by a data member. Value kinds go through Get and Set, records through
// Address, and lists of records or owned objects through Element and Append; calls that do not
// suit the kind return an empty result or false.
template <typename C, typename M>
class MemberField final : public Field {
 public:
  MemberField(std::string name, M C::*member, const ClassInfo& owner)
      : Field(std::move(name), TypeOf<M>(), owner), m_member(member) {}

  Value Get(const void* owner) const override {
    if constexpr (IsValueKind<M>())
      return ToValue(static_cast<const C*>(owner)->*m_member);
    else
      return {};
  }
  bool Set(void* owner, const Value& value, std::string& error) const override {
    if constexpr (IsValueKind<M>()) {
      return FromValue(value, static_cast<C*>(owner)->*m_member, error);
    } else {
      (void)owner, (void)value;
      error = "a " + type().Describe() + " is not set from a value";
      return false;
    }
  }
  // Gives the address of records, events and lists that are not value kinds. Scalars, references
  // and value lists return null, so they cannot be changed behind Set's conversion.
  void* Address(void* owner) const override {
    if constexpr (std::is_class_v<M> && !IsValueKind<M>())
      return &(static_cast<C*>(owner)->*m_member);
    else
      return nullptr;
  }
  // Counts vectors of every kind, including value lists, for which Element returns an empty
  // Instance.
  size_t Count(const void* owner) const override {
    if constexpr (IsVector<M>::value)
      return (static_cast<const C*>(owner)->*m_member).size();
    else
      return 0;
  }
  Instance Element(void* owner, size_t index) const override {
    if constexpr (IsVector<M>::value && !IsValueKind<M>()) {
      auto& list = static_cast<C*>(owner)->*m_member;
      // An index past the end gives an empty Instance instead of touching the vector.
      if (index >= list.size()) return {};
      return ElementInstance(list[index]);
    } else {
      (void)owner, (void)index;
      return {};
    }
  }
  // Adds one default-made element and returns it for filling. An owned list needs `cls` to choose
  // the class; a list of records ignores it.
  Instance Append(void* owner, const ClassInfo* cls) const override {
    if constexpr (IsVector<M>::value && !IsValueKind<M>()) {
      using E = typename M::value_type;
      auto& list = static_cast<C*>(owner)->*m_member;
      if constexpr (IsUnique<E>::value) {
        using B = typename IsUnique<E>::Target;
        // A missing or unrelated class is refused before anything is created, leaving the list
        // unchanged.
        if (!cls || !cls->DerivesFrom(ClassOf<B>())) return {};
        void* made = cls->Create();
        if (!made) return {};
        Instance instance{made, cls};
        // Create returns the address of the whole object, while its B part may lie at another
        // offset. Upcast applies that shift, which a direct cast from void* to B* would miss. The
        // list owns the object from here on and deletes it through B, so B needs a virtual
        // destructor when `cls` is a derived class.
        list.emplace_back(static_cast<B*>(ClassInfo::Upcast(instance, ClassOf<B>())));
        return instance;
      } else {
        (void)cls;
        // Growing the vector may move its records, so Instances obtained earlier for this list
        // must not be used after an append.
        list.emplace_back();
        return ElementInstance(list.back());
      }
    } else {
      (void)owner, (void)cls;
      return {};
    }
  }
  // Does nothing for members that are not vectors. Clearing an owned list destroys its objects,
  // which invalidates Instances pointing at them.
  void Clear(void* owner) const override {
    if constexpr (IsVector<M>::value) (static_cast<C*>(owner)->*m_member).clear();
  }
  // Wraps the listener to match the event's signature: events without an argument deliver an empty
  // Value. Returns false if the member is not an event, and the listener is then dropped.
  bool Listen(void* owner, std::function<void(const Value&)> listener) const override {
    if constexpr (EventType<M>) {
      using A = typename EventTraits<M>::Argument;
      auto& event = static_cast<C*>(owner)->*m_member;
      if constexpr (std::is_void_v<A>)
        EventTraits<M>::Listen(event, [listener = std::move(listener)] { listener(Value{}); });
      else
        EventTraits<M>::Listen(event, [listener = std::move(listener)](const A& argument) {
          // The listener sees the converted form, for instance an enum argument as an int32_t.
          listener(ToValue(argument));
        });
      return true;
    } else {
      (void)owner, (void)listener;
      return false;
    }
  }

 private:
  template <typename E>
  static Instance ElementInstance(E& element) {
    if constexpr (IsUnique<E>::value) {
      using B = typename IsUnique<E>::Target;
      B* object = element.get();
      if (!object) return {};
      // For a polymorphic base, dynamic_cast<void*> yields the start of the complete object and
      // typeid its real class. The two must match, because fields cast the address straight to the
      // class they were registered on.
      if constexpr (std::is_polymorphic_v<B>)
        return {dynamic_cast<void*>(object), Registry::Instance().FindClass(typeid(*object))};
      else
        return {object, &ClassOf<B>()};
    } else {
      return {&element, &ClassOf<E>()};
    }
  }

  M C::*m_member;
};

// Defined just for const getters without arguments, so any other getter fails to compile,
// including one marked noexcept, which is a different function type. References are stripped: a
// getter returning const std::string& gives std::string.
template <typename G>
struct GetterResult;
template <typename C, typename R>
struct GetterResult<R (C::*)() const> {
  using type = std::remove_cvref_t<R>;
};

// A field read and written through a getter and a setter (a value kind only).
template <typename C, typename M, typename G, typename S>
class PropertyField final : public Field {
 public:
  PropertyField(std::string name, G getter, S setter, const ClassInfo& owner)
      : Field(std::move(name), TypeOf<M>(), owner), m_getter(getter), m_setter(setter) {}
  Value Get(const void* owner) const override {
    return ToValue(M((static_cast<const C*>(owner)->*m_getter)()));
  }
  bool Set(void* owner, const Value& value, std::string& error) const override {
    // The value is converted into a local first, so the setter is not called when conversion
    // fails. M must therefore be default-constructible.
    M converted{};
    if (!FromValue(value, converted, error)) return false;
    (static_cast<C*>(owner)->*m_setter)(std::move(converted));
    return true;
  }

 private:
  G m_getter;
  S m_setter;
};

// A view owns no text, so the converted argument is stored as the matching string and the view is
// made from it at the call.
template <typename A>
using ArgumentStorage = std::conditional_t<
    std::is_same_v<A, std::string_view>, std::string,
    std::conditional_t<std::is_same_v<A, std::u16string_view>, std::u16string, A>>;

template <typename... A>
struct FirstArgument {
  using type = void;
};
template <typename A>
struct FirstArgument<A> {
  using type = std::remove_cvref_t<A>;
};

// Left undefined: only the two member function forms specialised below can be registered.
template <typename C, typename F>
class MemberOperation;

template <typename C, typename R, typename... A>
class MemberOperation<C, R (C::*)(A...)> final : public Operation {
 public:
  static_assert(sizeof...(A) <= 1, "an operation takes no argument or one");
  using Fn = R (C::*)(A...);
  MemberOperation(std::string name, Fn fn, const ClassInfo& owner)
      : Operation(std::move(name), ArgumentType(), owner), m_fn(fn) {}
  bool Invoke(void* owner, const Value& argument, std::string& error) const override {
    C* self = static_cast<C*>(owner);
    if constexpr (sizeof...(A) == 0) {
      (void)argument, (void)error;
      (self->*m_fn)();
      return true;
    } else {
      using Arg = typename FirstArgument<A...>::type;
      // Lives until Invoke returns. An operation taking a view must copy the text if it wants to
      // keep it.
      ArgumentStorage<Arg> converted{};
      if (!FromValue(argument, converted, error)) return false;
      (self->*m_fn)(converted);
      return true;
    }
  }

 private:
  // Null marks an operation without an argument. Otherwise this is the type of the storage, so a
  // std::string_view parameter shows up as text.
  static const FieldType* ArgumentType() {
    if constexpr (sizeof...(A) == 0)
      return nullptr;
    else
      return &TypeOf<ArgumentStorage<typename FirstArgument<A...>::type>>();
  }
  Fn m_fn;
};

// A const member function has a different pointer type and would not match the specialisation
// above, hence this second one. It ignores the argument passed to it.
template <typename C, typename R, typename... A>
class MemberOperation<C, R (C::*)(A...) const> final : public Operation {
 public:
  using Fn = R (C::*)(A...) const;
  MemberOperation(std::string name, Fn fn, const ClassInfo& owner)
      : Operation(std::move(name), nullptr, owner), m_fn(fn) {
    static_assert(sizeof...(A) == 0, "a const operation takes no argument");
  }
  bool Invoke(void* owner, const Value&, std::string&) const override {
    (static_cast<const C*>(owner)->*m_fn)();
    return true;
  }

 private:
  Fn m_fn;
};

// Templated on the pointer type so that one registration list can mix members of different types.
template <typename Fn>
struct FieldDecl {
  const char* name;
  Fn member;
};
template <typename Fn>
struct OperationDecl {
  const char* name;
  Fn function;
};

// Collects the registrations of class T.
template <typename T>
class Builder {
 public:
  // The fold runs left to right, so fields are added in the order the registration lists them.
  template <typename... D>
  void Fields(D... decls) {
    (AddField(decls.name, decls.member), ...);
  }
  template <typename... D>
  void Operations(D... decls) {
    (AddOperation(decls.name, decls.function), ...);
  }
  // The value type comes from the getter, and the setter must accept it. The name is stored as
  // written, without the prefix handling AddField applies.
  template <typename G, typename S>
  void Property(const char* name, G getter, S setter) {
    using M = typename GetterResult<G>::type;
    static_assert(IsValueKind<M>(), "a property is of a value kind");
    ClassOf<T>().AddField(
        std::make_unique<PropertyField<T, M, G, S>>(name, getter, setter, ClassOf<T>()));
  }

 private:
  template <typename M, typename C>
  void AddField(const char* name, M C::*member) {
    // Naming an inherited member through T yields a pointer to a member of the base. Converting it
    // to a member of T keeps the cast in MemberField correct, since its owner pointer is a T.
    M T::*own = member;
    ClassOf<T>().AddField(std::make_unique<MemberField<T, M>>(FieldName(name), own, ClassOf<T>()));
  }
  template <typename Fn>
  void AddOperation(const char* name, Fn fn) {
    // Unlike fields, Fn is not converted: the MemberOperation specialisations need it to be a
    // member of T itself, so an inherited function does not compile here.
    ClassOf<T>().AddOperation(std::make_unique<MemberOperation<T, Fn>>(name, fn, ClassOf<T>()));
  }
};

template <typename C, typename M>
FieldDecl<M C::*> MakeFieldDecl(const char* name, M C::*member) {
  return {name, member};
}
// Fn is deduced from a single function, so an overloaded name is ambiguous and fails to compile.
template <typename Fn>
OperationDecl<Fn> MakeOperationDecl(const char* name, Fn fn) {
  return {name, fn};
}

// Records the name, base and creation functions of T. The result is always true; it exists so that
// a static variable's initialiser can make the call.
template <typename T, typename Base>
bool DeclareClass(const char* name, bool isComponent) {
  ClassInfo::Setup setup{ShortName(name), typeid(T)};
  setup.isComponent = isComponent;
  if constexpr (!std::is_void_v<Base>) {
    static_assert(std::is_base_of_v<Base, T>);
    setup.base = &ClassOf<Base>();
    // Goes up one level. The pointer has to become a T* first, because only the step from T* to
    // Base* can adjust the address when the base is not at offset zero.
    setup.upcast = [](void* p) -> void* { return static_cast<Base*>(static_cast<T*>(p)); };
  }
  // An abstract class, or one without a default constructor, is still registered but gets no
  // creation functions.
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
    // Chosen by T's real type, not by the isComponent argument. addTo creates the component
    // through a scene object, while createDetached makes one attached to none, which the caller
    // must delete.
    if constexpr (std::is_base_of_v<Component, T>) {
      setup.addTo = [](SceneObject& object) -> Component* { return object.AddComponent<T>(); };
      setup.createDetached = []() -> Component* { return new T(); };
    } else {
      setup.create = []() -> void* { return new T(); };
      // Expects the pointer exactly as `create` returned it, not one already upcast to a base.
      setup.destroy = [](void* p) { delete static_cast<T*>(p); };
    }
  }
  ClassOf<T>().Declare(setup);
  return true;
}

// Calls `describe` at once with a temporary Builder. The builder keeps no state; what it adds goes
// directly to ClassOf<T>().
template <typename T>
bool Describe(void (*describe)(Builder<T>&)) {
  Builder<T> builder;
  describe(builder);
  return true;
}

// The enum is registered under its C++ type, and the values keep the order in which they were
// listed.
template <typename E>
bool DeclareEnum(const char* name, std::vector<std::pair<std::string, int32_t>> values) {
  Registry::Instance().AddEnum(typeid(E),
                               std::make_unique<EnumInfo>(ShortName(name), std::move(values)));
  return true;
}

// One trampoline per hook (the hook is a template argument), so a class may have several,
// declared in different files.
template <typename T, void (*validate)(const T&, Faults&)>
bool DeclareValidator() {
  // The lambda captures nothing, as the hook is part of its type. The pointer it receives must
  // address a T, not a derived object whose T part lies elsewhere.
  ClassOf<T>().AddValidator(
      [](const void* p, Faults& faults) { validate(*static_cast<const T*>(p), faults); });
  return true;
}

}  // namespace tarnel::reflect::detail

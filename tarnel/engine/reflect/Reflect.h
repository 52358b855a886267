#pragma once

// Reflection: classes register their name, fields and operations next to their own code, and
// scene data (engine/scene) and property setters reach them by name.
//
// In the class's .cpp, at namespace scope, in the namespace where the class is declared:
//
//   TARNEL_COMPONENT(Button, Control)        // a component; the base is Component or a
//                                               // registered component type
//   TARNEL_CLASS(WaitAction, Action)            // a plain class with a registered base, or
//   TARNEL_CLASS(Action)                        // a root class (an owned polymorphic object, a
//                                               // nested record)
//   TARNEL_FIELDS(Button, interactable, m_speed)  // data members; a leading "m_" is dropped
//                                                 // from the name scene data uses ("speed")
//   TARNEL_PROPERTY(RectTransform, pivot, pivot, SetPivot)  // name, getter, setter
//   TARNEL_OPERATIONS(Button, Press, SetLabel)  // public members scene data calls by name
//   TARNEL_ENUM(TextAnchor, UpperLeft, MiddleCenter)      // enum values by name
//   TARNEL_VALIDATE(StateMachine, CheckMachine) // void CheckMachine(const StateMachine&, Faults&)
//   TARNEL_DESCRIBE(Button, "A control that calls its onClick bindings when tapped.")
//
// Every registered class describes itself in one line: `tarnel scene docs` writes the
// reference of components and machine actions (docs/components.md) from these.
//
// A class whose registered fields are private declares `TARNEL_REFLECTED(Type);` in its body
// (engine/reflect/Reflected.h; a friend declaration). A class is registered once; each macro
// at most once per class (TARNEL_PROPERTY once per property).
//
// Field kinds, deduced from the member's type:
//   bool, int32_t, float, std::string, std::u16string, Color, Vector2, Vector3,
//   a registered enum, SceneObject* / Ref<SceneObject>, T* / Ref<T> (T a component type),
//   std::shared_ptr<Sprite | Font | Material> (a resource, by resource path),
//   a registered class held by value (a nested record),
//   std::vector of any of those,
//   std::vector<std::unique_ptr<Base>> (Base a registered class; scene data names each
//   element's class, which must derive from Base and be creatable).
// Operations: a member function with no argument or one bool, int32_t, float, std::string
// (also const&, std::string_view), std::u16string, enum, SceneObject* or component pointer
// argument; the result is ignored; overloads cannot be registered (the name must be unique).
//
// Values (engine/reflect/Value.h): a float field also takes an int, a text field either
// encoding, an enum its integer or its name, a resource its path ("" for none), a reference
// nullptr or an empty value. Anything else is refused with an error text and changes nothing.
//
// A validation hook checks a class's data as a whole (names that must agree across a
// machine's states, say) after a scene file's fields are read and before anything of the
// scene is created. It runs on an instance filled from the file that belongs to no scene:
// its object and component references are still null there (the loader checks those paths).
//
// Registrations run during static initialisation of the library that holds them; the registry
// is read-only afterwards (main thread).

#include <tarnel/base/ForEach.h>
#include <tarnel/engine/reflect/ClassInfo.h>
#include <tarnel/engine/reflect/FieldTraits.h>
#include <tarnel/engine/reflect/Reflected.h>
#include <tarnel/engine/reflect/Value.h>

#define TARNEL_REFLECT_CAT2(a, b) a##b
#define TARNEL_REFLECT_CAT(a, b) TARNEL_REFLECT_CAT2(a, b)
#define TARNEL_REFLECT_UNIQUE(prefix) TARNEL_REFLECT_CAT(prefix, __LINE__)

#define TARNEL_COMPONENT(Type, Base)                                             \
  [[maybe_unused]] static const bool TARNEL_REFLECT_UNIQUE(tarnelReflectClass) = \
      ::tarnel::reflect::detail::DeclareClass<Type, Base>(#Type, true)

#define TARNEL_CLASS(...) \
  TARNEL_REFLECT_CAT(TARNEL_REFLECT_CLASS_, TARNEL_REFLECT_COUNT(__VA_ARGS__))(__VA_ARGS__)
#define TARNEL_REFLECT_COUNT(...) TARNEL_REFLECT_COUNT_(__VA_ARGS__, 2, 1, 0)
#define TARNEL_REFLECT_COUNT_(a, b, n, ...) n
#define TARNEL_REFLECT_CLASS_1(Type)                                             \
  [[maybe_unused]] static const bool TARNEL_REFLECT_UNIQUE(tarnelReflectClass) = \
      ::tarnel::reflect::detail::DeclareClass<Type, void>(#Type, false)
#define TARNEL_REFLECT_CLASS_2(Type, Base)                                       \
  [[maybe_unused]] static const bool TARNEL_REFLECT_UNIQUE(tarnelReflectClass) = \
      ::tarnel::reflect::detail::DeclareClass<Type, Base>(#Type, false)

#define TARNEL_FIELDS(Type, ...)                                                  \
  void TarnelDescribeFields(::tarnel::reflect::detail::Builder<Type>& builder) {  \
    builder.Fields(TARNEL_FOR_EACH(TARNEL_REFLECT_FIELD, Type, __VA_ARGS__));     \
  }                                                                               \
  [[maybe_unused]] static const bool TARNEL_REFLECT_UNIQUE(tarnelReflectFields) = \
      ::tarnel::reflect::detail::Describe<Type>(&TarnelDescribeFields)
#define TARNEL_REFLECT_FIELD(Type, name) \
  ::tarnel::reflect::detail::MakeFieldDecl(#name, &Type::name)

#define TARNEL_PROPERTY(Type, name, getter, setter)                                 \
  [[maybe_unused]] static const bool TARNEL_REFLECT_UNIQUE(tarnelReflectProperty) = \
      ::tarnel::reflect::detail::Describe<Type>(                                    \
          [](::tarnel::reflect::detail::Builder<Type>& builder) {                   \
            builder.Property(#name, &Type::getter, &Type::setter);                  \
          })

#define TARNEL_OPERATIONS(Type, ...)                                                          \
  [[maybe_unused]] static const bool TARNEL_REFLECT_UNIQUE(tarnelReflectOperations) =         \
      ::tarnel::reflect::detail::Describe<Type>(                                              \
          [](::tarnel::reflect::detail::Builder<Type>& builder) {                             \
            builder.Operations(TARNEL_FOR_EACH(TARNEL_REFLECT_OPERATION, Type, __VA_ARGS__)); \
          })
#define TARNEL_REFLECT_OPERATION(Type, name) \
  ::tarnel::reflect::detail::MakeOperationDecl(#name, &Type::name)

#define TARNEL_ENUM(EnumType, ...)                                              \
  [[maybe_unused]] static const bool TARNEL_REFLECT_UNIQUE(tarnelReflectEnum) = \
      ::tarnel::reflect::detail::DeclareEnum<EnumType>(                         \
          #EnumType, {TARNEL_FOR_EACH(TARNEL_REFLECT_ENUM_VALUE, EnumType, __VA_ARGS__)})
#define TARNEL_REFLECT_ENUM_VALUE(EnumType, value)  \
  std::pair<std::string, int32_t> {                 \
#value, static_cast < int32_t>(EnumType::value) \
  }

#define TARNEL_VALIDATE(Type, function)                                             \
  [[maybe_unused]] static const bool TARNEL_REFLECT_UNIQUE(tarnelReflectValidate) = \
      ::tarnel::reflect::detail::DeclareValidator<Type, &function>()

#define TARNEL_DESCRIBE(Type, text)                                                 \
  [[maybe_unused]] static const bool TARNEL_REFLECT_UNIQUE(tarnelReflectDescribe) = \
      (::tarnel::reflect::ClassOf<Type>().SetDescription(text), true)

/*
 * Calls an operation found by name through the reflection registry. Bind hands the parameters to
 * the binder and, when the target can be told by then, lets CheckNames report a wrong name or
 * argument kind early. On entry, OnEnter finds the scene object, Resolve turns the name into an
 * operation and the pointer to call it on, and the chosen argument is packed into a reflect::Value
 * for Invoke. Resolve keeps its result, so entering the state again with the same object skips the
 * search.
 */
#include <tarnel/platform/fsm/actions/CallOperation.h>

#include <fmt/format.h>

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/platform/fsm/Binder.h>
#include <tarnel/platform/fsm/NameOnType.h>

namespace tarnel::fsm {

TARNEL_ENUM(ArgumentKind, None, Bool, Int, Float, Text, Object);
TARNEL_CLASS(CallOperation, Action);
TARNEL_DESCRIBE(
    CallOperation,
    "Calls a registered operation on a target object on entry, with an optional argument.");
TARNEL_FIELDS(CallOperation, target, operation, argument, boolArgument, intArgument, floatArgument,
              textArgument, objectArgument);

using reflect::ClassInfo;
using reflect::Registry;

namespace {

// Serves error messages only. An enum or a value the registry does not know gives "?", so the
// caller needs no null check.
std::string_view ArgumentName(ArgumentKind kind) {
  const reflect::EnumInfo* info = Registry::Instance().FindEnum(typeid(ArgumentKind));
  const std::string* name = info ? info->NameOf(static_cast<int32_t>(kind)) : nullptr;
  return name ? std::string_view(*name) : "?";
}

}  // namespace

void CallOperation::Reset() {
  target = {};
  operation.clear();
  argument = ArgumentKind::None;
  boolArgument = false;
  intArgument = 0;
  floatArgument = 0.0f;
  textArgument = std::u16string();
  objectArgument = {};
}

void CallOperation::Bind(Binder& b) {
  b.Bind(target, "target");
  b.Bind(boolArgument, "boolArgument");
  b.Bind(intArgument, "intArgument");
  b.Bind(floatArgument, "floatArgument");
  b.Bind(textArgument, "textArgument");
  b.Bind(objectArgument, "objectArgument");
  if (operation.empty()) return b.Error("operation", "no operation is named");
  // A null from Named leaves the names unchecked here; OnEnter then reports what is wrong when it
  // runs.
  if (const reflect::Referent* on = b.Named(target)) CheckNames(b, *on);
}

// What the running action would find wrong with the operation or its argument, found in the
// scene file instead.
void CallOperation::CheckNames(Binder& b, const reflect::Referent& on) const {
  Result<const reflect::Operation*> found = OperationOn(on, operation);
  if (!found) return b.Error("operation", found.error().message);
  const reflect::FieldType* takes = (*found)->argument();
  if (!takes) {
    if (argument != ArgumentKind::None)
      b.Error("argument", fmt::format("operation '{}' takes no argument", operation));
    return;
  }
  using reflect::Kind;
  bool fits = false;
  switch (argument) {
    // The operation is known to take an argument by now, so passing none leaves `fits` false and
    // is an error.
    case ArgumentKind::None:
      break;
    case ArgumentKind::Bool:
      fits = takes->kind == Kind::Bool;
      break;
    case ArgumentKind::Int:
      // An int also fits an enum or a float, but a float fits only a float: 3 may go where 3.0 is
      // wanted, while 0.5 has no int to become.
      fits = takes->kind == Kind::Int || takes->kind == Kind::Enum || takes->kind == Kind::Float;
      break;
    case ArgumentKind::Float:
      fits = takes->kind == Kind::Float;
      break;
    case ArgumentKind::Text:
      fits = takes->kind == Kind::Text || takes->kind == Kind::Text16;
      break;
    case ArgumentKind::Object:
      fits = takes->kind == Kind::Object || takes->kind == Kind::Component;
      break;
  }
  if (!fits)
    return b.Error("argument", fmt::format("operation '{}' takes a {} argument, not {}", operation,
                                           takes->Describe(), ArgumentName(argument)));
  // The kind alone is not enough for an object: it may still be of the wrong class, so the object
  // given is compared with the type the operation takes.
  if (argument == ArgumentKind::Object)
    if (const reflect::Referent* given = b.Given(objectArgument))
      if (Result<void> fitsObject = FitsObject(*given, *takes); !fitsObject)
        b.Error("objectArgument", fitsObject.error().message);
}

// A component target names its own component; for a scene object, the object's own operations
// come first, then its components in order. The result is kept while the target stays the same.
Result<void> CallOperation::Resolve(SceneObject* object) {
  auto* asComponent = dynamic_cast<Component*>(target.named() ? target.Get() : nullptr);
  // `m_on` is tested as well as the scene object, since a component can be gone while the object
  // that held it remains.
  if (m_operation && m_resolvedFor.get() == object && m_on) return Ok();
  // Cleared before the search, so a failed one leaves no operation behind and the next entry
  // searches again.
  m_operation = nullptr;
  m_resolvedFor = object;
  std::string_view name = operation;
  std::string_view typeName;
  // Split at the last dot, so the type name may hold dots itself: "a.Door.Open" gives the type
  // "a.Door" and the operation "Open".
  if (const size_t dot = name.rfind('.'); dot != std::string_view::npos) {
    typeName = name.substr(0, dot);
    name = name.substr(dot + 1);
  }
  const ClassInfo* wanted = typeName.empty() ? nullptr : Registry::Instance().FindClass(typeName);
  auto tryComponent = [&](Component* c) {
    const reflect::Instance i = Registry::Instance().Of(c);
    // A component of a class derived from the wanted one is accepted too.
    if (!i || (wanted && !i.cls->DerivesFrom(*wanted))) return false;
    const reflect::Operation* op = i.cls->FindOperation(name);
    if (!op) return false;
    m_operation = op;
    m_on = c;
    // The operation may be declared by a base class, whose part of the object can lie at another
    // address. Invoke gets a bare void*, so the pointer has to be adjusted here, while the type is
    // still known.
    m_owner = ClassInfo::Upcast(i, op->owner());
    return true;
  };
  const ClassInfo* own = Registry::Instance().FindClass(typeid(SceneObject));
  if (asComponent) {
    // The outcome shows in `m_operation`, tested below. The search does not widen to the other
    // components of the object.
    tryComponent(asComponent);
  } else if (const reflect::Operation* op = !wanted && own ? own->FindOperation(name) : nullptr) {
    m_operation = op;
    m_on = object;
    m_owner = object;
  } else {
    for (const auto& c : object->components())
      if (tryComponent(c.get())) break;
  }
  // The action's own Fail reports to the machine; this one makes the result.
  if (!m_operation)
    return ::tarnel::Fail(fmt::format("'{}' has no operation '{}'", object->name(), operation));
  return Ok();
}

void CallOperation::OnEnter() {
  // Finishing first covers every return below, the failing ones included.
  Finish();
  SceneObject* object = SceneObjectOf(target, owner());
  if (!object) return Fail("the target object is missing");
  if (Result<void> resolved = Resolve(object); !resolved) return Fail(resolved.error().message);
  reflect::Value value;
  switch (argument) {
    case ArgumentKind::None:
      break;
    case ArgumentKind::Bool:
      value = boolArgument.Get();
      break;
    case ArgumentKind::Int:
      value = intArgument.Get();
      break;
    case ArgumentKind::Float:
      value = floatArgument.Get();
      break;
    case ArgumentKind::Text:
      value = textArgument.Get();
      break;
    case ArgumentKind::Object:
      // A component is passed as it is. A scene object is exchanged for one of its components when
      // the operation takes a component, and is passed itself otherwise.
      if (auto* c = dynamic_cast<Component*>(objectArgument.Get()))
        value = c;
      else if (const reflect::FieldType* takes = m_operation->argument();
               takes && takes->kind == reflect::Kind::Component)
        value = ComponentPassedFor(SceneObjectOf(objectArgument.Get()), *takes);
      else
        value = SceneObjectOf(objectArgument.Get());
      break;
  }
  std::string refused;
  // Invoke has the last word on the argument, and `refused` carries its reason into the error.
  if (!m_operation->Invoke(m_owner, value, refused))
    Fail(fmt::format("operation '{}': {}", operation, refused));
}

}  // namespace tarnel::fsm

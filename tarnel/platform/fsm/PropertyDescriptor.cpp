/*
 * Copies a value between an action's parameters and a named field of a target object. Bind ties
 * the parameters to variables and, during a file check, also tests the property name and the
 * choice of parameter against what is known of the target. At run time SetProperty and GetProperty
 * both begin with Resolve, which finds the field by name and keeps it with its owner while the
 * target stays the same. The field's kind, or the type of the value read, then decides which
 * parameter takes part.
 */
#include <tarnel/platform/fsm/PropertyDescriptor.h>

#include <fmt/format.h>

#include <tarnel/base/Utf.h>
#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/platform/fsm/Binder.h>
#include <tarnel/platform/fsm/NameOnType.h>

namespace tarnel::fsm {

TARNEL_CLASS(PropertyDescriptor);
TARNEL_DESCRIBE(
    PropertyDescriptor,
    "A named field of a target object that an action sets from (or reads into) a parameter.");
TARNEL_FIELDS(PropertyDescriptor, targetObject, propertyName, boolParameter, intParameter,
              floatParameter, textParameter, vectorParameter, objectParameter, setter);

namespace {

using reflect::ClassInfo;
using reflect::Field;
using reflect::Instance;
using reflect::Kind;
using reflect::Registry;

// A field together with the object to access it on; a null `field` means not found.
struct Found {
  const Field* field = nullptr;
  void* owner = nullptr;
};

Found FindIn(const Instance& instance, std::string_view typeName, std::string_view field) {
  if (!instance) return {};
  if (!typeName.empty()) {
    const ClassInfo* wanted = Registry::Instance().FindClass(typeName);
    if (!wanted || !instance.cls->DerivesFrom(*wanted)) return {};
  }
  const Field* f = instance.cls->FindField(field);
  if (!f) return {};
  // The field may be inherited, so the owner is the instance cast up to the class that declares
  // the field, not the instance pointer itself.
  return {f, ClassInfo::Upcast(instance, f->owner())};
}

std::string NameOf(Object* target) {
  if (auto* go = dynamic_cast<SceneObject*>(target)) return "'" + go->name() + "'";
  if (auto* c = dynamic_cast<Component*>(target)) {
    Instance i = Registry::Instance().Of(c);
    return fmt::format("the {} on '{}'", i ? i.cls->name() : "component", c->sceneObject()->name());
  }
  return "the target";
}

}  // namespace

// Parameters are bound first, in a check as in play. The name test runs only in a check; a live
// machine finds out about a wrong name in Resolve.
void PropertyDescriptor::Bind(Binder& b) {
  BindParameters(b);
  if (b.checking()) CheckName(b);
}

namespace {

// The parameter a property's kind reads (and writes), by its place in kParameterNames.
constexpr const char* kParameterNames[] = {"boolParameter", "intParameter",    "floatParameter",
                                           "textParameter", "vectorParameter", "objectParameter"};
// Enum shares the int parameter, and Vector2 shares the vector one with Vector3. The result also
// indexes the `variables` array in CheckName, so a change of order has to be made in all three
// places; -1 means no parameter fits.
int ParameterFor(Kind kind) {
  switch (kind) {
    case Kind::Bool:
      return 0;
    case Kind::Int:
    case Kind::Enum:
      return 1;
    case Kind::Float:
      return 2;
    case Kind::Text:
    case Kind::Text16:
    case Kind::Resource:
      return 3;
    case Kind::Vector2:
    case Kind::Vector3:
      return 4;
    case Kind::Object:
    case Kind::Component:
      return 5;
    default:
      return -1;
  }
}

}  // namespace

void PropertyDescriptor::CheckName(Binder& b) const {
  const reflect::Referent* on = b.Named(targetObject);
  // A target that cannot be told from the file is no fault; the name is then left to Resolve.
  if (!on) return;
  Result<const Field*> found = PropertyOn(*on, propertyName);
  if (!found) return b.Error("propertyName", found.error().message);
  const reflect::FieldType& type = (*found)->type();
  const int used = ParameterFor(type.kind);
  if (used < 0)
    return b.Error("propertyName",
                   fmt::format("property '{}' is a {}, which no parameter {}", propertyName,
                               type.Describe(), setter ? "sets" : "takes"));
  const std::string* variables[] = {&boolParameter.variable,   &intParameter.variable,
                                    &floatParameter.variable,  &textParameter.variable,
                                    &vectorParameter.variable, &objectParameter.variable};
  // Only a parameter that names a variable is reported, as a constant looks the same as an
  // untouched default. For a float property `used` is 2, so a variable named in intParameter
  // (index 1) gives "it is set from floatParameter, not intParameter".
  for (int i = 0; i < 6; ++i)
    if (i != used && !variables[i]->empty())
      b.Error(kParameterNames[i],
              fmt::format("property '{}' is a {}: it {} {}, not {}", propertyName, type.Describe(),
                          setter ? "is set from" : "is read into", kParameterNames[used],
                          kParameterNames[i]));
  // Index 5 is objectParameter. The fit matters only when setting, where the given object goes
  // into the field; when reading, the field's value goes into the variable.
  if (used == 5 && setter)
    if (const reflect::Referent* given = b.Given(objectParameter))
      if (Result<void> fits = FitsObject(*given, type); !fits)
        b.Error("objectParameter", fits.error().message);
}

void PropertyDescriptor::BindParameters(Binder& b) {
  b.Bind(targetObject, "targetObject");
  b.Bind(boolParameter, "boolParameter");
  b.Bind(intParameter, "intParameter");
  b.Bind(floatParameter, "floatParameter");
  b.Bind(textParameter, "textParameter");
  b.Bind(vectorParameter, "vectorParameter");
  b.Bind(objectParameter, "objectParameter");
}

Result<void> PropertyDescriptor::Resolve() {
  Object* target = targetObject.Get();
  if (!target) return Fail("the target object is missing");
  // Looking up by name is skipped while the target is the same object. The property name is not
  // compared, so it has to stay fixed once it has been resolved.
  if (m_field && m_resolvedFor.get() == target) return Ok();
  // Cleared before the search, so a failed lookup leaves no field of the former target behind and
  // the next call searches again.
  m_field = nullptr;
  m_resolvedFor = target;
  std::string_view name = propertyName;
  std::string_view typeName;
  // "Text.color" looks for `color` on a Text only; a plain "color" leaves the type empty and
  // accepts any class that has the field.
  if (const size_t dot = name.rfind('.'); dot != std::string_view::npos) {
    typeName = name.substr(0, dot);
    name = name.substr(dot + 1);
  }
  Found found;
  Registry& registry = Registry::Instance();
  if (auto* c = dynamic_cast<Component*>(target)) {
    found = FindIn(registry.Of(c), typeName, name);
  } else if (auto* go = dynamic_cast<SceneObject*>(target)) {
    // Same order as NameOnType's Search: the object's own fields first, unless a type is named,
    // then the components in order. The two have to agree, or a check would judge another field
    // than the one used in play.
    if (typeName.empty())
      if (const ClassInfo* own = registry.FindClass(typeid(SceneObject)); own && own->registered())
        found = FindIn(Instance{go, own}, {}, name);
    for (const auto& component : go->components()) {
      if (found.field) break;
      found = FindIn(registry.Of(component.get()), typeName, name);
    }
  }
  if (!found.field)
    return Fail(fmt::format("{} has no property '{}'", NameOf(target), propertyName));
  m_field = found.field;
  m_owner = found.owner;
  return Ok();
}

Result<void> PropertyDescriptor::SetProperty() {
  TARNEL_TRY_VOID(Resolve());
  reflect::Value value;
  switch (m_field->type().kind) {
    case Kind::Bool:
      value = boolParameter.Get();
      break;
    case Kind::Int:
    case Kind::Enum:
      value = intParameter.Get();
      break;
    case Kind::Float:
      value = floatParameter.Get();
      break;
    case Kind::Text:
    case Kind::Text16:
    case Kind::Resource:
      value = textParameter.Get();
      break;
    // A two-part vector takes x and y from the vector parameter; z is dropped.
    case Kind::Vector2:
      value = vectorParameter.Get().xy();
      break;
    case Kind::Vector3:
      value = vectorParameter.Get();
      break;
    // A component held by the parameter is replaced by the scene object it is on.
    case Kind::Object:
      value = SceneObjectOf(objectParameter.Get());
      break;
    case Kind::Component:
      // A component is passed as it is, even if the object has a better match. Anything else goes
      // through its scene object, whose first accepted component is taken, or nullptr when there
      // is none.
      if (auto* c = dynamic_cast<Component*>(objectParameter.Get()))
        value = c;
      else
        value = ComponentPassedFor(SceneObjectOf(objectParameter.Get()), m_field->type());
      break;
    default:
      return Fail(fmt::format("property '{}' is a {}, which no parameter sets", propertyName,
                              m_field->type().Describe()));
  }
  std::string refused;
  // The field can still turn the value down, and its reason in `refused` becomes part of the
  // error.
  if (!m_field->Set(m_owner, value, refused))
    return Fail(fmt::format("property '{}': {}", propertyName, refused));
  return Ok();
}

Result<void> PropertyDescriptor::GetProperty() {
  TARNEL_TRY_VOID(Resolve());
  const reflect::Value value = m_field->Get(m_owner);
  // Chosen by the type of the value read and not by the field's kind. Set writes the bound
  // variable, or the parameter's own constant when none is bound.
  if (auto* v = value.As<bool>())
    boolParameter.Set(*v);
  else if (auto* v = value.As<int32_t>())
    intParameter.Set(*v);
  else if (auto* v = value.As<float>())
    floatParameter.Set(*v);
  else if (auto* v = value.As<std::u16string>())
    textParameter.Set(*v);
  else if (auto* v = value.As<std::string>())
    textParameter.Set(ToUtf16(*v));
  else if (auto* v = value.As<Vector2>())
    vectorParameter.Set(*v);
  else if (auto* v = value.As<Vector3>())
    vectorParameter.Set(*v);
  else if (auto* v = value.As<SceneObject*>()) {
    // Without a bound variable the object is dropped and the call still succeeds, unlike the
    // parameters above, which then keep the value as their constant.
    if (Variable* var = objectParameter.bound()) var->objectValue = *v;
  } else if (auto* v = value.As<Component*>()) {
    if (Variable* var = objectParameter.bound()) var->objectValue = *v;
  } else {
    return Fail(fmt::format("property '{}' is a {}, which no parameter takes", propertyName,
                            m_field->type().Describe()));
  }
  return Ok();
}

}  // namespace tarnel::fsm

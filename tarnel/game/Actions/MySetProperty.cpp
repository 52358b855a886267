#include <tarnel/game/Actions/MySetProperty.h>

#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/platform/fsm/Binder.h>

namespace tarnel::game {

TARNEL_CLASS(MySetProperty, fsm::Action);
TARNEL_DESCRIBE(
    MySetProperty,
    "Sets a named property of a target object from a variable; active shows or hides it.");
TARNEL_FIELDS(MySetProperty, targetProperty, everyFrame);

void MySetProperty::Reset() {
  targetProperty = fsm::PropertyDescriptor::Setter();
  everyFrame = false;
}

void MySetProperty::Bind(fsm::Binder& b) {
  // "active" of a scene object is this action's own; any other name is the descriptor's.
  const reflect::Referent* on = b.Given(targetProperty.targetObject);
  if (on && !on->component && targetProperty.propertyName == "active")
    targetProperty.BindParameters(b);
  else
    targetProperty.Bind(b);
}

void MySetProperty::OnEnter() {
  SetValue(targetProperty);
  if (!everyFrame) Finish();
}

void MySetProperty::OnUpdate() {
  SetValue(targetProperty);
}

void MySetProperty::SetValue(fsm::PropertyDescriptor& property) {
  if (DoSetActive()) return;
  if (Result<void> set = property.SetProperty(); !set) Fail(set.error().message);
}

bool MySetProperty::DoSetActive() {
  if (!targetProperty.targetObject.named()) return false;
  // A component or any other object is not a scene object; a destroyed one reads null.
  auto* object = dynamic_cast<SceneObject*>(targetProperty.targetObject.Get());
  if (object == nullptr) return false;
  if (targetProperty.propertyName != "active") return false;
  object->SetActive(targetProperty.boolParameter.Get());
  return true;
}

}  // namespace tarnel::game

/*
 * Applies one property descriptor on entry, setting or reading as its setter flag says, and passes
 * the error text of a failed attempt to Fail.
 */
#include <tarnel/platform/fsm/actions/AssignProperty.h>

#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/platform/fsm/Binder.h>

namespace tarnel::fsm {

TARNEL_CLASS(AssignProperty, Action);
TARNEL_DESCRIBE(
    AssignProperty,
    "Sets a property of a target object from a parameter (or reads it), once or every frame.");
TARNEL_FIELDS(AssignProperty, property, everyFrame);

void AssignProperty::Reset() {
  property = PropertyDescriptor::Setter();
  everyFrame = false;
}

void AssignProperty::Bind(Binder& b) {
  property.Bind(b);
}

void AssignProperty::OnEnter() {
  Apply();
  // Step skips finished actions, so a single application ends here; with everyFrame the action is
  // left unfinished to keep receiving updates.
  if (!everyFrame) Finish();
}

void AssignProperty::Apply() {
  Result<void> done = property.setter ? property.SetProperty() : property.GetProperty();
  if (!done) Fail(done.error().message);
}

}  // namespace tarnel::fsm

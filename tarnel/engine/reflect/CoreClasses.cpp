// The classes of engine/core that scene data and machines name. They are registered here,
// above core, so that core builds without the reflection.
#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/GameClock.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/core/Transform.h>
#include <tarnel/engine/reflect/Reflect.h>

namespace tarnel::reflect {
// First, in this file's order of initialisation: every component class derives from it.
[[maybe_unused]] static const bool kComponentClass =
    detail::DeclareClass<Component, void>("Component", true);
}  // namespace tarnel::reflect

namespace tarnel {

TARNEL_DESCRIBE(Component,
                "Base of everything attached to a scene object; `enabled` switches it on and off.");
TARNEL_PROPERTY(Component, enabled, enabled, SetEnabled);

// Bindings without a component call these on the object itself.
TARNEL_CLASS(SceneObject);
TARNEL_DESCRIBE(SceneObject,
                "A scene object, as bindings without a component name it: its own operations.");
TARNEL_OPERATIONS(SceneObject, SetActive, BringToFront);

TARNEL_COMPONENT(Transform, Component);
TARNEL_DESCRIBE(
    Transform,
    "Position, rotation about z (degrees) and scale of an object relative to its parent.");
TARNEL_FIELDS(Transform, localPosition, localScale, localRotation);

TARNEL_COMPONENT(GameClock, Component);
TARNEL_DESCRIBE(
    GameClock,
    "Pauses, resumes and scales the game clock (game time stops at scale 0, real time goes on).");
TARNEL_OPERATIONS(GameClock, Pause, Resume, SetTimeScale);

}  // namespace tarnel

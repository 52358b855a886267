#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <tarnel/engine/core/Math.h>

namespace tarnel {
class Engine;
class SceneObject;
}  // namespace tarnel

namespace tarnel::app {

// Scene objects as scripts name them: the names from a root object down, joined by '/'
// ("Canvas/Menu/Play"). Roots are looked up in the active scene, then among the objects kept
// across scene loads; below a root the first child of each name is taken. Inactive objects
// are found too, so that a script can wait for one to become active.
SceneObject* FindByPath(Engine& engine, std::string_view path);

// The path of an object, for messages.
std::string PathOf(const SceneObject& object);

// The centre of the object's rectangle in screen pixels (x right, y down from the top-left),
// where a tap on it lands; none when the object has no rectangle on a canvas.
std::optional<Vector2> ScreenCentre(Engine& engine, const SceneObject& object);

// The centre of the object's rectangle in its canvas's units, from the canvas's centre (x
// right, y up): where a scene file's anchored positions put objects laid out on the whole
// canvas; none when the object has no rectangle on a canvas.
std::optional<Vector2> CanvasPosition(Engine& engine, const SceneObject& object);

// What the object shows as text: its label, text mesh or text box, in that order of asking;
// none when it has none of them.
std::optional<std::u16string> ObjectText(const SceneObject& object);

}  // namespace tarnel::app

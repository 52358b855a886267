/*
 * Resolves slash-joined object names to live scene objects, and reads back from an object its
 * path, its centre and its text. A script step first looks its object up here, then hands that
 * object to the position or text readers, which answer with an empty optional when it lacks the
 * needed component. Both position readers refit the canvases before measuring, so what they return
 * matches the current screen size.
 */
#include "app/play/ScenePath.h"

#include <memory>
#include <vector>

#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/ui/Canvas.h>
#include <tarnel/engine/ui/InputField.h>
#include <tarnel/engine/ui/RectTransform.h>
#include <tarnel/engine/ui/Text.h>
#include <tarnel/engine/ui/TextMesh.h>
#include <tarnel/engine/ui/UiService.h>

namespace tarnel::app {

namespace {

// An object already marked for destruction is passed over, so when a child is replaced by another
// of the same name, the replacement is found.
SceneObject* ChildNamed(const SceneObject& parent, std::string_view name) {
  for (int i = 0; i < parent.childCount(); ++i)
    if (SceneObject* child = parent.GetChild(i); child->name() == name && !child->destroyPending())
      return child;
  return nullptr;
}

SceneObject* RootNamed(const Scene& scene, std::string_view name) {
  for (const std::unique_ptr<SceneObject>& root : scene.roots())
    if (root->name() == name && !root->destroyPending()) return root.get();
  return nullptr;
}

}  // namespace

SceneObject* FindByPath(Engine& engine, std::string_view path) {
  // For "Canvas/Menu/Play" the root name is "Canvas" and `rest` goes from "Menu/Play" to "Play" to
  // empty. Without a slash the whole path is the root name. The search does not back up: once a
  // root matches in the active scene, a persistent root of that name is not tried, even if the
  // rest of the path fails.
  const size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  SceneObject* object = RootNamed(engine.activeScene(), rootName);
  if (!object) object = RootNamed(engine.persistentScene(), rootName);
  std::string_view rest =
      slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  while (object && !rest.empty()) {
    const size_t next = rest.find('/');
    object = ChildNamed(*object, rest.substr(0, next));
    rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
  }
  return object;
}

std::string PathOf(const SceneObject& object) {
  std::string path = object.name();
  for (const SceneObject* o = object.parent(); o; o = o->parent()) path = o->name() + "/" + path;
  return path;
}

std::optional<Vector2> ScreenCentre(Engine& engine, const SceneObject& object) {
  const auto* rect = dynamic_cast<const RectTransform*>(object.transform());
  if (!rect || !rect->canvas()) return std::nullopt;
  // The canvases follow the screen size at the start of each frame; a tap between frames
  // must see the same layout the next frame will.
  engine.Service<UiService>().FitCanvases();
  const RectTransform::Corners corners = rect->GetWorldCorners();
  Vector2 sum;
  // The mean of the four corners is the centre even when the rectangle is rotated. With a screen
  // 1280 high, a mean y of 1000 becomes 280 from the top.
  for (const Vector3& c : corners) sum = sum + Vector2{c.x, c.y};
  // World space of a canvas is screen pixels with y up.
  return Vector2{sum.x / 4, static_cast<float>(engine.screenHeight()) - sum.y / 4};
}

std::optional<Vector2> CanvasPosition(Engine& engine, const SceneObject& object) {
  const auto* rect = dynamic_cast<const RectTransform*>(object.transform());
  if (!rect || !rect->canvas() || !rect->canvas()->rectTransform()) return std::nullopt;
  engine.Service<UiService>().FitCanvases();
  auto centre = [](const RectTransform& r) {
    Vector2 sum;
    for (const Vector3& c : r.GetWorldCorners()) sum = sum + Vector2{c.x, c.y};
    return Vector2{sum.x / 4, sum.y / 4};
  };
  const RectTransform& canvas = *rect->canvas()->rectTransform();
  const RectTransform::Corners corners = canvas.GetWorldCorners();
  // A canvas 720 units wide that covers 1080 pixels gives a scale of 1.5, so an object 300 pixels
  // right of the middle is at x = 200. A canvas without width uses 1, which avoids dividing by
  // zero.
  const float width = canvas.rect().width;
  // World units (screen pixels) per canvas unit.
  const float scale = width > 0 ? (corners[2].x - corners[0].x) / width : 1;
  const Vector2 at = centre(*rect), middle = centre(canvas);
  return Vector2{(at.x - middle.x) / scale, (at.y - middle.y) / scale};
}

std::optional<std::u16string> ObjectText(const SceneObject& object) {
  if (const auto* label = object.GetComponent<Text>()) return label->text;
  if (const auto* mesh = object.GetComponent<TextMesh>()) return mesh->text;
  if (const auto* field = object.GetComponent<InputField>()) return field->text();
  return std::nullopt;
}

}  // namespace tarnel::app

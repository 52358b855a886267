/*
 * Builds a small scene in code for when no scene list is available. The builder creates the record
 * loader and the screen capture first, then a canvas with its background, labels and two buttons.
 * The best score lives in VelGlobals, not in the scene: the label reads it once on start and again
 * after each tap. The button listeners hold plain pointers or references to the label and the
 * engine, so they must not be called after those are gone.
 */
#include "app/play/HostScene.h"

#include <string>

#include <tarnel/base/Utf.h>
#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/core/Scene.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/services/Application.h>
#include <tarnel/engine/ui/Button.h>
#include <tarnel/engine/ui/Canvas.h>
#include <tarnel/engine/ui/Image.h>
#include <tarnel/engine/ui/RectTransform.h>
#include <tarnel/engine/ui/Text.h>
#include <tarnel/game/Common/CapScreen.h>
#include <tarnel/game/Common/Sys.h>
#include <tarnel/game/Common/VelGlobals.h>

namespace tarnel::app {

namespace {

// Creates a named child and places it; the names make up the object paths by which the scene's
// parts are found, so renaming one changes its path.
RectTransform* Rect(SceneObject* parent, std::string name, Vector2 at, Vector2 size) {
  auto* rect = parent->CreateChild(std::move(name))->AddComponent<RectTransform>();
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(at);
  return rect;
}

Text* Label(SceneObject* object, std::u16string text, int size) {
  auto* label = object->AddComponent<Text>();
  label->text = std::move(text);
  label->fontSize = size;
  label->color = Color{1, 1, 1, 1};
  label->alignment = TextAnchor::MiddleCenter;
  label->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
  return label;
}

Button* MakeButton(SceneObject* canvas, std::string name, Vector2 at, std::u16string caption,
                   Color color) {
  RectTransform* rect = Rect(canvas, std::move(name), at, {420, 110});
  rect->sceneObject()->AddComponent<Image>()->color = color;
  auto* button = rect->sceneObject()->AddComponent<Button>();
  // The caption is a child of its own with the button's full size, so its centred text sits in the
  // middle of the coloured image.
  RectTransform* label = Rect(rect->sceneObject(), "Label", {0, 0}, {420, 110});
  Label(label->sceneObject(), std::move(caption), 44);
  return button;
}

std::u16string BestText() {
  return u"Best: " + ToUtf16(std::to_string(tarnel::game::VelGlobals::bestScore));
}

// Shows the loaded record once the scene's objects are created.
class BestLabel : public Component {
 public:
  // Set by the builder just after the component is added; OnStart does nothing while it is null.
  Text* label = nullptr;

 protected:
  void OnStart() override {
    if (label) label->text = BestText();
  }
};

void BuildHostScene(Scene& scene) {
  scene.CreateSceneObject("VelGlobals")->AddComponent<tarnel::game::VelGlobals>();
  scene.CreateSceneObject("CapScreen")->AddComponent<tarnel::game::CapScreen>();

  SceneObject* canvas = scene.CreateSceneObject("HostCanvas");
  canvas->AddComponent<Canvas>();
  RectTransform* back = Rect(canvas, "Background", {0, 0}, {0, 0});
  // Anchors at opposite corners with a zero size delta stretch the background over the whole
  // canvas, whatever its size. It is created before the labels and buttons.
  back->SetAnchors({0, 0}, {1, 1});
  back->SetSizeDelta({0, 0});
  back->sceneObject()->AddComponent<Image>()->color = Color{0.08f, 0.11f, 0.24f, 1};

  Label(Rect(canvas, "Title", {0, 420}, {680, 120})->sceneObject(), u"Tarnel", 96);
  Label(Rect(canvas, "Note", {0, 320}, {680, 60})->sceneObject(), u"no scene build list found", 30);
  SceneObject* bestObject = Rect(canvas, "Best", {0, 180}, {680, 80})->sceneObject();
  Text* best = Label(bestObject, u"", 48);
  // The record loads when VelGlobals is created, after this builder returns.
  bestObject->AddComponent<BestLabel>()->label = best;

  Button* tap = MakeButton(canvas, "TapButton", {0, 0}, u"Tap", Color{0.25f, 0.55f, 0.95f, 1});
  // The label is refreshed after the save, so it shows bestScore as SaveCoin left it.
  tap->onClick.AddListener([best] {
    tarnel::game::Sys::SaveCoin(tarnel::game::VelGlobals::bestScore + 1);
    best->text = BestText();
  });
  Button* quit =
      MakeButton(canvas, "QuitButton", {0, -180}, u"Quit", Color{0.85f, 0.30f, 0.30f, 1});
  // The builder is given only the scene, so it reaches the engine through a root object; at least
  // one must exist by now.
  Engine& engine = scene.roots().front()->engine();
  quit->onClick.AddListener([&engine] { engine.Service<Application>().Quit(); });
}

}  // namespace

void RegisterHostScene(Engine& engine) {
  engine.RegisterScene("Host", BuildHostScene);
}

}  // namespace tarnel::app

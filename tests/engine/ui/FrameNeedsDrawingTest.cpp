/*
 * Checks the signal that lets frames be skipped when nothing has changed. The fixture turns
 * skipping on, builds a small scene with canvas and world drawables, and steps until it is still.
 * The tests then look at FrameNeedsDrawing before a step, and at lastFrameDrawn or framesRendered
 * after it, to see that changes cost a frame and stillness does not.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <tarnel/engine/render/Framebuffer.h>
#include <tarnel/engine/ui/CanvasGroup.h>
#include <tarnel/engine/ui/Image.h>
#include <tarnel/engine/ui/RawImage.h>
#include <tarnel/engine/ui/RenderService.h>
#include <tarnel/engine/ui/SoftShadow.h>
#include <tarnel/engine/ui/Text.h>
#include <tarnel/engine/ui/TextMesh.h>
#include "tests/engine/ui/UiScene.h"

namespace tarnel {
namespace {

// The engine's "frame needs drawing" signal, as a window host that skips unchanged frames
// sees it: a still screen needs none, and whatever changes what is drawn needs one.
struct FrameNeedsDrawing : test::UiScene {
  FrameNeedsDrawing() : UiScene(72, 128) {
    render.SetSkipUnchangedFrames(true);
    label = AddRect(canvasObject, "label", {0, 20}, {60, 20})->sceneObject()->AddComponent<Text>();
    label->text = u"A";
    box = AddRect(canvasObject, "box", {0, -20}, {20, 20})->sceneObject()->AddComponent<Image>();
    icon =
        AddRect(canvasObject, "icon", {0, -40}, {20, 20})->sceneObject()->AddComponent<RawImage>();
    picture = std::make_shared<Texture2D>(4, 4, TextureFormat::RGB24);
    icon->texture = picture;
    world = engine.CreateSceneObject("world")->AddComponent<TextMesh>();
    world->text = u"w";
    // These steps let the new scene be laid out and drawn, so that each test starts from a frame
    // that needs no drawing.
    host.StepFrames(2);
  }
  // The default initialiser runs before the constructor's body, though it stands below it, so the
  // body can already use the service.
  RenderService& render = engine.Service<RenderService>();
  Text* label = nullptr;
  Image* box = nullptr;
  RawImage* icon = nullptr;
  std::shared_ptr<Texture2D> picture;
  TextMesh* world = nullptr;
  // Null until the "a shadow" case adds the component; the shadow cases after it use this pointer.
  SoftShadow* shadow = nullptr;
};

TEST_F(FrameNeedsDrawing, AStillScreenIsDrawnOnceAndKeptAsItIs) {
  EXPECT_FALSE(render.FrameNeedsDrawing());
  const uint64_t drawn = render.framesRendered();
  const Color32 centre = render.framebuffer().GetPixel(36, 84);
  host.StepFrames(10);
  // Ten steps pass but the count of drawn frames stands still, and the framebuffer keeps the pixel
  // from the last drawing.
  EXPECT_EQ(render.framesRendered(), drawn);
  EXPECT_FALSE(render.lastFrameDrawn());
  EXPECT_EQ(render.framebuffer().GetPixel(36, 84), centre);
  // A requested redraw draws the next frame even though nothing in the scene has changed.
  render.RequestRedraw();
  host.Step();
  EXPECT_TRUE(render.lastFrameDrawn());
}

// The cases run in order on one scene and build on each other: the stop's colour needs the stop
// added before it, and the blur and offset need the shadow. Once the box is switched off, later
// cases change other objects. A new case must change something still drawn at that point, and to a
// value it does not already have.
TEST_F(FrameNeedsDrawing, EveryChangeOfWhatIsDrawnNeedsAFrame) {
  struct Case {
    const char* what;
    std::function<void(FrameNeedsDrawing&)> change;
  } cases[] = {
      {"a text", [](FrameNeedsDrawing& f) { f.label->text = u"B"; }},
      {"a font size", [](FrameNeedsDrawing& f) { f.label->fontSize = 20; }},
      {"a colour",
       [](FrameNeedsDrawing& f) {
         f.box->color = {1, 0, 0, 1};
       }},
      {"a corner radius", [](FrameNeedsDrawing& f) { f.box->cornerRadius = 4; }},
      {"a ramp stop", [](FrameNeedsDrawing& f) { f.box->ramp.stops.push_back({}); }},
      {"a ramp stop's colour",
       [](FrameNeedsDrawing& f) {
         f.box->ramp.stops.back().color = {0, 0, 1, 1};
       }},
      {"a ramp angle", [](FrameNeedsDrawing& f) { f.box->ramp.angle = 0; }},
      {"a border", [](FrameNeedsDrawing& f) { f.box->borderWidth = 2; }},
      {"a border colour",
       [](FrameNeedsDrawing& f) {
         f.box->borderColor = {1, 1, 0, 1};
       }},
      {"a shadow",
       [](FrameNeedsDrawing& f) { f.shadow = f.box->sceneObject()->AddComponent<SoftShadow>(); }},
      {"a shadow's blur", [](FrameNeedsDrawing& f) { f.shadow->blur = 2; }},
      {"a shadow's offset",
       [](FrameNeedsDrawing& f) {
         f.shadow->offset = {1, -1};
       }},
      {"a position",
       [](FrameNeedsDrawing& f) {
         f.box->rectTransform()->SetAnchoredPosition({3, -20});
       }},
      {"a size",
       [](FrameNeedsDrawing& f) {
         f.box->rectTransform()->SetSizeDelta({22, 20});
       }},
      {"an object switched off",
       [](FrameNeedsDrawing& f) { f.box->sceneObject()->SetActive(false); }},
      {"a drawable switched off", [](FrameNeedsDrawing& f) { f.label->SetEnabled(false); }},
      {"a new object",
       [](FrameNeedsDrawing& f) {
         f.AddRect(f.canvasObject, "new", {0, 0}, {5, 5})->sceneObject()->AddComponent<Image>();
       }},
      {"the sibling order", [](FrameNeedsDrawing& f) { f.label->sceneObject()->BringToFront(); }},
      {"a group's opacity",
       [](FrameNeedsDrawing& f) {
         f.icon->sceneObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
       }},
      {"a texture's pixels",
       [](FrameNeedsDrawing& f) {
         // The icon still holds the same texture object, so the change has to be noticed from its
         // contents. This must come before the next case, after which the icon no longer shows
         // this picture.
         f.picture->SetPixel(1, 1, {1, 1, 1, 1});
       }},
      {"another texture",
       [](FrameNeedsDrawing& f) {
         // Size and format match the old texture; being a different object is enough to need a
         // frame.
         f.icon->texture = std::make_shared<Texture2D>(4, 4, TextureFormat::RGB24);
       }},
      {"a world text", [](FrameNeedsDrawing& f) { f.world->text = u"x"; }},
      {"the screen size", [](FrameNeedsDrawing& f) { f.engine.SetScreenSize(80, 128); }},
      {"the clear colour",
       [](FrameNeedsDrawing& f) {
         f.render.clearColor = {0, 1, 0, 1};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Stops the test if the case before left the screen unsettled, since the signal below would
    // then prove nothing about this change.
    ASSERT_FALSE(render.FrameNeedsDrawing());
    c.change(*this);
    // The signal must rise at once, before any step has laid out or drawn the change.
    EXPECT_TRUE(render.FrameNeedsDrawing());
    host.Step();
    EXPECT_TRUE(render.lastFrameDrawn());
    // A second step without a change must be skipped, so one change costs exactly one drawn frame.
    host.Step();
    EXPECT_FALSE(render.lastFrameDrawn());
  }
}

TEST_F(FrameNeedsDrawing, APassThatCannotTellNeedsEveryFrame) {
  int drawn = 0;
  // This pass gives the service no way to tell whether its output changed, so it is called in all
  // three steps although skipping is on, and the signal stays up afterwards.
  render.AddPass(RenderService::kDebugPass, "always", [&](Framebuffer&) { ++drawn; });
  host.StepFrames(3);
  EXPECT_EQ(drawn, 3);
  EXPECT_TRUE(render.FrameNeedsDrawing());
}

}  // namespace
}  // namespace tarnel

/*
 * Renders one frame for each kind of background and reads two pixels back, the centre and a
 * corner. The clear colour is blue and the backgrounds are red, so a blend of both shows how much
 * was covered. The cases share one engine and framebuffer, and each builds its image under a
 * holder of its own.
 */
#include <tarnel/engine/ui/RenderService.h>

#include <gtest/gtest.h>

#include <functional>

#include <tarnel/engine/ui/CanvasGroup.h>
#include <tarnel/engine/ui/Image.h>
#include "tests/engine/ui/UiScene.h"

namespace tarnel {
namespace {

struct Frames : test::UiScene {
  Frames() : UiScene(72, 128) { render.clearColor = {0, 0, 1, 1}; }
  RenderService& render = engine.Service<RenderService>();

  SceneObject* holder = nullptr;

  Image* Background(Vector2 margin) {
    RectTransform* rt = AddRect(holder, "background", {0, 0}, {0, 0});
    rt->SetAnchors({0, 0}, {1, 1});
    // The size is relative to the full canvas, so a margin of 10 takes 20 off each dimension, 10
    // on each side. At 72 pixels for 720 units that is one pixel, enough to bare pixel (0, 0).
    rt->SetSizeDelta(margin * -2);
    return rt->sceneObject()->AddComponent<Image>();
  }
};

// An opaque full-screen background lets the frame skip its clear; whatever the background,
// the picture must be the same as if the frame had been cleared first.
TEST_F(Frames, EveryFrameStartsFromTheClearColourUnlessSomethingOpaqueCoversIt) {
  struct Case {
    const char* name;
    std::function<void(Frames&)> build;
    Color32 centre, corner;
  } cases[] = {
      {"an empty canvas", [](Frames&) {}, {0, 0, 255, 255}, {0, 0, 255, 255}},
      {"an opaque background",
       [](Frames& f) {
         f.Background({0, 0})->color = {1, 0, 0, 1};
       },
       {255, 0, 0, 255},
       {255, 0, 0, 255}},
      {"a translucent background",
       [](Frames& f) {
         f.Background({0, 0})->color = {1, 0, 0, 0.5f};
       },
       {128, 0, 127, 255},
       {128, 0, 127, 255}},
      {"an opaque background in a faded group",
       [](Frames& f) {
         Image* bg = f.Background({0, 0});
         bg->color = {1, 0, 0, 1};
         bg->sceneObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
       },
       {128, 0, 127, 255},
       {128, 0, 127, 255}},
      {"a background short of the edges",
       [](Frames& f) {
         f.Background({10, 10})->color = {1, 0, 0, 1};
       },
       {255, 0, 0, 255},
       {0, 0, 255, 255}},
  };
  for (const Case& c : cases) {
    // Leave stale pixels behind, which a skipped clear would show.
    render.framebuffer().Clear({0, 1, 0, 1});
    RectTransform* area = AddRect(canvasObject, "holder", {0, 0}, {0, 0});
    area->SetAnchors({0, 0}, {1, 1});
    holder = area->sceneObject();
    c.build(*this);
    host.Step();
    const Framebuffer& fb = render.framebuffer();
    EXPECT_EQ(fb.GetPixel(36, 64), c.centre) << c.name;
    EXPECT_EQ(fb.GetPixel(0, 0), c.corner) << c.name;
    // Switched off, this background cannot cover the next case's frame.
    holder->SetActive(false);
  }
  EXPECT_GE(render.framesRendered(), 5u);
}

}  // namespace
}  // namespace tarnel

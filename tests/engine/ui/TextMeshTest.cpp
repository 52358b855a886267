/*
 * Draws a text label in the middle of a 200 x 100 screen and judges it by counting coloured pixels
 * in the frame. Each count steps the host first, so a change to the material or the renderer shows
 * in the next count.
 */
#include <tarnel/engine/ui/TextMesh.h>

#include <gtest/gtest.h>

#include <tarnel/engine/ui/MeshRenderer.h>
#include <tarnel/engine/ui/RenderService.h>
#include "tests/engine/ui/UiScene.h"

namespace tarnel {
namespace {

struct WorldText : test::UiScene {
  WorldText() : UiScene(200, 100) {
    SceneObject* go = engine.CreateSceneObject("label");
    go->transform()->localPosition = {100, 50, 0};  // the screen's centre
    mesh = go->AddComponent<TextMesh>();
    mesh->text = u"HHHH";
    mesh->fontSize = 40;
    renderer = go->AddComponent<MeshRenderer>();
    renderer->material = red;
  }

  // How many pixels of the frame have this colour's dominant channel.
  int Count(int channel) {
    host.Step();
    const Framebuffer& fb = engine.Service<RenderService>().framebuffer();
    int n = 0;
    for (int y = 0; y < fb.height(); ++y)
      for (int x = 0; x < fb.width(); ++x) {
        const Color32 p = fb.GetPixel(x, y);
        const int v[3] = {p.r, p.g, p.b};
        // The % 3 wraps round to the other two channels: for channel 1 they are 2 and 0. Requiring
        // both to be dark keeps white or grey pixels out of the count.
        if (v[channel] > 128 && v[(channel + 1) % 3] < 64 && v[(channel + 2) % 3] < 64) ++n;
      }
    return n;
  }

  // Member initializers run before the constructor's body, so the material exists when the body
  // hands it to the renderer.
  std::shared_ptr<Material> red = Material::Create("mat_en", {1, 0, 0, 1});
  std::shared_ptr<Material> green = Material::Create("mat_cn", {0, 1, 0, 1});
  TextMesh* mesh = nullptr;
  MeshRenderer* renderer = nullptr;
};

TEST_F(WorldText, IsDrawnThroughItsRendererInTheMaterialsColour) {
  EXPECT_GT(Count(0), 50);
  renderer->material = green;
  EXPECT_EQ(Count(0), 0);
  EXPECT_GT(Count(1), 50);
  renderer->SetEnabled(false);
  EXPECT_EQ(Count(1), 0);
}

}  // namespace
}  // namespace tarnel

/*
 * Checks how the alphas of nested groups combine, by looking at drawn pixels. Each case stretches
 * a white image over a 72 × 128 screen below a chain of groups, draws a frame and reads the red of
 * the centre pixel, which is the combined alpha times 255.
 */
#include <tarnel/engine/ui/CanvasGroup.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <tarnel/engine/ui/Image.h>
#include <tarnel/engine/ui/RenderService.h>
#include "tests/engine/ui/UiScene.h"

namespace tarnel {
namespace {

struct SmallScreen : test::UiScene {
  SmallScreen() : UiScene(72, 128) {}

  // A white image covering the screen below a chain of groups with these settings.
  struct GroupSpec {
    float alpha;
    bool ignoreParentGroups = false;
  };
  Image* StackUnder(const std::vector<GroupSpec>& groups, float imageAlpha) {
    SceneObject* parent = canvasObject;
    for (const GroupSpec& g : groups) {
      RectTransform* rt = AddRect(parent, "group", {0, 0}, {0, 0});
      // Anchors on the parent's corners make the zero size mean "as large as the parent", so each
      // level of the chain fills the screen.
      rt->SetAnchors({0, 0}, {1, 1});
      auto* group = rt->sceneObject()->AddComponent<CanvasGroup>();
      group->alpha = g.alpha;
      group->ignoreParentGroups = g.ignoreParentGroups;
      parent = rt->sceneObject();
    }
    RectTransform* rt = AddRect(parent, "image", {0, 0}, {0, 0});
    rt->SetAnchors({0, 0}, {1, 1});
    auto* image = rt->sceneObject()->AddComponent<Image>();
    image->color = {1, 1, 1, imageAlpha};
    return image;
  }

  int CentreRed() {
    // The step has to come first: it lays out and draws what the test has just set up.
    host.Step();
    return engine.Service<RenderService>().framebuffer().GetPixel(36, 64).r;
  }
};

TEST_F(SmallScreen, GroupAlphasMultiplyDownTheTree) {
  struct Case {
    const char* name;
    std::vector<GroupSpec> groups;
    float imageAlpha;
    float expected;
  } cases[] = {
      {"no group", {}, 1, 1},
      {"one half group", {{0.5f}}, 1, 0.5f},
      {"two half groups", {{0.5f}, {0.5f}}, 1, 0.25f},
      {"group and image alpha", {{0.5f}}, 0.5f, 0.25f},
      {"ignoring the parent group", {{0.5f}, {0.8f, true}}, 1, 0.8f},
      {"transparent group", {{0}}, 1, 0},
      {"alpha above 1 is clamped", {{3}}, 1, 1},
  };
  for (const Case& c : cases) {
    Image* image = StackUnder(c.groups, c.imageAlpha);
    // Climbs to the canvas's direct child: the outermost group, or the image itself when the case
    // has no group. Switching that off hides the whole chain.
    SceneObject* root = image->sceneObject();
    while (root->parent() != canvasObject) root = root->parent();
    // lround takes halves away from zero: 0.5 gives 127.5 and so 128, 0.25 gives 63.75 and so 64.
    EXPECT_EQ(CentreRed(), static_cast<int>(std::lround(c.expected * 255))) << c.name;
    root->SetActive(false);  // out of the way of the next case
  }
}

TEST_F(SmallScreen, ADisabledGroupHasNoEffect) {
  Image* image = StackUnder({{0.5f}}, 1);
  image->sceneObject()->parent()->GetComponent<CanvasGroup>()->SetEnabled(false);
  EXPECT_EQ(CentreRed(), 255);
}

}  // namespace
}  // namespace tarnel

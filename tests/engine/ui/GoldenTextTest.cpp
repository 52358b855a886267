// Labels in several scripts drawn through the canvas: Latin, Cyrillic, CJK from the fallback
// face, joined right-to-left Arabic and two mixed-direction lines, compared with a checked-in
// picture. TARNEL_UPDATE_GOLDEN=1 rewrites the picture instead (look at it before committing).

#include <gtest/gtest.h>

#include <string>

#include <tarnel/engine/render/ScreenCapture.h>
#include <tarnel/engine/ui/Image.h>
#include <tarnel/engine/ui/RenderService.h>
#include <tarnel/engine/ui/Text.h>
#include "tests/engine/support/Golden.h"
#include "tests/engine/ui/UiScene.h"

namespace tarnel {
namespace {

struct GoldenText : test::UiScene {
  GoldenText() : UiScene(360, 400) {}  // 720 x 800 canvas units

  void Build() {
    RectTransform* background = AddRect(canvasObject, "background", {0, 0}, {0, 0});
    background->SetAnchors({0, 0}, {1, 1});
    background->sceneObject()->AddComponent<Image>()->color = {0.08f, 0.1f, 0.2f, 1};
    struct Line {
      std::u16string text;
      TextAnchor alignment;
    };
    const Line lines[] = {
        {u"Hello, Tarnel players", TextAnchor::MiddleLeft},
        {u"Привет, игроки", TextAnchor::MiddleLeft},
        {u"排行榜 第一名 玩家", TextAnchor::MiddleLeft},
        {u"مرحبا بالعالم", TextAnchor::MiddleRight},
        {u"Ana: سلام 42", TextAnchor::MiddleLeft},
        {u"أحمد 2024 (Ali)", TextAnchor::MiddleRight},
    };
    for (int i = 0; i < 6; ++i) {
      RectTransform* row = AddRect(canvasObject, "row", {0, 325.0f - 130 * i}, {680, 120});
      Text* label = row->sceneObject()->AddComponent<Text>();
      label->text = lines[i].text;
      label->alignment = lines[i].alignment;
      label->fontSize = 48;
      label->color = {1, 1, 1, 1};
    }
  }
};

TEST_F(GoldenText, ScriptsAndDirectionsMatchTheCheckedInPicture) {
  Build();
  host.Step();
  const Texture2D picture = CaptureFramebuffer(engine.Service<RenderService>().framebuffer());
  ASSERT_EQ(picture.width(), 360);
  ASSERT_EQ(picture.height(), 400);
  test::ExpectMatchesGolden(picture, "ui_text_scripts.png");
}

}  // namespace
}  // namespace tarnel

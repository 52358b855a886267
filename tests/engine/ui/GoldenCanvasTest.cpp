// A small menu drawn through the canvas (texts, sprites, a raw image, canvas-group alpha, an
// outline, a disabled button, a rotated image), compared with a checked-in picture.
// TARNEL_UPDATE_GOLDEN=1 rewrites the picture instead (look at it before committing).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <tarnel/engine/render/ScreenCapture.h>
#include <tarnel/engine/ui/Button.h>
#include <tarnel/engine/ui/CanvasGroup.h>
#include <tarnel/engine/ui/Image.h>
#include <tarnel/engine/ui/Outline.h>
#include <tarnel/engine/ui/RawImage.h>
#include <tarnel/engine/ui/RenderService.h>
#include <tarnel/engine/ui/SoftShadow.h>
#include <tarnel/engine/ui/Text.h>
#include <tarnel/engine/ui/Toggle.h>
#include "tests/engine/support/Golden.h"
#include "tests/engine/ui/UiScene.h"

namespace tarnel {
namespace {

// Two button faces side by side: a rounded bar with a vertical gradient, green and orange.
std::shared_ptr<Texture2D> ButtonSheet() {
  auto sheet = std::make_shared<Texture2D>(128, 32, TextureFormat::RGBA32);
  for (int face = 0; face < 2; ++face)
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 64; ++x) {
        // The distance d runs to a segment from x 12 to 52 on the face's middle line, which rounds
        // the bar's corners; alpha falls from 1 to 0 between d 14.5 and 15.5, a one-pixel soft
        // edge. At x 20, row 0 has d 15.5 and is transparent, while row 1 has 14.5 and is opaque.
        const float cx = std::clamp(x + 0.5f, 12.0f, 52.0f), cy = 16;
        const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
        const float alpha = Clamp01(15.5f - d);
        // Row 0 keeps the full colour and row 31 about 0.35 of it (1 - 31/48); alpha is not
        // shaded.
        const float shade = 1.0f - y / 48.0f;
        const Color c = face == 0 ? Color{0.2f * shade, 0.75f * shade, 0.35f * shade, alpha}
                                  : Color{0.95f * shade, 0.55f * shade, 0.1f * shade, alpha};
        sheet->SetPixel(face * 64 + x, y, c);
      }
  return sheet;
}

struct GoldenCanvas : test::UiScene {
  // 360 x 640 pixels are 720 x 1280 canvas units at scale 0.5; the positions and sizes in Build
  // are in units.
  GoldenCanvas() : UiScene(360, 640) {}

  // With position and size both zero, anchors on the parent's opposite corners make the rectangle
  // equal to the parent's, so it follows the parent's size.
  RectTransform* Stretch(SceneObject* parent, std::string name) {
    RectTransform* rt = AddRect(parent, std::move(name), {0, 0}, {0, 0});
    rt->SetAnchors({0, 0}, {1, 1});
    return rt;
  }
  // The text sits on a child that fills the parent, so the alignment works against the parent's
  // whole box. The returned component lets a caller set what differs, such as the bold style or
  // wrapping.
  Text* Label(SceneObject* parent, std::u16string text, int size, Color color,
              TextAnchor alignment) {
    Text* t = Stretch(parent, "label")->sceneObject()->AddComponent<Text>();
    t->text = std::move(text);
    t->fontSize = size;
    t->color = color;
    t->alignment = alignment;
    return t;
  }

  void Build() {
    auto sheet = ButtonSheet();
    auto green = Sprite::Create(sheet, {0, 0, 64, 32}, "green");
    auto orange = Sprite::Create(sheet, {64, 0, 64, 32}, "orange");

    Stretch(canvasObject, "background")->sceneObject()->AddComponent<Image>()->color = {0.1f, 0.12f,
                                                                                        0.25f, 1};

    RectTransform* title = AddRect(canvasObject, "title", {0, -90}, {700, 140});
    title->SetAnchors({0.5f, 1}, {0.5f, 1});
    // The offset counts from the anchor, so it is set again once that is the top centre: 90 units
    // below the edge puts the 140-unit box between y 1120 and 1260 of 1280.
    title->SetAnchoredPosition({0, -90});
    Text* titleText =
        Label(title->sceneObject(), u"TARNEL", 110, {1, 1, 1, 1}, TextAnchor::MiddleCenter);
    titleText->fontStyle = FontStyle::Bold;
    auto* glow = titleText->sceneObject()->AddComponent<Outline>();
    glow->effectColor = {1, 0.8f, 0.1f, 0.8f};
    glow->effectDistance = {4, -4};

    RectTransform* panel = AddRect(canvasObject, "panel", {0, 260}, {600, 220});
    // The group's alpha fades the panel's own image as well as its label: white at one half over
    // the background's red of 0.1 gives 0.55.
    panel->sceneObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    panel->sceneObject()->AddComponent<Image>()->color = {1, 1, 1, 1};
    Label(panel->sceneObject(), u"Faded panel\nsecond line", 48, {0, 0, 0, 1},
          TextAnchor::MiddleCenter);

    const char16_t* names[] = {u"PLAY", u"SCORES", u"SETTINGS"};
    for (int i = 0; i < 3; ++i) {
      // The buttons are centred at y -60, -210 and -360; at a height of 120 that leaves 30 units
      // between them.
      RectTransform* rt = AddRect(canvasObject, "button", {0, -60.0f - 150 * i}, {420, 120});
      Image* face = rt->sceneObject()->AddComponent<Image>();
      face->sprite = i == 2 ? orange : green;
      auto* button = rt->sceneObject()->AddComponent<Button>();
      button->interactable = i != 1;
      Label(rt->sceneObject(), names[i], 56, {1, 1, 1, 1}, TextAnchor::MiddleCenter);
    }

    RectTransform* spinner = AddRect(canvasObject, "spinner", {0, 0}, {90, 90});
    spinner->SetAnchors({0, 0}, {0, 0});
    spinner->SetAnchoredPosition({90, 330});
    spinner->localRotation = 30;
    spinner->sceneObject()->AddComponent<Image>()->sprite = orange;

    // 256 x 64 units at scale 0.5 are 128 x 32 pixels, one for each texel of the sheet. The box
    // starts 432 units from the left, which is pixel 216, so the texels can fall on whole pixels.
    RectTransform* sheetView = AddRect(canvasObject, "sheet", {0, 0}, {256, 64});
    sheetView->SetAnchors({1, 0}, {1, 0});
    sheetView->SetAnchoredPosition({-160, 170});
    sheetView->sceneObject()->AddComponent<RawImage>()->texture = sheet;

    RectTransform* score = AddRect(canvasObject, "score", {0, 0}, {680, 60});
    score->SetAnchors({0.5f, 0}, {0.5f, 0});
    score->SetAnchoredPosition({0, 50});
    Label(score->sceneObject(), u"Best 1 234 567", 40, {1, 1, 0.6f, 1}, TextAnchor::LowerRight);

    // The box spans y -20 to 180 from the canvas's bottom, so its lowest 20 units lie outside; the
    // text starts at the upper left and grows down from 180.
    RectTransform* note = AddRect(canvasObject, "note", {-180, -560}, {300, 200});
    Text* wrapped = Label(note->sceneObject(), u"A longer note that wraps inside its box", 36,
                          {0.8f, 0.9f, 1, 1}, TextAnchor::UpperLeft);
    wrapped->horizontalOverflow = Text::HorizontalWrapMode::Wrap;

    RectTransform* toggleRt = AddRect(canvasObject, "toggle", {300, -330}, {80, 80});
    toggleRt->sceneObject()->AddComponent<Image>()->color = {0.9f, 0.9f, 0.9f, 1};
    // The check mark is made before the toggle that takes it. A new toggle is on, so the picture
    // shows the mark, with 15 units of the box around it.
    Image* check = AddRect(toggleRt->sceneObject(), "check", {0, 0}, {50, 50})
                       ->sceneObject()
                       ->AddComponent<Image>();
    check->color = {0.1f, 0.6f, 0.2f, 1};
    auto* toggle = toggleRt->sceneObject()->AddComponent<Toggle>();
    toggle->checkMark = check;
  }
};

TEST_F(GoldenCanvas, MenuMatchesTheCheckedInPicture) {
  Build();
  host.StepFrames(2);  // the second frame draws with the controls' tints applied
  const Texture2D picture = CaptureFramebuffer(engine.Service<RenderService>().framebuffer());
  ASSERT_EQ(picture.width(), 360);
  ASSERT_EQ(picture.height(), 640);
  test::ExpectMatchesGolden(picture, "ui_canvas.png");
}

}  // namespace
}  // namespace tarnel

namespace tarnel {
namespace {

// The shape fields and SoftShadow as a canvas draws them: through the canvas's scale, a
// button's tint, a group's opacity and under text.
struct GoldenShapes : test::UiScene {
  // 180 x 320 pixels give a canvas scale of 0.25: the 4-unit border is one pixel wide and the
  // 28-unit corner radius 7 pixels.
  GoldenShapes() : UiScene(180, 320) {}
};

TEST_F(GoldenShapes, ShapedImagesAndShadowsMatchTheCheckedInPicture) {
  RectTransform* back = AddRect(canvasObject, "background", {0, 0}, {0, 0});
  back->SetAnchors({0, 0}, {1, 1});
  Image* ramp = back->sceneObject()->AddComponent<Image>();
  ramp->ramp.stops = {{{0.16f, 0.18f, 0.36f, 1}, 0}, {{0.06f, 0.07f, 0.14f, 1}, 1}};

  const Color gold{1.0f, 0.80f, 0.28f, 1}, amber{0.95f, 0.58f, 0.14f, 1};
  for (int i = 0; i < 3; ++i) {
    RectTransform* rt = AddRect(canvasObject, "button", {0, 300.0f - 170 * i}, {520, 120});
    Image* face = rt->sceneObject()->AddComponent<Image>();
    // 1000 is far more than 60, half the button's height, so the pill shape depends on the radius
    // being held to what fits.
    face->cornerRadius = i == 1 ? 1000 : 28;  // the second a pill
    face->ramp.stops = {{gold, 0}, {amber, 1}};
    face->borderWidth = 4;
    face->borderColor = {1, 0.95f, 0.75f, 1};
    rt->sceneObject()->AddComponent<SoftShadow>()->blur = 14;
    if (i == 2) rt->sceneObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Text* label = AddRect(rt->sceneObject(), "label", {0, 0}, {520, 120})
                      ->sceneObject()
                      ->AddComponent<Text>();
    label->text = u"PLAY";
    label->fontSize = 60;
    label->fontStyle = FontStyle::Bold;
    label->alignment = TextAnchor::MiddleCenter;
    label->color = {1, 1, 1, 1};
    auto* shade = label->sceneObject()->AddComponent<SoftShadow>();
    shade->color = {0.3f, 0.12f, 0, 0.8f};
    shade->offset = {0, -4};
    shade->blur = 6;
  }
  // A ramp along 45 degrees fading out, and a circle with a border only.
  Image* fade =
      AddRect(canvasObject, "fade", {-150, -320}, {260, 200})->sceneObject()->AddComponent<Image>();
  fade->cornerRadius = 30;
  // Both stops share their red, green and blue and differ in alpha alone, so the hue holds while
  // the shape fades.
  fade->ramp = {{{{0.3f, 0.9f, 0.5f, 1}, 0}, {{0.3f, 0.9f, 0.5f, 0}, 1}}, 45};
  Image* ring =
      AddRect(canvasObject, "ring", {160, -320}, {200, 200})->sceneObject()->AddComponent<Image>();
  // A radius of half the 200-unit side makes the square a circle. The fill's alpha of 0 leaves the
  // inside open, while the border has a colour of its own and still shows.
  ring->cornerRadius = 100;
  ring->color = {1, 1, 1, 0};
  ring->borderWidth = 10;
  ring->borderColor = {0.95f, 0.35f, 0.4f, 1};
  host.StepFrames(2);
  test::ExpectMatchesGolden(CaptureFramebuffer(engine.Service<RenderService>().framebuffer()),
                            "ui_shapes.png");
}

}  // namespace
}  // namespace tarnel

// A small menu screen built from the widget framework, run headless for one second of virtual
// time and saved as a screenshot: a title, a panel that slides in, three buttons (one in its
// pressed look), a group of tiles at half opacity, a spinner and an info bubble.
//
//   example_demo_canvas [picture.png]
//
// Without an argument the picture goes to the data folder under the screenshot name of the
// C key ("screencapture_<date time>.png"). Exit status 0 when the picture was written.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <tarnel/base/BuildSettings.h>
#include <tarnel/base/Log.h>
#include <tarnel/engine/core/HeadlessHost.h>
#include <tarnel/engine/core/Routine.h>
#include <tarnel/engine/core/Time.h>
#include <tarnel/engine/render/Texture2D.h>
#include <tarnel/engine/ui/Canvas.h>
#include <tarnel/engine/ui/CanvasGroup.h>
#include <tarnel/engine/ui/Image.h>
#include <tarnel/engine/ui/Outline.h>
#include <tarnel/engine/ui/RectTransform.h>
#include <tarnel/engine/ui/RenderService.h>
#include <tarnel/engine/ui/Sprite.h>
#include <tarnel/engine/ui/Text.h>
#include <tarnel/game/Common/AbstractMenu2D.h>
#include <tarnel/game/Common/Button2D.h>
#include <tarnel/game/Common/CapScreen.h>
#include <tarnel/game/Common/LoadIndicator.h>
#include <tarnel/game/Common/UiElement.h>
#include <tarnel/game/PluginsExt/BubbleInfoUGUI.h>

namespace {

using tarnel::Color;
using tarnel::RectTransform;
using tarnel::SceneObject;
using tarnel::Vector2;

// BuildScreen gives its root rectangle the same 720 by 1280 as literals, so a change of size has
// to be made there too.
constexpr int kWidth = 720;
constexpr int kHeight = 1280;

// A rounded, softly shaded tile: the button and panel backgrounds.
std::shared_ptr<tarnel::Sprite> RoundedTile(int width, int height, float radius, Color top,
                                            Color bottom) {
  auto texture = std::make_shared<tarnel::Texture2D>(width, height, tarnel::TextureFormat::RGBA32);
  for (int y = 0; y < height; ++y) {
    // Runs from 0 in the first row to 1 in the last. The height must be at least 2, or this
    // divides by zero.
    const float v = static_cast<float>(y) / static_cast<float>(height - 1);
    const Color shade{top.r + (bottom.r - top.r) * v, top.g + (bottom.g - top.g) * v,
                      top.b + (bottom.b - top.b) * v, 1};
    for (int x = 0; x < width; ++x) {
      // The nearest point to the pixel centre within the rectangle shrunk by radius on each side.
      // Away from the corners d is measured straight across an edge, so only the corners come out
      // round. std::clamp needs ordered bounds, so radius may be at most half the shorter side.
      const float cx = std::clamp(x + 0.5f, radius, width - radius);
      const float cy = std::clamp(y + 0.5f, radius, height - radius);
      const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      // The edge fades over about one pixel. On a 420 by 100 tile with radius 30, pixel (0, 0) has
      // d = 41.7 and alpha 0, while pixel (0, 50) has d = 29.5 and alpha 1. With radius 0 the
      // formula would give 0.5 everywhere, so square tiles are set to 1 directly.
      texture->SetPixel(
          x, y,
          Color{shade.r, shade.g, shade.b, radius > 0 ? tarnel::Clamp01(radius - d + 0.5f) : 1.0f});
    }
  }
  return tarnel::Sprite::Create(texture);
}

// A ring with one bright segment, for the spinner.
std::shared_ptr<tarnel::Sprite> SpinnerRing(int size) {
  auto texture = std::make_shared<tarnel::Texture2D>(size, size, tarnel::TextureFormat::RGBA32);
  const float r = size / 2.0f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Offsets from the centre of the picture to the centre of the pixel.
      const float dx = x + 0.5f - r, dy = y + 0.5f - r;
      const float d = std::hypot(dx, dy);
      // The smaller of the distances to the outer edge and to the inner edge at 62% of the radius,
      // clamped so that both edges are soft. At size 96 the ring lies between 29.76 and 48: d = 40
      // gives 1, d = 47.5 gives 0.5, and the hole gives 0.
      const float ring = tarnel::Clamp01(std::min(r - d, d - r * 0.62f));
      // atan2 runs from -pi to pi, so the bright part covers the angles from 1.2 to 3.14, about
      // 31% of the circle. The rest is drawn at 35% alpha.
      const float bright = std::atan2(dy, dx) > 1.2f ? 1.0f : 0.35f;
      texture->SetPixel(x, y, Color{1, 0.8f, 0.3f, ring * bright});
    }
  return tarnel::Sprite::Create(texture);
}

// Leaves the anchors at their defaults; a caller that needs others sets them on the returned
// rectangle, as BuildBackground does.
RectTransform* UiObject(SceneObject* parent, const std::string& name, Vector2 anchored,
                        Vector2 size) {
  SceneObject* object = parent->CreateChild(name);
  auto* rect = object->AddComponent<RectTransform>();
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(anchored);
  return rect;
}

tarnel::Text* Label(SceneObject* object, const std::u16string& text, int size, Color color,
                    tarnel::FontStyle style = tarnel::FontStyle::Regular) {
  auto* label = object->AddComponent<tarnel::Text>();
  label->text = text;
  label->fontSize = size;
  label->fontStyle = style;
  label->color = color;
  label->alignment = tarnel::TextAnchor::MiddleCenter;
  // Text wider than its rectangle runs on past the sides instead of wrapping.
  label->horizontalOverflow = tarnel::Text::HorizontalWrapMode::Overflow;
  return label;
}

// The menu of the demo: shows its one screen at start.
class DemoMenu : public tarnel::game::AbstractMenu2D {
 public:
  // Must be set before OnStart runs; main() does so while building the scene, before any frame is
  // run.
  tarnel::game::UiElement* screen = nullptr;

 protected:
  void OnStart() override { ShowScreen(screen); }
};

// Runs the demo's timeline and takes the picture at the end of the last frame.
class DemoDirector : public tarnel::Component {
 public:
  std::filesystem::path output;
  tarnel::game::Button2D* pressedButton = nullptr;
  // Ends the run in main() and decides the exit status.
  bool written = false;

  // The waits add up to 0.3 + 0.6 + 0.1 = 1.0 second, within the 1.5 that main() allows. A longer
  // timeline needs a higher limit there, or the run stops before the picture is taken.
  tarnel::Routine Run() {
    co_await tarnel::WaitRealSeconds(0.3f);
    // The pressed look: the other sprite at full alpha, grown a fifth over the next frames.
    pressedButton->Locked(true);
    // Gives the button's growth time to show before the picture is taken.
    co_await tarnel::WaitRealSeconds(0.6f);
    // The call is static, so it has no bubble to name; BuildBubble has to have run before.
    tarnel::game::BubbleInfoUGUI::s_ShowText(u"The video is not ready!");
    co_await tarnel::WaitRealSeconds(0.1f);
    // The framebuffer is read only after the frame has ended, so that it holds the bubble and the
    // rest of a complete frame.
    co_await tarnel::WaitFrameEnd();
    const std::vector<uint8_t> png = tarnel::game::CapScreen::EncodeScreen(
        sceneObject()->engine().Service<tarnel::RenderService>().framebuffer());
    // An empty encoding skips the write, and written stays false. main() then waits out its limit
    // and reports the failure.
    written = !png.empty() && tarnel::game::CapScreen::WriteFileReplacing(output, png);
    if (written) tarnel::Log::Info("Demo", "picture written to {}", output.string());
  }

 protected:
  void OnStart() override { StartRoutine(Run()); }
};

void BuildBackground(SceneObject* canvas) {
  RectTransform* back = UiObject(canvas, "background", {0, 0}, {0, 0});
  // Anchors at the parent's opposite corners with a zero size delta make the image cover the whole
  // canvas, whatever its size.
  back->SetAnchors({0, 0}, {1, 1});
  back->SetSizeDelta({0, 0});
  // The colour changes only from row to row, so 8 columns are enough for an image that is
  // stretched to the full width. Radius 0 keeps the corners square.
  back->sceneObject()->AddComponent<tarnel::Image>()->sprite =
      RoundedTile(8, 64, 0, Color{0.10f, 0.14f, 0.30f, 1}, Color{0.03f, 0.04f, 0.10f, 1});
}

// Returns the element that the menu shows at start, and hands back through first the top button,
// which the director later presses.
tarnel::game::UiElement* BuildScreen(SceneObject* canvas, tarnel::game::Button2D*& first) {
  RectTransform* screenRect = UiObject(canvas, "screen", {0, 0}, {720, 1280});
  auto* screen = screenRect->sceneObject()->AddComponent<tarnel::game::UiElement>();
  screenRect->sceneObject()->AddComponent<tarnel::CanvasGroup>();
  SceneObject* root = screenRect->sceneObject();

  // These two hold nothing to draw. The elements below share them as their vector, with the
  // position (0, 1) for up and (-1, 0) for left.
  RectTransform* up = UiObject(root, "up", {0, 1}, {1, 1});
  RectTransform* left = UiObject(root, "left", {-1, 0}, {1, 1});

  // Title block, sliding down from above.
  RectTransform* title = UiObject(root, "title", {0, 470}, {640, 200});
  // Only the title block gets a vector; the name and the subtitle are its children and move with
  // it.
  title->sceneObject()->AddComponent<tarnel::game::UiElement>()->vector = up;
  RectTransform* name = UiObject(title->sceneObject(), "name", {0, 30}, {640, 110});
  Label(name->sceneObject(), u"Tarnel", 96, Color{1, 1, 1, 1}, tarnel::FontStyle::Bold);
  name->sceneObject()->AddComponent<tarnel::Outline>()->effectColor = Color{0.3f, 0.5f, 1, 0.6f};
  RectTransform* subtitle = UiObject(title->sceneObject(), "subtitle", {0, -55}, {640, 40});
  Label(subtitle->sceneObject(), u"widgets demo", 30, Color{0.7f, 0.8f, 1, 1});

  // Buttons: each label is a text that slides in from the left.
  const std::u16string captions[] = {u"Play", u"Scores", u"More games"};
  // Both sprites are made once and shared by the three buttons.
  const auto normal =
      RoundedTile(420, 100, 30, Color{0.35f, 0.55f, 0.95f, 1}, Color{0.20f, 0.32f, 0.70f, 1});
  const auto pressed =
      RoundedTile(420, 100, 30, Color{1.0f, 0.78f, 0.35f, 1}, Color{0.92f, 0.52f, 0.15f, 1});
  // The buttons sit at y = 180, 50 and -80; at a height of 100 that leaves gaps of 30.
  for (int i = 0; i < 3; ++i) {
    RectTransform* rect =
        UiObject(root, "button" + std::to_string(i), {0, 180 - 130.0f * i}, {420, 100});
    auto* image = rect->sceneObject()->AddComponent<tarnel::Image>();
    auto* button = rect->sceneObject()->AddComponent<tarnel::game::Button2D>();
    button->normalSpr = normal;
    button->pressedSpr = pressed;
    button->uiImage = image;
    button->normalAlpha = 0.85f;
    button->vector = left;
    RectTransform* caption = UiObject(rect->sceneObject(), "caption", {0, 0}, {420, 100});
    Label(caption->sceneObject(), captions[i], 44, Color{1, 1, 1, 1}, tarnel::FontStyle::Bold);
    // Comes after the sprites, the image and the alpha are in place, so that the normal look is
    // set up from them.
    button->SetState(false);
    if (i == 0) first = button;
  }

  // A group of tiles drawn at half opacity.
  RectTransform* tiles = UiObject(root, "tiles", {0, -300}, {600, 190});
  // The vector is on the parent, so the tiles and their note slide in as one.
  tiles->sceneObject()->AddComponent<tarnel::game::UiElement>()->vector = left;
  auto* group = tiles->sceneObject()->AddComponent<tarnel::CanvasGroup>();
  // The tile colours keep an alpha of 1, so the half opacity comes from the group alone.
  group->alpha = 0.5f;
  const Color colours[] = {
      {0.95f, 0.35f, 0.35f, 1}, {0.35f, 0.85f, 0.45f, 1}, {0.35f, 0.6f, 1, 1}, {1, 0.85f, 0.3f, 1}};
  // The tiles sit at x = -225, -75, 75 and 225; at a width of 130 that leaves gaps of 20.
  for (int i = 0; i < 4; ++i) {
    RectTransform* tile =
        UiObject(tiles->sceneObject(), "tile", {-225.0f + 150 * i, 20}, {130, 130});
    // Each tile darkens to 60% of its colour: a red of 0.95 ends at 0.57.
    tile->sceneObject()->AddComponent<tarnel::Image>()->sprite =
        RoundedTile(130, 130, 24, colours[i],
                    Color{colours[i].r * 0.6f, colours[i].g * 0.6f, colours[i].b * 0.6f, 1});
  }
  // A child of the group, so the note is drawn at half opacity too.
  RectTransform* note = UiObject(tiles->sceneObject(), "note", {0, -75}, {600, 36});
  Label(note->sceneObject(), u"canvas group at half alpha", 28, Color{1, 1, 1, 1});

  // Spinner at the bottom.
  RectTransform* spinner = UiObject(root, "spinner", {0, -500}, {90, 90});
  // The 96 pixel ring is shrunk a little into the 90 by 90 rectangle.
  spinner->sceneObject()->AddComponent<tarnel::Image>()->sprite = SpinnerRing(96);
  spinner->sceneObject()->AddComponent<tarnel::game::LoadIndicator>();
  return screen;
}

// The bubble gets a root and a canvas of its own, with a sorting order that places it apart from
// the menu's canvas.
void BuildBubble(tarnel::Engine& engine) {
  SceneObject* root = engine.CreateSceneObject("bubble");
  root->AddComponent<tarnel::Canvas>()->sortingOrder = 10;
  auto* bubble = root->AddComponent<tarnel::game::BubbleInfoUGUI>();
  RectTransform* holder = UiObject(root, "holder", {0, 300}, {600, 60});
  RectTransform* textRect = UiObject(holder->sceneObject(), "text", {0, 0}, {600, 60});
  auto* text =
      Label(textRect->sceneObject(), u"", 38, Color{1, 0.92f, 0.55f, 1}, tarnel::FontStyle::Bold);
  auto* outline = textRect->sceneObject()->AddComponent<tarnel::Outline>();
  outline->effectColor = Color{0, 0, 0, 0.8f};
  outline->effectDistance = {2, -2};
  // Starts inactive, so nothing of the bubble shows until the director asks for its text.
  textRect->sceneObject()->SetActive(false);
  bubble->m_Text = text;
}

}  // namespace

int main(int argc, char** argv) {
  // The build settings are loaded before the engine exists. A failure here exits with 3, which
  // tells it apart from the 1 for a picture that was not written.
  try {
    tarnel::BuildSettings::LoadAtStartUp();
  } catch (const tarnel::BuildSettingsError& e) {
    std::fprintf(stderr, "demo_canvas: cannot start: %s\n", e.what());
    return 3;
  }
  // Time advances in steps of 1/60 second, so the director's one second takes about 60 frames.
  tarnel::HeadlessHost host(tarnel::EngineOptions{.screenWidth = kWidth, .screenHeight = kHeight},
                            1.0 / 60.0);
  tarnel::Engine& engine = host.engine();

  SceneObject* canvas = engine.CreateSceneObject("canvas");
  canvas->AddComponent<tarnel::Canvas>();
  BuildBackground(canvas);
  auto* menu = canvas->AddComponent<DemoMenu>();
  tarnel::game::Button2D* first = nullptr;
  // The whole scene is built and linked before RunUntil starts the frames, so the OnStart methods
  // find their pointers set.
  menu->screen = BuildScreen(canvas, first);
  BuildBubble(engine);

  auto* director = engine.CreateSceneObject("director")->AddComponent<DemoDirector>();
  director->pressedButton = first;
  director->output = argc > 1 ? std::filesystem::path(argv[1])
                              : engine.dataFolder() / tarnel::game::CapScreen::CaptureFileName(
                                                          std::chrono::system_clock::now());
  // A bare file name such as "picture.png" has no parent path and needs no folder. An error in
  // creating one is ignored here because the write then fails and is reported below.
  if (director->output.has_parent_path()) {
    std::error_code ignored;
    std::filesystem::create_directories(director->output.parent_path(), ignored);
  }

  // Stops as soon as the picture is written; the 1.5 seconds only bound a run in which that does
  // not happen.
  host.RunUntil([&] { return director->written; }, 1.5);
  if (!director->written) {
    std::fprintf(stderr, "demo_canvas: no picture was written to %s\n",
                 director->output.string().c_str());
    return 1;
  }
  std::printf("%s\n", director->output.string().c_str());
  return 0;
}

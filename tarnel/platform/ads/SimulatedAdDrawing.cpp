// How the simulated network's ads look: plain shapes and the engine's font, each marked
// "TEST AD" so nobody takes them for real ones.

#include <algorithm>
#include <cmath>
#include <string>

#include <tarnel/base/Utf.h>
#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/render/Font.h>
#include <tarnel/engine/render/FrameSignature.h>
#include <tarnel/engine/render/Framebuffer.h>
#include <tarnel/platform/ads/SimulatedAdNetwork.h>

namespace tarnel {

namespace {

constexpr Color kInk{0.08f, 0.09f, 0.14f, 1};
constexpr Color kAdBlue{0.13f, 0.17f, 0.34f, 1};
constexpr Color kMarker{1.0f, 0.8f, 0.15f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kMuted{0.7f, 0.74f, 0.82f, 1};

// Must give the same scale as PlacementRect, so that text and frames grow with the banner they
// belong to: 1080 x 1920 gives 1.5. A width of zero gives 1.
float CanvasScale(int width, int height) {
  const float reference = height >= width ? 720.0f : 1280.0f;
  return width > 0 ? static_cast<float>(width) / reference : 1.0f;
}

// The size stops at zero: a box 10 wide inset by 8 gets width 0 rather than -6.
Rect Inset(Rect r, float by) {
  return {r.x + by, r.y + by, std::max(0.0f, r.width - 2 * by), std::max(0.0f, r.height - 2 * by)};
}

// Draws four strips inside r, so the outline never reaches beyond the rectangle. They overlap at
// the corners, which goes unseen because the colours passed here are opaque.
void Frame(Framebuffer& target, Rect r, float thickness, Color color) {
  target.FillRect({r.x, r.y, r.width, thickness}, color);
  target.FillRect({r.x, r.y + r.height - thickness, r.width, thickness}, color);
  target.FillRect({r.x, r.y, thickness, r.height}, color);
  target.FillRect({r.x + r.width - thickness, r.y, thickness, r.height}, color);
}

// Wraps the text in the box and centres it vertically. The font comes from the current engine, so
// one must be current while drawing.
void Label(Framebuffer& target, std::u16string_view text, Rect box, float pixels, Color color,
           TextAlign align = TextAlign::Center, FontStyle style = FontStyle::Regular) {
  Font& font = Engine::Current().Service<RenderService>().renderer().fonts().Get(style);
  TextStyle look;
  // Rounded to whole pixels and held at 6 or more: 14.3 gives 14, 3.2 gives 6.
  look.pixelSize = std::max(6, static_cast<int>(std::lround(pixels)));
  look.color = color;
  look.align = align;
  look.verticalAlign = TextVerticalAlign::Middle;
  look.wrapping = TextWrapping::Wrap;
  font.Draw(target, text, box, look);
}

// The yellow "TEST AD" marker with its top-left corner at `at`; returns its width.
float Marker(Framebuffer& target, Vector2 at, float height) {
  // The width follows from the height alone: a marker 25 high is 80 wide.
  const float width = height * 3.2f;
  target.FillRect({at.x, at.y, width, height}, kMarker);
  Label(target, u"TEST AD", {at.x, at.y, width, height}, height * 0.55f, kInk, TextAlign::Center,
        FontStyle::Bold);
  return width;
}

void Button(Framebuffer& target, Rect r, std::u16string_view text, Color fill, Color ink,
            float scale) {
  target.FillRect(r, fill);
  Frame(target, r, std::max(1.0f, 2 * scale), ink);
  // The text is bounded by the button's height and by the scale: at scale 1 a button 96 high gets
  // min(43.2, 34) = 34 pixels.
  Label(target, text, r, std::min(r.height * 0.45f, 34 * scale), ink, TextAlign::Center,
        FontStyle::Bold);
}

}  // namespace

// Works every rectangle out from the screen size alone, so drawing and pointer handling agree as
// long as both pass the same size.
SimulatedAdLayout SimulatedAdLayout::For(int screenWidth, int screenHeight) {
  SimulatedAdLayout l;
  const float s = l.scale = CanvasScale(screenWidth, screenHeight);
  const float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
  // Starting 120 in from the right edge and 96 wide, it leaves a margin of 24, the same as at the
  // top.
  l.closeButton = {w - 120 * s, 24 * s, 96 * s, 96 * s};
  l.progressBar = {40 * s, h - 80 * s, std::max(0.0f, w - 80 * s), 16 * s};
  // On 720 x 1280 the dialog is 600 x 440 at (60, 420). A screen too small for that keeps a margin
  // of 20 on each side: 1280 x 400 cuts the height to 360.
  const float dw = std::min(600 * s, w - 40 * s), dh = std::min(440 * s, h - 40 * s);
  l.dialog = {(w - dw) / 2, (h - dh) / 2, dw, dh};
  // Two equal buttons and three gaps fill the dialog's width: for 600 that is (600 - 72) / 2 = 264
  // each.
  const float gap = 24 * s, bh = 90 * s, bw = (dw - 3 * gap) / 2;
  const float by = l.dialog.y + dh - gap - bh;
  l.denyButton = {l.dialog.x + gap, by, bw, bh};
  l.allowButton = {l.dialog.x + 2 * gap + bw, by, bw, bh};
  return l;
}

// Condenses the state Draw depends on into one number, so any new state that changes the picture
// must be mixed in here too.
std::optional<uint64_t> SimulatedAdNetwork::DrawnSignature() const {
  // A full-screen ad counts its seconds down on screen.
  if (m_showing) return std::nullopt;
  FrameSignature signature;
  for (AdFormat format : {AdFormat::Banner, AdFormat::MediumRectangle}) {
    const bool visible = bannerVisible(format);
    signature.Mix(visible);
    // A hidden banner's placement is left out, since moving it changes nothing on screen.
    if (visible) signature.Mix(m_formats[Index(format)].placement);
  }
  // Whether the dialog is open is enough, as its look depends on no other state of the network.
  signature.Mix(static_cast<bool>(m_consent));
  return signature.value();
}

// The order is the stacking: a full-screen ad covers the banners, and the dialog dims whatever was
// drawn before it.
void SimulatedAdNetwork::Draw(Framebuffer& target) {
  DrawBanner(target, AdFormat::Banner);
  DrawBanner(target, AdFormat::MediumRectangle);
  if (m_showing) DrawFullScreen(target);
  if (m_consent) DrawConsent(target);
}

void SimulatedAdNetwork::DrawBanner(Framebuffer& target, AdFormat format) const {
  if (!bannerVisible(format)) return;
  const FormatState& state = m_formats[Index(format)];
  const bool banner = format == AdFormat::Banner;
  // AdsMediation passes a size already worked out; the sizes given here serve only a placement
  // without a positive one.
  const Rect r =
      PlacementRect(state.placement, banner ? BannerSize(BannerKind::Banner) : kMediumRectangleSize,
                    target.width(), target.height());
  const float s = CanvasScale(target.width(), target.height());
  target.FillRect(r, kAdBlue);
  Frame(target, r, std::max(1.0f, 2 * s), kMarker);
  if (banner) {
    // A 320 x 50 banner at scale 1 gets a marker min(25, 26) = 25 high and a pad of 12.5.
    const float markerHeight = std::min(r.height * 0.5f, 26 * s);
    const float pad = (r.height - markerHeight) / 2;
    const float used = Marker(target, {r.x + pad, r.y + pad}, markerHeight);
    // Three pads are taken off: before the marker, between marker and text, and after the text.
    // For 320 x 50 that leaves 320 - 37.5 - 80 = 202.5.
    const Rect text{r.x + 2 * pad + used, r.y, r.width - 3 * pad - used, r.height};
    Label(target, u"Test banner", text, r.height * 0.42f, kWhite, TextAlign::Left, FontStyle::Bold);
    return;
  }
  Marker(target, {r.x + 12 * s, r.y + 12 * s}, 26 * s);
  // The two lines take the bands from 0.3 to 0.55 and from 0.55 to 0.75 of the height, which meet
  // without overlapping.
  Label(target, u"Test medium rectangle", {r.x, r.y + r.height * 0.3f, r.width, r.height * 0.25f},
        24 * s, kWhite, TextAlign::Center, FontStyle::Bold);
  Label(target, u"simulated ad network", {r.x, r.y + r.height * 0.55f, r.width, r.height * 0.2f},
        18 * s, kMuted);
}

// Needs m_showing to be set, which Draw checks; it is dereferenced here without a test.
void SimulatedAdNetwork::DrawFullScreen(Framebuffer& target) const {
  const SimulatedAdLayout l = layout();
  const float s = l.scale;
  const float w = static_cast<float>(target.width()), h = static_cast<float>(target.height());
  const AdFormat format = m_showing->format;
  const float length = m_settings.Format(format).showSeconds;
  // The times are subtracted as doubles and only the small difference is narrowed, which keeps the
  // fraction of a second after hours of running.
  const float elapsed = static_cast<float>(Now() - m_showing->openedAt);
  const bool video = format == AdFormat::RewardVideo || format == AdFormat::RewardedInterstitial;
  const bool over = closeEnabled();

  target.FillRect({0, 0, w, h}, kInk);
  Marker(target, {24 * s, 24 * s}, 48 * s);

  std::u16string title = u"Test interstitial";
  if (format == AdFormat::RewardVideo) title = u"Test reward video";
  if (format == AdFormat::RewardedInterstitial) title = u"Test rewarded interstitial";
  if (format == AdFormat::AppOpen) title = u"Test app-open ad";
  const Rect panel{40 * s, h * 0.3f, w - 80 * s, h * 0.34f};
  target.FillRect(panel, kAdBlue);
  Frame(target, panel, 4 * s, kMarker);
  Label(target, title, {panel.x, panel.y + panel.height * 0.2f, panel.width, panel.height * 0.3f},
        52 * s, kWhite, TextAlign::Center, FontStyle::Bold);
  std::u16string note = u"Simulated ad network \u2014 not a real ad";
  // The note changes at the moment closeEnabled turns true, which is also when OnPointer starts to
  // close a video with its reward.
  if (video) note = over ? u"Reward earned" : u"Watch to the end for the reward";
  Label(target, note, {panel.x, panel.y + panel.height * 0.55f, panel.width, panel.height * 0.25f},
        28 * s, kMuted);

  // Top right: the countdown, then the close control; videos offer a skip until their end.
  if (over) {
    Button(target, l.closeButton, u"X", kWhite, kInk, s);
  } else if (video) {
    // Skip shares the close button's rectangle; OnPointer tells the two apart by closeEnabled.
    Button(target, l.closeButton, u"Skip", kMuted, kInk, s);
  } else {
    // Rounded up and held at 1, so 0.2 s left still shows 1 and no 0 appears before the X.
    const int left = std::max(1, static_cast<int>(std::ceil(length - elapsed)));
    target.FillRect(l.closeButton, kAdBlue);
    Frame(target, l.closeButton, std::max(1.0f, 3 * s), kMuted);
    Label(target, ToUtf16(std::to_string(left)), l.closeButton, 44 * s, kWhite, TextAlign::Center,
          FontStyle::Bold);
    Label(target, u"Close in",
          {l.closeButton.x - 200 * s, l.closeButton.y, 190 * s, l.closeButton.height}, 26 * s,
          kMuted, TextAlign::Right);
  }

  if (video) {
    // A length of zero counts as finished, which avoids a division by zero. The clamp holds the
    // bar at full width while a finished video stays open; 3 s of a 12 s video fills a quarter.
    const float done = length > 0 ? std::clamp(elapsed / length, 0.0f, 1.0f) : 1.0f;
    target.FillRect(l.progressBar, {0.3f, 0.32f, 0.4f, 1});
    target.FillRect(
        {l.progressBar.x, l.progressBar.y, l.progressBar.width * done, l.progressBar.height},
        {0.25f, 0.85f, 0.45f, 1});
  }
}

void SimulatedAdNetwork::DrawConsent(Framebuffer& target) const {
  const SimulatedAdLayout l = layout();
  const float s = l.scale;
  // The dimming goes first, so that it darkens the game but not the dialog.
  target.FillRect({0, 0, static_cast<float>(target.width()), static_cast<float>(target.height())},
                  {0, 0, 0, 0.6f});
  const Rect d = l.dialog;
  target.FillRect(d, kWhite);
  Frame(target, d, std::max(1.0f, 3 * s), kMarker);
  Marker(target, {d.x + 24 * s, d.y + 24 * s}, 32 * s);
  Label(target, u"Privacy options", {d.x, d.y + 70 * s, d.width, 60 * s}, 40 * s, kInk,
        TextAlign::Center, FontStyle::Bold);
  // The box ends 10 above the buttons. At scale 1 with a dialog 440 high it is 176 high, and 128
  // after the inset.
  Label(target,
        u"The simulated ad network asks whether it may use your data to choose the ads you see.",
        Inset({d.x, d.y + 140 * s, d.width, l.denyButton.y - d.y - 150 * s}, 24 * s), 26 * s,
        {0.25f, 0.27f, 0.33f, 1});
  // These are the rectangles OnPointer answers NOT_ALLOW and ALLOW for, so each label must stay
  // with its own.
  Button(target, l.denyButton, u"Don't allow", {0.88f, 0.89f, 0.92f, 1}, kInk, s);
  Button(target, l.allowButton, u"Allow", {0.25f, 0.75f, 0.45f, 1}, kInk, s);
}

}  // namespace tarnel

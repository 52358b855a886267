#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <vector>

#include <tarnel/engine/core/Math.h>
#include <tarnel/engine/ui/RenderService.h>
#include <tarnel/engine/ui/UiService.h>
#include <tarnel/platform/ads/AdNetwork.h>
#include <tarnel/platform/ads/SimulatedAdSettings.h>

namespace tarnel {

class Engine;
class Framebuffer;

// Where the parts of the full-screen views sit on the screen, in pixels: drawing and the
// pointer use the same rectangles.
struct SimulatedAdLayout {
  Rect closeButton;  // top-right: the countdown, then the close control (or the skip control)
  Rect progressBar;  // videos: across the bottom
  Rect allowButton;  // the privacy dialog's answers
  Rect denyButton;
  Rect dialog;
  float scale = 1;  // screen width over the canvas reference width

  static SimulatedAdLayout For(int screenWidth, int screenHeight);
};

// An ad network that runs on this machine: loads fill or not after a latency, by the seeded
// fill rate of each format; full-screen ads are drawn over the game (after the canvases) with
// a countdown and close control, or a progress bar and skip control; banners and medium
// rectangles are drawn at their placement; the privacy form is a dialog with Allow and Don't
// allow. Every ad is marked "TEST AD". Times are real time (pausing the game does not stop
// an ad).
//
// While a full-screen ad or the dialog shows, it holds the pointer (UiService::CapturePointer):
// the game's controls get no input. Callbacks run in the engine's BeginFrame phase, the frame
// after the event that caused them (a close click between frames is reported in the next frame).
class SimulatedAdNetwork : public AdNetwork {
 public:
  // Draw order: above the canvases, below debug lines.
  static constexpr int kRenderPass = 500;

  SimulatedAdNetwork(Engine& engine, SimulatedAdSettings settings);
  ~SimulatedAdNetwork() override;

  void Initialise(std::function<void(bool ok)> done) override;
  void Load(AdFormat format, std::function<void(bool filled)> done) override;
  void ShowFullScreen(AdFormat format, FullScreenListeners listeners) override;
  void ShowBanner(AdFormat format, const AdPlacement& placement) override;
  void HideBanner(AdFormat format) override;
  void DestroyBanner(AdFormat format) override;
  bool ConsentFormAvailable() const override;
  void ShowConsentForm(std::function<void(ConsentStatus)> done) override;

  // Changes apply to the next load, show or form.
  SimulatedAdSettings& settings() { return m_settings; }

  // What is on the screen (tests, the window's status line).
  std::optional<AdFormat> fullScreenShowing() const;
  bool consentFormShowing() const { return static_cast<bool>(m_consent); }
  bool bannerVisible(AdFormat format) const;
  bool loaded(AdFormat format) const { return m_formats[Index(format)].loaded; }
  // A full-screen ad may be closed now (its countdown or video is over).
  bool closeEnabled() const;
  SimulatedAdLayout layout() const;

 private:
  struct FormatState {
    bool loaded = false;
    bool bannerWanted = false;
    AdPlacement placement;
  };
  struct Showing {
    AdFormat format;
    double openedAt = 0;
    FullScreenListeners listeners;
  };
  struct Pending {
    double due;
    uint64_t order;
    std::function<void()> run;
  };

  void Later(double seconds, std::function<void()> run);
  void RunDue();
  bool Roll(float rate);
  double Now() const;
  void Capture();
  void Release();
  void OnPointer(UiService::PointerPhase phase, Vector2 at);
  void CloseFullScreen(bool rewarded);
  void Answer(ConsentStatus status);
  void Draw(Framebuffer& target);
  // What Draw draws from (RenderService::AddPass).
  std::optional<uint64_t> DrawnSignature() const;
  void DrawBanner(Framebuffer& target, AdFormat format) const;
  void DrawFullScreen(Framebuffer& target) const;
  void DrawConsent(Framebuffer& target) const;

  Engine& m_engine;
  SimulatedAdSettings m_settings;
  std::mt19937_64 m_random;
  RenderService& m_render;
  UiService& m_ui;
  RenderService::PassId m_pass = 0;
  UiService::PointerCaptureId m_capture = 0;
  bool m_initialised = false;
  std::array<FormatState, kAdFormatCount> m_formats{};
  std::optional<Showing> m_showing;
  std::function<void(ConsentStatus)> m_consent;
  std::vector<Pending> m_pending;
  uint64_t m_order = 0;
  std::optional<Vector2> m_pressAt;
};

}  // namespace tarnel

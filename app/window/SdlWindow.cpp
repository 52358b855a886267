// The window module: SDL2 behind the Window interface, opened by `tarnel play` on demand.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include <tarnel/base/Log.h>
#include <tarnel/base/Utf.h>
#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/render/Framebuffer.h>
#include <tarnel/engine/services/Application.h>
#include <tarnel/engine/ui/RenderService.h>
#include <tarnel/engine/ui/UiService.h>
#include <tarnel/game/Common/CapScreen.h>
#include <tarnel/game/Common/Screenshots.h>
#include <tarnel/platform/audio/AudioService.h>
#include <tarnel/platform/input/InputService.h>
#include "app/play/Window.h"
#include "app/window/SdlAudio.h"
#include "app/window/SdlKeys.h"

namespace tarnel::app {

namespace {

constexpr const char* kModule = "Window";
// A frame that took longer (the window dragged, the machine busy) counts as this long, so the
// game does not jump.
constexpr double kMaxFrameSeconds = 0.25;
constexpr double kPacedFrameSeconds = 1.0 / 60.0;
// No display refreshes faster; a renderer that claims vsync but returns at once is held here.
constexpr double kShortestFrameSeconds = 1.0 / 250.0;
// The window takes at most this share of the display's usable area.
constexpr double kDisplayShare = 0.9;
// After this many frames in a row that needed no drawing, with no event in between, the window
// idles: it sleeps until an event comes or the heartbeat is due, then steps the game once, so
// that timers (a wait, a routine's seconds, a banner's reload) still run, a heartbeat late at
// most.
constexpr int kIdleAfterFrames = 3;
constexpr int kIdleHeartbeatMilliseconds = 250;

struct SdlVideo {
  SdlVideo() : ok(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {}
  ~SdlVideo() {
    if (ok) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
  }
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;
  bool ok;
};

struct WindowDeleter {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct RendererDeleter {
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct TextureDeleter {
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
using WindowHandle = std::unique_ptr<SDL_Window, WindowDeleter>;
using RendererHandle = std::unique_ptr<SDL_Renderer, RendererDeleter>;
using TextureHandle = std::unique_ptr<SDL_Texture, TextureDeleter>;

bool HasDisplayVariable() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
    if (const char* value = std::getenv(name); value && *value) return true;
  return false;
}

// The asked size scaled down (never up) to fit the display.
SDL_Point FittedSize(int width, int height) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return {width, height};
  const double scale =
      std::min({1.0, kDisplayShare * usable.w / width, kDisplayShare * usable.h / height});
  return {std::max(1, static_cast<int>(width * scale)),
          std::max(1, static_cast<int>(height * scale))};
}

// One window and the engine it shows.
class WindowLoop {
 public:
  WindowLoop(Engine& engine, SDL_Window* window, SDL_Renderer* renderer, std::ostream& out)
      : m_engine(engine),
        m_out(out),
        m_window(window),
        m_renderer(renderer),
        m_ui(engine.Service<UiService>()),
        m_input(engine.Service<InputService>()),
        m_render(engine.Service<RenderService>()) {
    SDL_RendererInfo info{};
    m_vsync = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    // Text events carry what the keyboard layout typed (capitals, accents, other alphabets).
    SDL_StartTextInput();
    // Only frames that differ are drawn and presented; a still screen costs a step a heartbeat.
    m_render.SetSkipUnchangedFrames(true);
    FollowWindowSize();
  }
  ~WindowLoop() { SDL_StopTextInput(); }
  WindowLoop(const WindowLoop&) = delete;
  WindowLoop& operator=(const WindowLoop&) = delete;

  // Runs until the window closes or the game quits; `firstFrame` runs once the first frame is
  // on the screen.
  void Run(const std::function<void()>& firstFrame) {
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    while (!m_closed) {
      SDL_Event event;
      if (m_stillFrames >= kIdleAfterFrames &&
          SDL_WaitEventTimeout(&event, kIdleHeartbeatMilliseconds)) {
        Handle(event);
        m_stillFrames = 0;
      }
      while (SDL_PollEvent(&event)) {
        Handle(event);
        m_stillFrames = 0;
      }
      if (m_closed) break;

      const Clock::time_point now = Clock::now();
      const double elapsed = std::chrono::duration<double>(now - last).count();
      // Pacing where presenting does not wait for the display (or says it does and does not).
      const double floor = m_vsync ? kShortestFrameSeconds : kPacedFrameSeconds;
      if (elapsed < floor) {
        SDL_Delay(static_cast<Uint32>((floor - elapsed) * 1000) + 1);
        continue;
      }
      last = now;
      m_engine.Step(std::min(elapsed, kMaxFrameSeconds));
      if (m_releaseCapture) {
        m_input.InjectKeyUp(KeyCode::C);
        m_releaseCapture = false;
      }
      if (m_render.lastFrameDrawn() || m_presentAgain) {
        Present();
        m_presentAgain = false;
        m_stillFrames = 0;
      } else {
        ++m_stillFrames;
      }
      if (m_presented == 1 && !m_announced) {
        m_announced = true;
        firstFrame();
      }
      if (const Application* app = m_engine.FindService<Application>(); app && app->quitRequested())
        m_closed = true;
    }
  }

  uint64_t framesPresented() const { return m_presented; }

 private:
  void Handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        m_closed = true;
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) FollowWindowSize();
        // The desktop lost what was shown (the window was uncovered): show the frame again.
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED) m_presentAgain = true;
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) m_input.ReleaseAll();
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Touches arrive as finger events too; their mouse copies would press twice.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
          break;
        Pointer(event.type == SDL_MOUSEBUTTONDOWN ? Press::Down : Press::Up,
                event.button.x * m_pixelsPerPoint, event.button.y * m_pixelsPerPoint);
        break;
      case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) break;
        m_mouse = {event.motion.x * m_pixelsPerPoint, event.motion.y * m_pixelsPerPoint};
        if (event.motion.state & SDL_BUTTON_LMASK) Pointer(Press::Move, m_mouse.x, m_mouse.y);
        break;
      case SDL_MOUSEWHEEL:
        if (event.wheel.which != SDL_TOUCH_MOUSEID)
          m_ui.PointerScroll(m_mouse.x, m_mouse.y, static_cast<float>(event.wheel.y));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // One pointer: the first finger down, until it lifts.
        if (event.type == SDL_FINGERDOWN && m_finger < 0) m_finger = event.tfinger.fingerId;
        if (event.tfinger.fingerId != m_finger) break;
        const float x = event.tfinger.x * static_cast<float>(m_engine.screenWidth());
        const float y = event.tfinger.y * static_cast<float>(m_engine.screenHeight());
        Pointer(event.type == SDL_FINGERDOWN ? Press::Down
                : event.type == SDL_FINGERUP ? Press::Up
                                             : Press::Move,
                x, y);
        if (event.type == SDL_FINGERUP) m_finger = -1;
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        Key(event.key);
        break;
      case SDL_TEXTINPUT:
        m_input.InjectText(ToUtf16(event.text.text));
        break;
      default:
        break;
    }
  }

  enum class Press { Down, Move, Up };
  void Pointer(Press press, float x, float y) {
    if (press == Press::Down) m_ui.PointerDown(x, y);
    if (press == Press::Move) m_ui.PointerMove(x, y);
    if (press == Press::Up) m_ui.PointerUp(x, y);
  }

  void Key(const SDL_KeyboardEvent& key) {
    const bool down = key.type == SDL_KEYDOWN;
    if (key.keysym.sym == SDLK_F12) {
      if (down && !key.repeat) Capture();
      return;
    }
    if (std::optional<KeyCode> code = KeyFromSdl(key.keysym.sym)) {
      if (down)
        m_input.InjectKeyDown(*code);
      else
        m_input.InjectKeyUp(*code);
    }
  }

  // The scene's screen capture takes its picture when its key goes down; the key is let go
  // after the next frame so that a following F12 is a new press. Without one the window saves
  // the picture itself. Either way the player is told and the path is printed.
  void Capture() {
    if (auto* capture = m_engine.FindComponent<game::CapScreen>()) {
      capture->onSaved = [this](const std::filesystem::path& file) { Saved(file); };
      m_input.InjectKeyDown(KeyCode::C);
      m_releaseCapture = true;
      return;
    }
    if (const std::optional<std::filesystem::path> file = game::SaveScreenshot(m_engine))
      Saved(*file);
  }

  void Saved(const std::filesystem::path& file) {
    m_out << "screenshot: " << file.string() << std::endl;
    game::AnnounceScreenshot();
  }

  void FollowWindowSize() {
    int pixelsWide = 0, pixelsHigh = 0, pointsWide = 0, pointsHigh = 0;
    SDL_GetRendererOutputSize(m_renderer, &pixelsWide, &pixelsHigh);
    SDL_GetWindowSize(m_window, &pointsWide, &pointsHigh);
    if (pixelsWide <= 0 || pixelsHigh <= 0) return;
    m_pixelsPerPoint = pointsWide > 0 ? static_cast<float>(pixelsWide) / pointsWide : 1.0f;
    m_engine.SetScreenSize(pixelsWide, pixelsHigh);
  }

  void Present() {
    const Framebuffer& frame = m_render.framebuffer();
    if (frame.width() <= 0 || frame.height() <= 0) return;
    if (!m_texture || frame.width() != m_textureWidth || frame.height() != m_textureHeight) {
      m_texture.reset(SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGB24,
                                        SDL_TEXTUREACCESS_STREAMING, frame.width(),
                                        frame.height()));
      if (!m_texture) {
        Log::Error(kModule, "cannot make a {}x{} texture: {}", frame.width(), frame.height(),
                   SDL_GetError());
        return;
      }
      m_textureWidth = frame.width();
      m_textureHeight = frame.height();
    }
    SDL_UpdateTexture(m_texture.get(), nullptr, frame.data(), static_cast<int>(frame.stride()));
    SDL_RenderClear(m_renderer);
    SDL_RenderCopy(m_renderer, m_texture.get(), nullptr, nullptr);
    SDL_RenderPresent(m_renderer);
    ++m_presented;
  }

  Engine& m_engine;
  std::ostream& m_out;
  SDL_Window* m_window;
  SDL_Renderer* m_renderer;
  UiService& m_ui;
  InputService& m_input;
  RenderService& m_render;
  TextureHandle m_texture;
  int m_textureWidth = 0;
  int m_textureHeight = 0;
  bool m_vsync = false;
  bool m_closed = false;
  bool m_releaseCapture = false;
  float m_pixelsPerPoint = 1;
  Vector2 m_mouse;
  SDL_FingerID m_finger = -1;
  uint64_t m_presented = 0;
  bool m_announced = false;
  bool m_presentAgain = false;
  // Frames in a row that needed no drawing, with no event since.
  int m_stillFrames = 0;
};

// The sound device, for as long as the window shows the engine: the mix goes to it, and back
// to the null output (which needs no SDL) before the window's SDL goes. Without a device the
// game plays on with the null output and a log line saying why.
class SoundDevice {
 public:
  explicit SoundDevice(AudioService& audio) : m_audio(audio) {
    std::string why;
    if (std::unique_ptr<AudioOutput> device = OpenSdlAudio(audio, why))
      audio.UseOutput(std::move(device));
    else
      Log::Warning(kModule, "no sound device ({}); the game plays without sound", why);
  }
  ~SoundDevice() { m_audio.UseOutput(nullptr); }
  SoundDevice(const SoundDevice&) = delete;
  SoundDevice& operator=(const SoundDevice&) = delete;

 private:
  AudioService& m_audio;
};

// The video subsystem, the window and its renderer, for as long as the engine is shown.
class SdlWindow : public Window {
 public:
  // Nothing opened when `why` is set.
  SdlWindow(int width, int height, std::string& why) {
    if (!HasDisplayVariable()) {
      why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
      return;
    }
    m_video = std::make_unique<SdlVideo>();
    if (!m_video->ok) {
      why = SDL_GetError();
      return;
    }
    // Without a reachable display SDL may settle for a driver that shows nothing; only a
    // driver asked for by name may be one of those.
    m_driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((m_driver == "offscreen" || m_driver == "dummy" || m_driver == "evdev") &&
        !(asked && m_driver == asked)) {
      why = "no display answered; SDL found only its " + m_driver + " driver";
      return;
    }
    m_size = FittedSize(width, height);
    m_window.reset(SDL_CreateWindow("Tarnel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    m_size.x, m_size.y,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!m_window) {
      why = SDL_GetError();
      return;
    }
    m_renderer.reset(SDL_CreateRenderer(m_window.get(), -1, SDL_RENDERER_PRESENTVSYNC));
    if (!m_renderer)
      m_renderer.reset(SDL_CreateRenderer(m_window.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!m_renderer) why = SDL_GetError();
  }

  int width() const override { return m_size.x; }
  int height() const override { return m_size.y; }
  const std::string& driver() const override { return m_driver; }

  uint64_t Run(Engine& engine, std::ostream& out,
               const std::function<void()>& firstFrame) override {
    const SoundDevice sound(engine.Service<AudioService>());
    WindowLoop loop(engine, m_window.get(), m_renderer.get(), out);
    loop.Run(firstFrame);
    return loop.framesPresented();
  }

 private:
  // Declared first: the window and the renderer go before the video subsystem.
  std::unique_ptr<SdlVideo> m_video;
  std::string m_driver;
  SDL_Point m_size{0, 0};
  WindowHandle m_window;
  RendererHandle m_renderer;
};

}  // namespace

}  // namespace tarnel::app

extern "C" __attribute__((visibility("default"))) tarnel::app::Window* tarnel_open_window(
    int width, int height, std::string* why) {
  auto window = std::make_unique<tarnel::app::SdlWindow>(width, height, *why);
  return why->empty() ? window.release() : nullptr;
}
static_assert(std::is_same_v<decltype(tarnel_open_window), tarnel::app::OpenWindowFunction>);

// The browser host: the play session on the page's frame loop (requestAnimationFrame), the
// framebuffer on the page's <canvas>, the pointer, touches and keys from the page into the
// engine. The page (web/shell.html) mounts the data folder (IndexedDB) before this runs and
// passes its query as arguments: size=WxH, seed=N, lang=CODE, server=URL, script=NAME.
//
// With a script the page plays it as `tarnel play --headless --script` does, on the virtual
// clock, the same frames for the same seed and size, and keeps its captures in /captures.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include <tarnel/base/BuildSettings.h>
#include <tarnel/base/Log.h>
#include <tarnel/base/Utf.h>
#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/core/HeadlessHost.h>
#include <tarnel/engine/render/Framebuffer.h>
#include <tarnel/engine/services/Application.h>
#include <tarnel/engine/services/SettingsStore.h>
#include <tarnel/engine/ui/RenderService.h>
#include <tarnel/engine/ui/UiService.h>
#include <tarnel/game/Common/CapScreen.h>
#include <tarnel/game/Common/Screenshots.h>
#include <tarnel/platform/input/InputService.h>
#include "app/play/PlayScript.h"
#include "app/play/PlaySession.h"
#include "app/play/ScriptRunner.h"
#include "web/host/WebInput.h"

namespace tarnel::web {

namespace {

constexpr const char* kModule = "Web";
constexpr double kMaxFrameSeconds = 0.25;

// The page's query, as the page handed it over.
struct PageOptions {
  app::PlayOptions play;
  std::string script;  // a script under assets/scripts (its name without .play), or empty
};

PageOptions ReadOptions(int argc, char** argv) {
  PageOptions page;
  page.play.dataFolder = "/data";
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i], value = argv[i + 1];
    if (name == "size") {
      int w = 0, h = 0;
      if (std::sscanf(value.c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0 && w <= 4096 &&
          h <= 4096) {
        page.play.width = w;
        page.play.height = h;
      }
    } else if (name == "seed") {
      page.play.seed = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
    } else if (name == "lang") {
      page.play.language = value;
    } else if (name == "server") {
      page.play.serverUrl = value;
    } else if (name == "script") {
      // A name, never a path: the page only plays the scripts it carries.
      if (value.find_first_of("/\\.") == std::string::npos) page.script = value;
    }
  }
  return page;
}

// Copies the data folder to IndexedDB; the page reports a failure in the console.
void SyncDataFolder() {
  EM_ASM({
    if (Module.syncData) Module.syncData();
  });
}

// The interactive page: the engine on the real clock, one frame per animation frame.
class PageLoop {
 public:
  PageLoop(app::PlayOptions options, bool followWindow)
      : m_session(options), m_engine(m_session.engineOptions()), m_followWindow(followWindow) {
    m_session.Begin(m_engine);
    // The player tapped VIEW: the store page opens in a new tab.
    m_engine.Service<Application>().SetDesktopOpening(true);
    m_input = std::make_unique<WebInput>(m_engine, [this] { Capture(); });
  }

  void Frame() {
    const double now = emscripten_get_now();
    const double elapsed = m_last > 0 ? (now - m_last) / 1000.0 : 1.0 / 60.0;
    m_last = now;
    if (m_followWindow) FollowCanvasSize();
    m_engine.Step(std::min(elapsed, kMaxFrameSeconds));
    m_input->AfterFrame();
    Present(m_engine);
    if (const uint64_t commits = m_engine.Service<SettingsStore>().commits();
        commits != m_commits || !m_synced) {
      m_commits = commits;
      m_synced = true;
      SyncDataFolder();
    }
    if (m_frames++ == 0)
      EM_ASM({
        if (Module.onFirstFrame) Module.onFirstFrame();
      });
    if (m_engine.Service<Application>().quitRequested()) {
      emscripten_cancel_main_loop();
      EM_ASM({
        if (Module.onQuit) Module.onQuit();
      });
    }
  }

  static void Present(Engine& engine) {
    const Framebuffer& frame = engine.Service<RenderService>().framebuffer();
    if (frame.width() <= 0 || frame.height() <= 0) return;
    EM_ASM({ Module.presentFrame($0, $1, $2, $3); }, frame.data(), frame.width(), frame.height(),
           frame.stride());
  }

 private:
  // The canvas's size in device pixels, as the page laid it out: the window host's screen
  // follows its window's pixels the same way.
  void FollowCanvasSize() {
    const int width = EM_ASM_INT({ return Module.canvasPixelWidth(); });
    const int height = EM_ASM_INT({ return Module.canvasPixelHeight(); });
    if (width > 0 && height > 0 &&
        (width != m_engine.screenWidth() || height != m_engine.screenHeight()))
      m_engine.SetScreenSize(width, height);
  }

  // F12 or the page's capture button: the scene's screen capture, else the host's own; the
  // page downloads the PNG.
  void Capture() {
    auto offer = [](const std::filesystem::path& file) {
      EM_ASM({ Module.offerDownload(UTF8ToString($0)); }, file.string().c_str());
      game::AnnounceScreenshot();
    };
    if (auto* capture = m_engine.FindComponent<game::CapScreen>()) {
      capture->onSaved = offer;
      m_input->PressCaptureKey();
      return;
    }
    if (const std::optional<std::filesystem::path> file = game::SaveScreenshot(m_engine))
      offer(*file);
  }

  app::PlaySession m_session;
  Engine m_engine;
  bool m_followWindow;
  std::unique_ptr<WebInput> m_input;
  double m_last = 0;
  uint64_t m_frames = 0;
  uint64_t m_commits = 0;
  bool m_synced = false;
};

// Plays a script as the headless host does and tells the page how it went.
int RunScript(const PageOptions& page) {
  const std::string path = "/tarnel/assets/scripts/" + page.script + ".play";
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    EM_ASM({ Module.scriptDone(1, UTF8ToString($0)); }, ("no script " + path).c_str());
    return 1;
  }
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const app::Script script = app::ParseScript(text);
  std::ostringstream report;
  for (const app::ScriptError& error : script.errors)
    report << path << ":" << error.line << ": " << error.message << "\n";
  int status = script.errors.empty() ? 0 : 1;
  if (status == 0) {
    app::PlayOptions options = page.play;
    options.headless = true;
    app::PlaySession session(options);
    HeadlessHost host(session.engineOptions(), 1.0 / options.fps);
    session.Begin(host.engine());
    app::ScriptRunner runner(host, {.captureFolder = "/captures"});
    const double started = emscripten_get_now();
    if (std::optional<app::ScriptFailure> failure = runner.Run(script)) {
      report << path << ":" << failure->line << ": " << failure->source << ": " << failure->message
             << "\n";
      status = 1;
    }
    const double ms = emscripten_get_now() - started;
    report << "played " << runner.frames() << " frames in " << ms << " ms\n";
    PageLoop::Present(host.engine());
  }
  EM_ASM({ Module.scriptDone($0, UTF8ToString($1)); }, status, report.str().c_str());
  return status;
}

void PageFrame(void* loop) {
  static_cast<PageLoop*>(loop)->Frame();
}

}  // namespace

}  // namespace tarnel::web

int main(int argc, char** argv) {
  using namespace tarnel;
  try {
    BuildSettings::LoadAtStartUp();
  } catch (const std::exception& error) {
    Log::Error("Web", "build settings: {}", error.what());
    return 3;
  }
  web::PageOptions page = web::ReadOptions(argc, argv);
  if (!page.script.empty()) return web::RunScript(page);
  const bool followWindow = !EM_ASM_INT({ return Module.fixedSize ? 1 : 0; });
  // The loop lives as long as the page: the main loop holds it after main returns.
  emscripten_set_main_loop_arg(&web::PageFrame, new web::PageLoop(page.play, followWindow), 0, 0);
  return 0;
}

/*
 * Plays the game without a window, stepping a host whose clock advances by a fixed amount per
 * frame. A script, when given, is parsed in full before the session is made, so a script with
 * errors starts nothing. Frames then come either from the script or from a plain loop, both
 * through the same ScriptRunner, which supplies the frame count, the quit state and the captures
 * for the closing report.
 */
#include "app/play/HeadlessPlay.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

#include <tarnel/engine/core/HeadlessHost.h>
#include "app/play/HotReload.h"
#include "app/play/PlayScript.h"
#include "app/play/RealTimePace.h"
#include "app/play/ScriptRunner.h"

namespace tarnel::app {

int RunHeadless(const PlayOptions& options, std::ostream& out, std::ostream& err) {
  Script script;
  if (!options.scriptFile.empty()) {
    std::ifstream in(options.scriptFile, std::ios::binary);
    if (!in) {
      err << "tarnel play: cannot read the script " << options.scriptFile << "\n";
      return 1;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    script = ParseScript(text);
    for (const ScriptError& error : script.errors)
      err << options.scriptFile << ":" << error.line << ": " << error.message << "\n";
    if (!script.errors.empty()) return 1;
  }

  PlaySession session(options);
  const std::filesystem::path captures = options.captureFolder.empty()
                                             ? session.dataFolder() / "captures"
                                             : std::filesystem::path(options.captureFolder);
  int status = 0;
  {
    // The step is the inverse of the frame rate, 0.02 s at 50 frames per second. The inner block
    // destroys the runner, the pace and the host, in that order, before the session.
    HeadlessHost host(session.engineOptions(), 1.0 / options.fps);
    session.Begin(host.engine());
    std::optional<RealTimePace> pace;
    if (options.watch) {
      HotReload::Start(host.engine(), out, err);
      pace.emplace(host.engine(), options.fps);
    }
    ScriptRunner runner(host, {.captureFolder = captures, .maxFrames = options.frames});
    if (!options.scriptFile.empty()) {
      if (std::optional<ScriptFailure> failure = runner.Run(script)) {
        err << options.scriptFile << ":" << failure->line << ": " << failure->source << ": "
            << failure->message << "\n";
        // No early return here, so the frames played and any screenshots are still reported after
        // a failed script.
        status = 1;
      }
    } else {
      // An explicit count wins, watching without one is practically endless, and otherwise 10
      // seconds are played: 600 frames at 60 per second.
      const int64_t frames =
          options.frames > 0 ? options.frames
          : options.watch    ? std::numeric_limits<int64_t>::max()
                          : static_cast<int64_t>(std::ceil(kDefaultHeadlessSeconds * options.fps));
      for (int64_t i = 0; i < frames && runner.Frame(); ++i) {
      }
    }
    out << "played " << runner.frames() << " frames (" << runner.frames() / options.fps
        << " s on the virtual clock)" << (runner.quit() ? ", the game quit" : "") << "\n";
    if (!runner.captures().empty())
      out << runner.captures().size() << " screenshots in " << captures.string() << "\n";
  }
  return status;
}

}  // namespace tarnel::app

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <tarnel/engine/services/Device.h>

namespace tarnel {

class Engine;

// The application as the game asks things of it: open a URL, quit, load a level, which player
// this is. An engine service: `engine.Service<Application>()`.
//
// OpenURL records every URL it is given (tests and the window's status line read the list)
// and logs it. It hands the URL to the desktop (xdg-open, started directly with the URL as its
// one argument, never through a shell) only when desktop opening is allowed: by
// SetDesktopOpening, else by the environment variable TARNEL_OPEN_URLS (1 allows, 0 forbids),
// else by the stored setting "engine.openUrls" (integer, 1 allows; default 0). Even then only
// URLs of the schemes http, https, market and amzn that contain no blank or control character
// are handed over; others stay recorded and logged. Opening never blocks the frame for longer
// than it takes to start xdg-open, and a failure to start it (none installed) is logged and
// returned, never raised.
class Application {
 public:
  // What became of a URL given to OpenURL, for a caller that tells the player.
  enum class UrlOpening {
    Recorded,         // only recorded and logged: desktop opening is off, or the URL is refused
    HandedToDesktop,  // xdg-open was started with it
    DesktopFailed,    // xdg-open could not be started (logged)
  };

  explicit Application(Engine& engine);

  // `url` in UTF-8.
  UrlOpening OpenURL(std::string_view url);
  UrlOpening OpenURL(std::u16string_view url);
  // Every URL given to OpenURL so far, oldest first, as given.
  const std::vector<std::string>& openedUrls() const { return m_openedUrls; }
  // Overrides the environment and the stored setting for this engine (none: back to them).
  void SetDesktopOpening(std::optional<bool> allowed) { m_desktopOverride = allowed; }
  bool desktopOpeningAllowed() const;
  // Whether a URL may be handed to the desktop at all (scheme and characters, see above).
  static bool IsSafeForDesktop(std::string_view url);

  // Asks the host to end the application after the current frame; the host reads the flag.
  void Quit();
  bool quitRequested() const { return m_quitRequested; }

  // Loads a scene by build index or name. The load completes at the start of the next frame,
  // so the routine or handler that asked finishes its step first. Unknown scenes are logged
  // and return false.
  bool LoadLevel(int buildIndex);
  bool LoadLevel(std::string_view name);

  static Platform platform() { return Device::PlatformKind(); }

 private:
  // Starts xdg-open detached (double fork, so no child is left to reap); false when it could
  // not be started, a failed exec included.
  static bool HandToDesktop(const std::string& url);

  Engine& m_engine;
  std::vector<std::string> m_openedUrls;
  std::optional<bool> m_desktopOverride;
  bool m_quitRequested = false;
};

}  // namespace tarnel

#include <tarnel/engine/services/Application.h>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif
#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <tarnel/base/FileDescriptor.h>
#include <tarnel/base/Log.h>
#include <tarnel/base/Utf.h>
#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/services/SettingsStore.h>

namespace tarnel {

namespace {

constexpr const char* kModule = "Application";
constexpr const char* kSettingKey = "engine.openUrls";
constexpr const char* kEnvironmentKey = "TARNEL_OPEN_URLS";

// Only the schemes the game produces. Anything else (file:, a path, an option-like text)
// could make the desktop run or open something local.
constexpr std::array<std::string_view, 4> kDesktopSchemes{"http", "https", "market", "amzn"};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

Application::Application(Engine& engine) : m_engine(engine) {}

Application::UrlOpening Application::OpenURL(std::u16string_view url) {
  return OpenURL(ToUtf8(url));
}

Application::UrlOpening Application::OpenURL(std::string_view url) {
  m_openedUrls.emplace_back(url);
  Log::Info(kModule, "open URL {}", url);
  if (!desktopOpeningAllowed()) return UrlOpening::Recorded;
  if (!IsSafeForDesktop(url)) {
    Log::Warning(kModule,
                 "not handing {} to the desktop: only plain http, https, market and "
                 "amzn links are opened",
                 url);
    return UrlOpening::Recorded;
  }
  if (!HandToDesktop(std::string(url))) {
    Log::Error(kModule, "could not start xdg-open for {}", url);
    return UrlOpening::DesktopFailed;
  }
  return UrlOpening::HandedToDesktop;
}

bool Application::desktopOpeningAllowed() const {
  if (m_desktopOverride) return *m_desktopOverride;
  if (const char* env = std::getenv(kEnvironmentKey); env && *env)
    return std::string_view(env) == "1";
  return m_engine.Service<SettingsStore>().GetInt(kSettingKey, 0) == 1;
}

bool Application::IsSafeForDesktop(std::string_view url) {
  const size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  const std::string_view scheme = url.substr(0, colon);
  bool known = false;
  for (std::string_view s : kDesktopSchemes) known = known || EqualsIgnoreCase(scheme, s);
  if (!known) return false;
  for (char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F) return false;
  }
  return true;
}

#ifdef __EMSCRIPTEN__
// In the browser the desktop is the browser: a new tab, which a pop-up blocker may refuse.
// With "noopener" window.open answers null even when the tab opened, so there is nothing to
// check.
bool Application::HandToDesktop(const std::string& url) {
  EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
  return true;
}
#else
bool Application::HandToDesktop(const std::string& url) {
  // Everything the child needs is built before fork: after it only exec, write and _exit run.
  std::string program = "xdg-open";
  std::array<char*, 3> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
  // The grandchild reports a failed exec through this pipe; a successful exec closes it, so
  // the parent reads either an error number or the end of the pipe.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    Log::Error(kModule, "pipe failed: {}", std::strerror(errno));
    return false;
  }
  const FileDescriptor reading(report[0]);
  FileDescriptor writing(report[1]);

  const pid_t child = fork();
  if (child < 0) {
    Log::Error(kModule, "fork failed: {}", std::strerror(errno));
    return false;
  }
  if (child == 0) {
    // The intermediate child leaves at once; the grandchild is adopted by init, so the game
    // never has to reap the opener however long it runs.
    setsid();
    const pid_t grandchild = fork();
    if (grandchild != 0) _exit(grandchild < 0 ? 1 : 0);
    execvp(argv[0], argv.data());
    const int error = errno;
    [[maybe_unused]] const ssize_t ignored = write(report[1], &error, sizeof error);
    _exit(127);
  }
  writing.Close();
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  int execError = 0;
  ssize_t got;
  while ((got = read(reading.get(), &execError, sizeof execError)) < 0 && errno == EINTR) {
  }
  if (got > 0) {
    Log::Error(kModule, "xdg-open: {}", std::strerror(execError));
    return false;
  }
  return true;
}
#endif

void Application::Quit() {
  if (!m_quitRequested) Log::Info(kModule, "quit requested");
  m_quitRequested = true;
}

bool Application::LoadLevel(int buildIndex) {
  return m_engine.LoadSceneAsync(buildIndex);
}

bool Application::LoadLevel(std::string_view name) {
  return m_engine.LoadSceneAsync(name);
}

}  // namespace tarnel

#include <tarnel/base/Log.h>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>

namespace tarnel {

struct LogCapture::State {
  mutable std::mutex mutex;
  std::vector<std::string> lines;
};

namespace {

// Colours only on a terminal (spdlog's automatic mode looks), and never when the user set
// NO_COLOR to anything (https://no-color.org).
spdlog::color_mode ConsoleColours() {
  const char* noColour = std::getenv("NO_COLOR");
  return noColour && *noColour ? spdlog::color_mode::never : spdlog::color_mode::automatic;
}

// The logger and the set of live captures are process-wide by nature: any thread may log.
struct LogRegistry {
  std::mutex mutex;
  std::vector<LogCapture*> captures;
  std::shared_ptr<spdlog::logger> console;
  std::atomic<size_t> errors{0};

  LogRegistry() {
    console = spdlog::stderr_color_mt("tarnel", ConsoleColours());
    console->set_pattern("%H:%M:%S.%e %^%l%$ %v");
    console->set_level(spdlog::level::info);
  }
};

LogRegistry& Registry() {
  static LogRegistry registry;
  return registry;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return spdlog::level::info;
    case LogLevel::Warning:
      return spdlog::level::warn;
    case LogLevel::Error:
      return spdlog::level::err;
  }
  return spdlog::level::info;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view module, std::string_view message) {
  std::string line;
  line.reserve(module.size() + message.size() + 3);
  line += '[';
  line += module;
  line += "] ";
  line += message;
  LogRegistry& registry = Registry();
  if (level == LogLevel::Error) registry.errors.fetch_add(1, std::memory_order_relaxed);
  registry.console->log(ToSpd(level), line);
  std::lock_guard lock(registry.mutex);
  for (LogCapture* capture : registry.captures) capture->Append(line);
}

size_t Log::ErrorCount() {
  return Registry().errors.load(std::memory_order_relaxed);
}

void Log::SetConsoleLevel(LogLevel minimum) {
  Registry().console->set_level(ToSpd(minimum));
}

LogCapture::LogCapture() : m_state(new State) {
  LogRegistry& registry = Registry();
  std::lock_guard lock(registry.mutex);
  registry.captures.push_back(this);
}

LogCapture::~LogCapture() {
  {
    LogRegistry& registry = Registry();
    std::lock_guard lock(registry.mutex);
    std::erase(registry.captures, this);
  }
  delete m_state;
}

void LogCapture::Append(std::string line) {
  std::lock_guard lock(m_state->mutex);
  m_state->lines.push_back(std::move(line));
}

std::vector<std::string> LogCapture::Lines() const {
  std::lock_guard lock(m_state->mutex);
  return m_state->lines;
}

bool LogCapture::Contains(std::string_view fragment) const {
  return Count(fragment) > 0;
}

size_t LogCapture::Count(std::string_view fragment) const {
  std::lock_guard lock(m_state->mutex);
  return static_cast<size_t>(std::count_if(
      m_state->lines.begin(), m_state->lines.end(),
      [&](const std::string& line) { return line.find(fragment) != std::string::npos; }));
}

void LogCapture::Clear() {
  std::lock_guard lock(m_state->mutex);
  m_state->lines.clear();
}

}  // namespace tarnel

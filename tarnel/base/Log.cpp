/*
 * Turns each log call into one escaped line and hands it to the console logger and to the captures
 * registered at that moment. Write is the single entry: it escapes, counts errors, prints, then
 * appends to the captures while holding the registry lock. A capture adds itself to the registry
 * when constructed and takes itself out when destroyed. Where two locks are needed, the registry's
 * is taken before the capture's own.
 */
#include <tarnel/base/Log.h>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace tarnel {

// Each capture has its own lock, so reading one does not hold up threads that are writing to
// others.
struct LogCapture::State {
  mutable std::mutex mutex;
  std::vector<std::string> lines;
};

namespace {

// Colours only on a terminal (spdlog's automatic mode looks), and never when the user set
// NO_COLOR to anything (https://no-color.org).
spdlog::color_mode ConsoleColours() {
  const char* noColour = std::getenv("NO_COLOR");
  // An empty NO_COLOR counts as not set.
  return noColour && *noColour ? spdlog::color_mode::never : spdlog::color_mode::automatic;
}

// The logger and the set of live captures are process-wide by nature: any thread may log.
struct LogRegistry {
  std::mutex mutex;
  std::vector<LogCapture*> captures;
  std::shared_ptr<spdlog::logger> console;
  // Atomic because Write counts before it takes the mutex and ErrorCount reads without it.
  std::atomic<size_t> errors{0};

  LogRegistry() {
    // spdlog refuses a second logger of the same name, so this constructor can succeed once per
    // process; Registry() sees to that.
    console = spdlog::stderr_color_mt("tarnel", ConsoleColours());
    console->set_pattern("%H:%M:%S.%e %^%l%$ %v");
    console->set_level(spdlog::level::info);
  }
};

LogRegistry& Registry() {
  // Built on first use, so code that logs during static initialisation finds it ready.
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

// The length of the UTF-8 sequence at `text[0]` when it is a well-formed, shortest-form
// sequence of a scalar value, else 0.
size_t SequenceLength(std::string_view text, uint32_t& codePoint) {
  // `char` may be signed; without the cast, bytes from 0x80 up would compare as negative numbers.
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  // `text` must not be empty; the loop in EscapeForLog ensures it.
  unsigned char lead = byte(0);
  size_t length = 0;
  uint32_t value = 0;
  if (lead < 0x80) return codePoint = lead, 1;
  // C0 and C1 are left out because they could only begin overlong forms. For C3 A9 the lead gives
  // 0x03 and the next byte 0x29, so the value is 0x03 << 6 | 0x29 = 0xE9.
  if (lead >= 0xC2 && lead <= 0xDF)
    length = 2, value = lead & 0x1F;
  else if (lead >= 0xE0 && lead <= 0xEF)
    length = 3, value = lead & 0x0F;
  else if (lead >= 0xF0 && lead <= 0xF4)
    length = 4, value = lead & 0x07;
  else
    return 0;
  if (text.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    value = (value << 6) | (byte(i) & 0x3F);
  }
  // Overlong forms are refused: E0 80 AF decodes to 0x2F, which is below 0x800 and has a one-byte
  // form.
  if ((length == 3 && value < 0x800) || (length == 4 && (value < 0x10000 || value > 0x10FFFF)))
    return 0;
  if (value >= 0xD800 && value <= 0xDFFF) return 0;
  codePoint = value;
  return length;
}

bool IsControl(uint32_t c) {
  return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

bool PlainAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    auto byte = static_cast<unsigned char>(c);
    // The backslash is excluded because it has to be doubled on the slow path.
    return byte >= 0x20 && byte < 0x7F && c != '\\';
  });
}

}  // namespace

std::string EscapeForLog(std::string_view bytes) {
  if (PlainAscii(bytes)) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size() + 16);
  size_t i = 0;
  while (i < bytes.size()) {
    uint32_t codePoint = 0;
    size_t length = SequenceLength(bytes.substr(i), codePoint);
    if (length == 0 || IsControl(codePoint)) {
      // The whole sequence of a control character, or the one byte that does not decode.
      size_t count = length == 0 ? 1 : length;
      // Every byte of the sequence gets its own escape: U+0085, stored as C2 85, becomes \xC2\x85.
      for (size_t k = 0; k < count; ++k)
        out += fmt::format("\\x{:02X}", static_cast<unsigned char>(bytes[i + k]));
      i += count;
    } else if (codePoint == '\\') {
      out += "\\\\";
      ++i;
    } else {
      out.append(bytes.substr(i, length));
      i += length;
    }
  }
  return out;
}

void Log::Write(LogLevel level, std::string_view module, std::string_view message) {
  std::string line;
  line.reserve(module.size() + message.size() + 3);
  line += '[';
  line += EscapeForLog(module);
  line += "] ";
  line += EscapeForLog(message);
  LogRegistry& registry = Registry();
  // Counted before printing, so an error counts whatever the console level is.
  if (level == LogLevel::Error) registry.errors.fetch_add(1, std::memory_order_relaxed);
  // Passed as a finished text, not as a format, so braces in a message print as they stand.
  registry.console->log(ToSpd(level), line);
  // Held during the whole loop: a capture being destroyed on another thread waits here until
  // nobody can append to it.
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
    // Must come before the state is deleted, or Write could append to freed memory.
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
  // Counts lines, not occurrences: a line holding the fragment twice adds one, and an empty
  // fragment matches every line.
  return static_cast<size_t>(std::count_if(
      m_state->lines.begin(), m_state->lines.end(),
      [&](const std::string& line) { return line.find(fragment) != std::string::npos; }));
}

void LogCapture::Clear() {
  std::lock_guard lock(m_state->mutex);
  m_state->lines.clear();
}

}  // namespace tarnel

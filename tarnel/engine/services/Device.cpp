/*
 * Produces a random per-installation identifier and names the platform the build targets. A
 * request for the identifier is answered from memory first, then from the file, and only then by
 * drawing random bytes, which are written to the file before they are reported. The cached text is
 * changed without a lock, so calls on one Device must not overlap.
 */
#include <tarnel/engine/services/Device.h>

#include <sys/random.h>
#ifdef __EMSCRIPTEN__
#include <unistd.h>
#endif

#include <array>
#include <cstdint>
#include <fstream>
#include <random>
#include <utility>

#include <tarnel/base/AtomicFile.h>
#include <tarnel/base/Log.h>
#include <tarnel/base/Utf.h>
#include <tarnel/engine/core/Engine.h>

namespace tarnel {

namespace {

namespace fs = std::filesystem;

constexpr size_t kIdBytes = 16;

bool IsIdentifier(std::string_view text) {
  if (text.size() != 2 * kIdBytes) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::string RandomIdentifier() {
  std::array<uint8_t, kIdBytes> bytes{};
  size_t filled = 0;
#ifdef __EMSCRIPTEN__
  // The browser's crypto.getRandomValues.
  if (getentropy(bytes.data(), bytes.size()) == 0) filled = bytes.size();
#else
  // getrandom may deliver fewer bytes than asked, so the loop continues after those already
  // filled; an error ends it and leaves the count short.
  while (filled < bytes.size()) {
    ssize_t n = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (n <= 0) break;
    filled += static_cast<size_t>(n);
  }
#endif
  if (filled < bytes.size()) {
    // getrandom is missing on very old kernels; random_device reads the same pool there.
    std::random_device device;
    // Replaces all 16 bytes, including any getrandom had filled, keeping the low eight bits of
    // each draw.
    for (auto& b : bytes) b = static_cast<uint8_t>(device());
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (uint8_t b : bytes) {
    // High half first: 0xA7 gives "a7", and 0x05 keeps its zero as "05", so the length is always
    // 32.
    text += kHex[b >> 4];
    text += kHex[b & 0x0F];
  }
  return text;
}

}  // namespace

Device::Device(Engine& engine) : Device(engine.dataFolder() / "device-id") {}

Device::Device(fs::path idFile) : m_idFile(std::move(idFile)) {}

std::optional<std::u16string> Device::ReadStoredIdentifier() const {
  std::error_code ec;
  if (!fs::is_regular_file(m_idFile, ec)) return std::nullopt;
  std::ifstream in(m_idFile, std::ios::binary);
  std::string text;
  // getline drops the newline written after the digits; a carriage return would stay, making 33
  // characters, and be refused.
  if (!in || !std::getline(in, text) || !IsIdentifier(text)) return std::nullopt;
  return ToUtf16(text);
}

const std::u16string& Device::DeviceUniqueIdentifier() {
  if (m_identifier) return *m_identifier;
  if (auto stored = ReadStoredIdentifier()) {
    m_identifier = std::move(stored);
    return *m_identifier;
  }
  std::error_code ec;
  if (fs::exists(m_idFile, ec))
    Log::Warning("Device", "device id file {} is unreadable or garbled; making a new identifier",
                 m_idFile.string());
  std::string made = RandomIdentifier();
  // Private to the user; a reader, even after a power loss, sees no identifier or all of it.
  if (const auto stored = WriteFileAtomically(m_idFile, made + "\n", {.mode = 0600})) {
    m_identifier = ToUtf16(made);
  } else {
    Log::Error("Device", "cannot store the device identifier ({}); the device reports none",
               stored.error().message);
    // An empty text still counts as set, so later calls return it without trying to store again.
    m_identifier = std::u16string();
  }
  return *m_identifier;
}

Platform Device::PlatformKind() {
#if defined(__ANDROID__)
  return Platform::Android;
#elif defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE
  return Platform::Ios;
#elif defined(__APPLE__)
  return Platform::MacOs;
#elif defined(_WIN32)
  return Platform::Windows;
#else
  // The browser build also ends here, as no branch tests for it.
  return Platform::Linux;
#endif
}

}  // namespace tarnel

#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tarnel {

class Engine;

// The kinds of player the game tells apart (store links, data folders, screen shapes).
enum class Platform { Android, Ios, WindowsPhone, Windows, Linux, MacOs };

// The device as the game sees it: its identifier and the kind of player it runs.
//
// The identifier is 128 random bits in 32 lower-case hexadecimal digits, made on first use and
// stored in <dataFolder>/device-id (written beside and renamed over, so it is never half
// written). It is never derived from a machine id, so it identifies this installation only.
// A file that cannot be read or does not hold an identifier is replaced, with a log line. When
// no identifier can be stored, the device reports none (an empty text) rather than a new one
// every run: the game then uses its own fallback.
class Device {
 public:
  explicit Device(Engine& engine);
  // A device whose identifier lives in `idFile` (tools and tests).
  explicit Device(std::filesystem::path idFile);

  // Made or read once per Device; the same text on every later call.
  const std::u16string& DeviceUniqueIdentifier();
  // The identifier stored in the file now, or none when the file is missing or garbled.
  std::optional<std::u16string> ReadStoredIdentifier() const;

  // The player this build is: the desktop build reports Linux.
  static Platform PlatformKind();

  const std::filesystem::path& idFile() const { return m_idFile; }

 private:
  std::filesystem::path m_idFile;
  std::optional<std::u16string> m_identifier;
};

}  // namespace tarnel

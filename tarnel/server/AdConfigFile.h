#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include <tarnel/base/Result.h>

namespace tarnel::server {

// The members of the ad configuration the game reads, with the values the server starts with.
struct AdConfigMsg {
  int32_t showAdBar = 100;
  int32_t showInterstitial = 50;
  int32_t noAdCount = 0;
  int32_t opAdMode = 0;
  int32_t showVideo = 30;
  std::string devId;
  std::string reserved;
};

// The operator-edited file (DIR/adconfig.json) holding one AdConfigMsg as a JSON object with the
// seven members by their names. It is read on every request, so an edit applies at once.
class AdConfigFile {
 public:
  explicit AdConfigFile(std::filesystem::path file) : m_file(std::move(file)) {}

  // Writes the defaults when there is no file yet; an existing file is never touched. Fails,
  // saying why, when the file cannot be written.
  Result<void> WriteDefaultIfMissing() const;

  // Every member must be present with its type (integers in 32 bits, texts); other members are
  // ignored, so the operator may keep notes. Only a regular file of at most `maxBytes` is read.
  // A missing or unreadable file, one that is not JSON or has a member of the wrong type fails
  // with the file and the problem named.
  Result<AdConfigMsg> Read(size_t maxBytes = kDefaultMaxBytes) const;

  static constexpr size_t kDefaultMaxBytes = 64 * 1024;

  const std::filesystem::path& Path() const { return m_file; }

  // {"code":0,"data":{...}} with the seven members.
  static std::string AnswerJson(const AdConfigMsg& msg);
  static std::string ToJson(const AdConfigMsg& msg);

 private:
  std::filesystem::path m_file;
};

}  // namespace tarnel::server

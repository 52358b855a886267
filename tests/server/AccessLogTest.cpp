/*
 * Checks how the access log shortens and escapes paths, and that its file can be rotated under a
 * running server. The log keeps writing to the file it has open, wherever that was renamed to,
 * until Reopen starts a new one at the configured path.
 */
#include <tarnel/server/AccessLog.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/TempDir.h"

namespace tarnel::server {
namespace {

// A file that cannot be opened reads as an empty string, so the searches on the result then fail.
std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(AccessLog, LongPathsAreCutShortBeforeEscaping) {
  EXPECT_EQ(LogExcerpt(std::string(300, 'a'), 200), std::string(200, 'a') + "...");
  EXPECT_EQ(LogExcerpt("/short", 200), "/short");
}

TEST(AccessLog, AppendsToItsFileAndReopensItAfterRotation) {
  test::TempDir dir;
  std::filesystem::path file = dir.Path() / "access.log";
  auto opened = AccessLog::Open(AccessLogTarget::File, file);
  ASSERT_TRUE(opened) << opened.error().message;
  std::unique_ptr<AccessLog> log = std::move(*opened);
  log->Write("GET", "/a\n", 200, 0.4);
  std::filesystem::rename(file, dir.Path() / "access.log.1");
  // Written after the rename but before Reopen, so this line must end up in access.log.1.
  log->Write("GET", "/still-old", 404, 1);
  Result<void> reopened = log->Reopen();
  ASSERT_TRUE(reopened) << reopened.error().message;
  log->Write("HEAD", "/new", 200, 1);

  std::string old = ReadAll(dir.Path() / "access.log.1");
  EXPECT_NE(old.find("Z [Server] GET /a\\x0A 200 0.4ms\n"), std::string::npos) << old;
  EXPECT_NE(old.find("[Server] GET /still-old 404 1.0ms\n"), std::string::npos) << old;
  EXPECT_EQ(ReadAll(file).find("[Server] HEAD /new 200 1.0ms\n") != std::string::npos, true);

  // The folder "no" does not exist, so opening fails, and the error has to name the path.
  auto refused = AccessLog::Open(AccessLogTarget::File, dir.Path() / "no" / "such");
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().message.find("no/such"), std::string::npos);
}

}  // namespace
}  // namespace tarnel::server

#include <tarnel/base/Log.h>

#include <gtest/gtest.h>

#include <utf8.h>

#include <string>

namespace tarnel {
namespace {

TEST(EscapeForLog, KeepsTextAndEscapesEverythingElse) {
  const std::pair<std::string, std::string> cases[] = {
      {"/moregame/games.json", "/moregame/games.json"},
      {"/Zoë/星", "/Zoë/星"},
      {"/a\nb\r\t", "/a\\x0Ab\\x0D\\x09"},
      {"/back\\slash", "/back\\\\slash"},
      {"/bad\xFF\xC3", "/bad\\xFF\\xC3"},
      {"/c1\xC2\x85", "/c1\\xC2\\x85"},
      {"/ls\xE2\x80\xA8", "/ls\\xE2\\x80\\xA8"},
      {"/over\xC0\xAF", "/over\\xC0\\xAF"},
      {"/surrogate\xED\xA0\x80", "/surrogate\\xED\\xA0\\x80"},
      {std::string("nul\0del\x7F", 8), "nul\\x00del\\x7F"},
      {"\x1B[31mred", "\\x1B[31mred"},
  };
  for (const auto& [in, out] : cases) {
    std::string escaped = EscapeForLog(in);
    EXPECT_EQ(escaped, out) << in;
    EXPECT_TRUE(utf8::is_valid(escaped.begin(), escaped.end())) << in;
  }
}

// Whoever writes the line (a peer's bytes in a warning, a database's multi-line error text, a
// module name), what reaches the log is one line that says where it came from.
TEST(Log, EveryLineIsEscapedWhateverItsSource) {
  LogCapture capture;
  Log::Warning("Server", "refused {}", "/x\n[Server] GET / 200 0.1ms");
  Log::Error("Scores", "{}", "ERROR:  relation \"scores\" does not exist\nLINE 1: SELECT");
  Log::Info("Mod\nule", "a\\b");
  Log::Info("Server", "plain text stays as it is");
  EXPECT_EQ(capture.Lines(),
            (std::vector<std::string>{
                "[Server] refused /x\\x0A[Server] GET / 200 0.1ms",
                "[Scores] ERROR:  relation \"scores\" does not exist\\x0ALINE 1: SELECT",
                "[Mod\\x0Aule] a\\\\b",
                "[Server] plain text stays as it is",
            }));
}

}  // namespace
}  // namespace tarnel

// The table tool refuses a table that would inflate past its limit, and says which limit.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <vector>

#include <tarnel/game/Loc/Export/txt/TXTFile.h>
#include "tests/app/RunTarnel.h"

namespace tarnel::test {
namespace {

struct XtxtCommandTest : TarnelHomeTest {};

TEST_F(XtxtCommandTest, ATableThatInflatesToHundredsOfMegabytesIsRefusedQuickly) {
  // 256 MiB of text in a table file of about 260 KB.
  const std::vector<uint8_t> text(256u << 20, '\n');
  const std::vector<uint8_t> bomb = g::txt::TXTFile::Pack(text, 0, 0);
  const auto file = m_home / "bomb.xtxt";
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bomb.data()), static_cast<std::streamsize>(bomb.size()));
  for (const char* action : {"check", "unpack"}) {
    SCOPED_TRACE(action);
    const auto start = std::chrono::steady_clock::now();
    const Outcome run = RunTarnel(m_home, {"xtxt", action, file.string()}, {.keepErrors = true});
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("refused: GCompressUtil: the data inflates to more than the limit of "
                           "8388608 bytes"),
              std::string::npos)
        << run.err;
    // Inflating all of it would take seconds; stopping at the limit takes milliseconds.
    EXPECT_LT(took, std::chrono::seconds(2));
  }
}

}  // namespace
}  // namespace tarnel::test

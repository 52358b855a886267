/*
 * Checks WriteFileAtomically against a real temporary folder, looking at the result it returns and
 * at what is on disk afterwards. Most tests prepare the target, call the function, then read the
 * target back and list the folder, so a wrong byte or a leftover temporary file fails the test.
 * The cases cover replaced content, permission bits, symbolic links, paths that must be refused
 * and a write cut short by a size limit in a forked child.
 */
#include <tarnel/base/AtomicFile.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace tarnel {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

std::string ReadAll(const fs::path& path) {
  // A file that cannot be opened reads as an empty string, the same as an empty file.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The names in `folder`, so that a test sees any temporary file left behind.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  // Directory iteration has no fixed order, and ElementsAre compares by position.
  std::sort(names.begin(), names.end());
  return names;
}

class AtomicFileTest : public ::testing::Test {
 protected:
  // `temp` must stay declared before `target`, whose initializer uses it.
  test::TempDir temp{"tarnel-atomic"};
  fs::path target = temp.Path() / "table.bin";
};

TEST_F(AtomicFileTest, MakesANewFileWithExactlyTheBytes) {
  // The explicit length keeps the bytes after the NUL; without it the string would end at "a".
  const std::string bytes("a\0b\xff\n", 5);
  ASSERT_TRUE(WriteFileAtomically(target, bytes));
  EXPECT_EQ(ReadAll(target), bytes);
  EXPECT_THAT(Names(temp.Path()), ElementsAre("table.bin"));
}

TEST_F(AtomicFileTest, ReplacesAnOldFileWhollyAndLeavesNothingBeside) {
  // The old content is far longer than the new, so bytes left from an overwrite in place would
  // show.
  WriteText(target, std::string(10000, 'x'));
  ASSERT_TRUE(WriteFileAtomically(target, std::string_view("short")));
  EXPECT_EQ(ReadAll(target), "short");
  ASSERT_TRUE(WriteFileAtomically(target, std::string_view()));
  // file_size throws for a missing file, so this tells an empty file from none, which ReadAll
  // cannot.
  EXPECT_EQ(fs::file_size(target), 0u);
  EXPECT_THAT(Names(temp.Path()), ElementsAre("table.bin"));
}

TEST_F(AtomicFileTest, APrivateFileIsNeverReadableByOthers) {
  ASSERT_TRUE(WriteFileAtomically(target, std::string_view("id"), {.mode = 0600}));
  struct stat info {};
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 077, 0u);
  // The temporary file is private while written; an ordinary file is readable once in place.
  ASSERT_TRUE(WriteFileAtomically(target, std::string_view("table"), {.mode = 0644}));
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  // Only the owner's read bit is required, since a umask may clear others: 0644 under 077 becomes
  // 0600, which passes too.
  EXPECT_EQ(info.st_mode & 0400, 0400u);
  EXPECT_EQ(info.st_mode & 0022, 0u);
}

TEST_F(AtomicFileTest, ALinkIsReplacedOrRefusedAndWhatItPointsToIsNeverWritten) {
  const fs::path pointee = temp.Path() / "elsewhere";
  WriteText(pointee, "keep");
  fs::create_symlink(pointee, target);

  // The refusal comes first because the default call below replaces the link.
  const auto refused = WriteFileAtomically(target, std::string_view("new"), {.refuseLink = true});
  ASSERT_FALSE(refused);
  EXPECT_THAT(refused.error().message, HasSubstr("is a symbolic link"));
  EXPECT_TRUE(fs::is_symlink(target));

  ASSERT_TRUE(WriteFileAtomically(target, std::string_view("new")));
  EXPECT_FALSE(fs::is_symlink(target));
  EXPECT_EQ(ReadAll(target), "new");
  EXPECT_EQ(ReadAll(pointee), "keep");
}

TEST_F(AtomicFileTest, WhatIsNotARegularFileIsRefusedAndLeftAlone) {
  const fs::path folder = temp.Path() / "folder";
  fs::create_directory(folder);
  const fs::path pipe = temp.Path() / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  struct Case {
    fs::path path;
    std::string error;
  };
  // The last path ends in a separator, so its filename is empty.
  for (const Case& c : {Case{folder, "is a folder"}, Case{pipe, "is not a regular file"},
                        Case{temp.Path() / "missing" / "file", "No such file or directory"},
                        Case{temp.Path() / "", "no file name"}}) {
    const auto written = WriteFileAtomically(c.path, std::string_view("x"));
    ASSERT_FALSE(written) << c.path;
    EXPECT_THAT(written.error().message, HasSubstr(c.error)) << c.path;
  }
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_TRUE(fs::is_fifo(pipe));
  EXPECT_THAT(Names(temp.Path()), ElementsAre("folder", "pipe"));
}

// A disk that fills half way through: the old file stays whole and no part of the new one is
// left. The file size limit stands in for the full disk, in a child so that the limit stays
// there.
TEST_F(AtomicFileTest, AWriteThatFailsHalfWayKeepsTheOldFile) {
  WriteText(target, "old");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // The limit is 4096 bytes against a write of 100000. With SIGXFSZ ignored, crossing it makes
    // the write fail with EFBIG instead of killing the child.
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const auto written = WriteFileAtomically(target, std::string(100000, 'n'));
    // The child reports through its exit status, as a failed expectation there would not reach the
    // parent. Leaving by _exit skips the fixture's destructor, so the folder remains for the
    // parent's checks.
    const bool namesTheFault =
        !written && written.error().message.find("File too large") != std::string::npos;
    ::_exit(namesTheFault ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // A child ended by a signal has no valid exit status, so WIFEXITED is tested first.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(ReadAll(target), "old");
  EXPECT_THAT(Names(temp.Path()), ElementsAre("table.bin"));
}

}  // namespace
}  // namespace tarnel

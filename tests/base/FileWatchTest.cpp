#include <tarnel/base/FileWatch.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace tarnel {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

void Write(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Each case runs with the kernel's notices and with polling (which every frame may scan: no
// interval), so that the fallback behaves as the watch it stands in for.
class FileWatchTest : public ::testing::TestWithParam<FileWatch::Method> {
 protected:
  FileWatchTest() {
    fs::create_directories(m_tree / "deep");
    fs::create_directories(m_flat / "below");
    Write(m_tree / "deep" / "old.json", "{}");
    Write(m_flat / "table.tsv", "id\ttext\n");
    m_watch =
        FileWatch::Open({{m_tree, true}, {m_flat, false}, {m_folder.Path() / "missing", true}},
                        GetParam(), std::chrono::milliseconds(0));
  }

  test::TempDir m_folder{"tarnel-watch"};
  const fs::path m_tree = m_folder.Path() / "tree";  // watched with the folders below
  const fs::path m_flat = m_folder.Path() / "flat";  // only its own files
  std::unique_ptr<FileWatch> m_watch;
};

TEST_P(FileWatchTest, ReportsEachWrittenFileOnceAndNothingWhenNothingChanged) {
  EXPECT_STREQ(m_watch->method(), GetParam() == FileWatch::Method::Polling ? "polling" : "inotify");
  EXPECT_THAT(m_watch->Changed(), IsEmpty());
  Write(m_tree / "deep" / "old.json", "{\"a\": 1}");
  Write(m_flat / "table.tsv", "id\ttext\nhello\tHello\n");
  Write(m_flat / "table.tsv", "id\ttext\nhello\tHello again\n");
  const std::vector<fs::path> changed = m_watch->Changed();
  EXPECT_EQ(changed.size(), 2u);
  EXPECT_THAT(changed,
              ::testing::UnorderedElementsAre(m_tree / "deep" / "old.json", m_flat / "table.tsv"));
  EXPECT_THAT(m_watch->Changed(), IsEmpty());
}

// Editors that save by writing a new file and renaming it over the old one are seen at the
// rename; a deleted file is not a change to reload.
TEST_P(FileWatchTest, AFileMovedInCountsAndADeletedOneDoesNot) {
  const fs::path draft = m_folder.Path() / "draft.json";
  Write(draft, "{\"saved\": true}");
  fs::rename(draft, m_tree / "saved.json");
  fs::remove(m_flat / "table.tsv");
  EXPECT_THAT(m_watch->Changed(), ElementsAre(m_tree / "saved.json"));
}

// A folder made after the start is watched in a recursive tree (its first file included,
// however quickly it came), and not in a flat one; missing folders are left out.
TEST_P(FileWatchTest, NewFoldersBelowARecursiveFolderAreWatched) {
  EXPECT_EQ(m_watch->folderCount(), 3u);  // tree, tree/deep, flat
  fs::create_directories(m_tree / "new" / "newer");
  Write(m_tree / "new" / "newer" / "first.json", "{}");
  Write(m_flat / "below" / "ignored.tsv", "id\ttext\n");
  EXPECT_THAT(m_watch->Changed(), ElementsAre(m_tree / "new" / "newer" / "first.json"));
  Write(m_tree / "new" / "newer" / "first.json", "{\"again\": 1}");
  EXPECT_THAT(m_watch->Changed(), ElementsAre(m_tree / "new" / "newer" / "first.json"));
}

INSTANTIATE_TEST_SUITE_P(Methods, FileWatchTest,
                         ::testing::Values(FileWatch::Method::Best, FileWatch::Method::Polling),
                         [](const auto& info) {
                           return info.param == FileWatch::Method::Polling ? "Polling" : "Inotify";
                         });

}  // namespace
}  // namespace tarnel

/*
 * Checks how a resource name without an extension leads to a file under a list of root folders.
 * Most tests write small files into temporary roots, build a Resources on them and compare what
 * LoadBytes gives back. They cover the order of the roots, the matching of extensions, ambiguous
 * names and paths that would leave the folder; the last one looks at the roots an Engine sets up.
 */
#include <tarnel/engine/services/Resources.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <tarnel/base/Log.h>
#include <tarnel/engine/core/Engine.h>
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using tarnel::Resources;

namespace {

class ResourcesTest : public ::testing::Test {
 protected:
  // These are only paths; a root folder appears on disk once a test puts something in it.
  void SetUp() override {
    m_folder = m_temp.Path();
    m_first = m_folder / "first";
    m_second = m_folder / "second";
  }

  // Makes the parent folders first, since an ofstream creates a file but no folder.
  static void Write(const fs::path& file, const std::string& content) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
  }
  // A failed load turns into its message in parentheses, so a comparison with the expected content
  // fails and shows the reason.
  static std::string Text(const tarnel::Result<tarnel::ResourceBytes>& loaded) {
    if (!loaded) return "(" + loaded.error().message + ")";
    return std::string(loaded->bytes.begin(), loaded->bytes.end());
  }

  tarnel::test::TempDir m_temp{"tarnel-resources"};
  fs::path m_folder, m_first, m_second;
};

TEST_F(ResourcesTest, PathWithoutExtensionFindsTheFileInTheFirstRootThatHasIt) {
  Write(m_second / "loc" / "loc_en.xtxt", "second");
  Write(m_second / "loc" / "loc_ru.xtxt", "ru");
  Write(m_first / "loc" / "loc_en.xtxt", "first");
  // loc_en is in both roots and must come from the first; loc_ru is only in the second, so the
  // search has to go on past the first.
  Resources resources({m_first, m_second});

  auto en = resources.LoadBytes("loc/loc_en");
  ASSERT_TRUE(en) << en.error().message;
  EXPECT_EQ(Text(en), "first");
  EXPECT_EQ(en->file, m_first / "loc" / "loc_en.xtxt");
  EXPECT_EQ(Text(resources.LoadBytes("loc/loc_ru")), "ru");
}

TEST_F(ResourcesTest, OnlyTheLastExtensionIsLeftOutAndSourcesAreNotResources) {
  // The name would match once the extension is dropped, but a .tsv is not served.
  Write(m_first / "loc" / "loc_en.tsv", "source");
  // Dropping one extension leaves "loc_en.xtxt", which is not the name asked for.
  Write(m_first / "loc" / "loc_en.xtxt.new", "half-made");
  Write(m_first / "plain", "exact");
  Write(m_first / "empty.bin", "");
  Resources resources({m_first});

  auto missing = resources.LoadBytes("loc/loc_en");
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.error().message.find("no resource \"loc/loc_en\""), std::string::npos);
  EXPECT_NE(missing.error().message.find(m_first.string()), std::string::npos);
  EXPECT_EQ(Text(resources.LoadBytes("plain")), "exact");
  auto empty = resources.LoadBytes("empty");
  // An empty file is a success with no bytes, not a missing resource.
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->bytes.empty());
  EXPECT_FALSE(resources.Find("loc"));  // a folder is not a resource
}

TEST_F(ResourcesTest, AmbiguousNamePrefersTheExactFileThenTheFirstByName) {
  Write(m_first / "icon.png", "png");
  Write(m_first / "icon.jpg", "jpg");
  Resources resources({m_first});
  tarnel::LogCapture log;
  // "icon.jpg" sorts before "icon.png" although it was written second, so the order of creation
  // does not decide.
  EXPECT_EQ(Text(resources.LoadBytes("icon")), "jpg");
  EXPECT_TRUE(log.Contains("ambiguous"));

  // The file is added after Resources was built, and the next load must already prefer it.
  Write(m_first / "icon", "exact");
  EXPECT_EQ(Text(resources.LoadBytes("icon")), "exact");
}

TEST_F(ResourcesTest, PathsThatCouldLeaveTheAssetsFolderAreRefused) {
  Write(m_folder / "secret.txt", "secret");
  Write(m_first / "loc" / "loc_en.xtxt", "en");
  fs::create_directories(m_first / "linked");
  fs::create_symlink(m_folder / "secret.txt", m_first / "linked" / "secret.txt");
  Resources resources({m_first});

  // These are refused for their form: empty, absolute, with "." or ".." or empty parts, or with a
  // backslash. "./loc/loc_en" fails although the file it leads to exists.
  for (const char* path : {"", "/etc/passwd", "../secret", "loc/../../secret", "./loc/loc_en",
                           "loc//loc_en", "loc/", "loc\\loc_en", "..", "loc/."}) {
    SCOPED_TRACE(path);
    auto loaded = resources.LoadBytes(path);
    EXPECT_FALSE(loaded);
  }
  // This path is well formed and stays under the root; only the link's target lies outside, so the
  // file has to be resolved before it can be refused.
  auto linked = resources.LoadBytes("linked/secret");
  EXPECT_FALSE(linked);
  EXPECT_NE(linked.error().message.find("outside the assets folder"), std::string::npos);
  EXPECT_TRUE(resources.LoadBytes("loc/loc_en"));
}

TEST_F(ResourcesTest, EngineSearchesTheBuildOutputBeforeTheSourceAssets) {
  // Both macros are string literals, joined with "/assets" at compile time.
  auto roots = Resources::RootsFor(TARNEL_SOURCE_DIR "/assets");
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_EQ(roots[0], fs::path(TARNEL_BINARY_DIR "/assets"));
  EXPECT_EQ(roots[1], fs::path(TARNEL_SOURCE_DIR "/assets"));

  tarnel::EngineOptions options;
  options.dataFolder = m_folder / "data";
  options.assetsFolder = m_first;
  tarnel::Engine engine(options);
  // For this folder no build output is added, and it stays the only root.
  EXPECT_EQ(engine.Service<Resources>().roots(), std::vector<fs::path>{m_first});
}

}  // namespace

/*
 * Checks how a catalogue URL becomes a file name in the cache folder and how files there are
 * written and read. FileNameOf has to yield one plain name or nothing, because that name decides
 * where downloaded bytes land. ReplaceFile and ReadFile are then run on a real temporary folder,
 * one replacement succeeding and one failing.
 */
#include <tarnel/game/Scr_MoreGame/MoreGameCache.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <tarnel/base/Log.h>
#include <tarnel/base/Utf.h>
#include "tests/game/OnlineScene.h"

namespace fs = std::filesystem;

namespace {

using namespace tarnel::game;

TEST(MoreGameCacheTest, FileNameIsTheLastPathSegmentDecoded) {
  // The name ends at the query or fragment, so slashes after the question mark do not count as
  // separators. Escapes are decoded as UTF-8 bytes, while an incomplete one such as 50% stays as
  // written and a plus sign is not turned into a space.
  const std::pair<std::u16string, std::string> cases[] = {
      {u"http://h/a/games.json", "games.json"},
      {u"http://h/a/games.json?v=1/../x#frag/y", "games.json"},
      {u"http://h/games%20v2.json", "games v2.json"},
      {u"https://h:8080/%E6%B8%B8%E6%88%8F", "\xE6\xB8\xB8\xE6\x88\x8F"},
      {u"http://h/50%", "50%"},
      {u"http://h/a+b", "a+b"},
      {u"file:///tmp/games.ver", "games.ver"},
  };
  for (const auto& [url, name] : cases) {
    SCOPED_TRACE(tarnel::ToUtf8(url));
    EXPECT_EQ(MoreGameCache::FileNameOf(url), name);
  }
}

TEST(MoreGameCacheTest, NamesThatAreNotPlainFileNamesAreRefusedWithALogLine) {
  // The checks apply to the decoded name: %2e%2e becomes two dots and %2f a slash, and both are
  // refused. The raw NUL case passes its length, 12, because the constructor would otherwise stop
  // at the NUL and test the harmless name a.
  const std::u16string urls[] = {u"",
                                 u"http://h",
                                 u"http://h/",
                                 u"http://h/a/.",
                                 u"http://h/a/..",
                                 u"http://h/%2e%2e",
                                 u"http://h/a%2fb",
                                 u"http://h/a%5Cb",
                                 u"http://h/a\\b",
                                 u"http://h/a%00b",
                                 std::u16string(u"http://h/a\0b", 12),
                                 u"http://h/x/?name=ok"};
  for (const std::u16string& url : urls) {
    SCOPED_TRACE(tarnel::ToUtf8(url));
    tarnel::LogCapture log;
    EXPECT_EQ(MoreGameCache::FileNameOf(url), std::nullopt);
    EXPECT_TRUE(log.Contains("refused the cache file name"));
  }
}

TEST(MoreGameCacheTest, ReplacingAFileIsWholeOrNothing) {
  const fs::path folder = online_test::TestFolder("cache");
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path file = folder / "games.json";
  online_test::WriteFile(file, "old");
  const std::string bytes(100'000, 'n');
  ASSERT_TRUE(MoreGameCache::ReplaceFile(
      file, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}));
  EXPECT_EQ(online_test::ReadFile(file), bytes);
  EXPECT_EQ(MoreGameCache::ReadFile(file, 1 << 20), bytes);

  // A target that cannot be replaced (a non-empty folder) keeps what it had and leaves no
  // stray file beside it.
  fs::create_directories(folder / "busy" / "inside");
  tarnel::LogCapture log;
  const uint8_t one[] = {'x'};
  EXPECT_FALSE(MoreGameCache::ReplaceFile(folder / "busy", one));
  EXPECT_TRUE(log.Contains("cannot replace"));
  EXPECT_TRUE(fs::is_directory(folder / "busy" / "inside"));
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++entries;
  // The two entries are games.json and busy; a temporary file left by the failed replacement would
  // make three.
  EXPECT_EQ(entries, 2u);
  EXPECT_FALSE(MoreGameCache::ReadFile(folder / "absent", 1 << 20));
}

}  // namespace

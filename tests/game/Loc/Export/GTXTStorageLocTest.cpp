/*
 * Checks GTXTStorageLoc, which turns loaded rows into a lookup from id to text and publishes
 * itself as the static Instance. Most tests pass rows to TxtComplete directly, so no table file or
 * engine is needed, and then query the storage with Get. The rest cover the line break cleaning,
 * the lifetime of Instance and the language names. Instance and languageType are static and so
 * shared between tests.
 */
#include <tarnel/game/Loc/Export/GTXTStorageLoc.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <tarnel/base/Log.h>
#include <tarnel/game/Loc/Export/CompositeFormat.h>
#include <tarnel/game/Loc/Export/GTXTManager.h>
#include "tests/game/Loc/LocTestSupport.h"

using g::txt::TXTFactory;

namespace {

using namespace tarnel::game;

// Builds the list in the given order and keeps duplicates, because the order decides which row of
// an id wins.
g::txt::GTXTList Rows(std::initializer_list<std::pair<const char16_t*, const char16_t*>> rows) {
  g::txt::GTXTList list;
  for (const auto& [id, val] : rows) {
    auto row = std::make_unique<TXTFactory::TXTloc>();
    row->id = id;
    row->val = val;
    list.push_back(std::move(row));
  }
  return list;
}

class GTXTStorageLocTest : public ::testing::Test {
 protected:
  void TearDown() override { GTXTManager::Shutdown(); }
};

TEST_F(GTXTStorageLocTest, FirstRowOfAnIdWinsAndOtherRowKindsAreSkipped) {
  tarnel::LogCapture log;
  GTXTStorageLoc storage;
  g::txt::GTXTList rows = Rows({{u"hello", u"Hello"}, {u"Hello", u"case"}, {u"hello", u"Again"}});
  // A plain GTXT carries no id or text. It sits between real rows to show that the storage passes
  // over it and goes on reading.
  rows.insert(rows.begin() + 1, std::make_unique<g::txt::GTXT>());
  EXPECT_EQ(GTXTStorageLoc::Instance, nullptr);
  storage.TxtComplete(std::move(rows));

  EXPECT_EQ(GTXTStorageLoc::Instance, &storage);
  // Three distinct rows leave two entries: "hello" and "Hello" differ by case, and the second
  // "hello" is dropped with a log line.
  EXPECT_EQ(storage.mDataDic.size(), 2u);
  EXPECT_EQ(storage.Get(u"hello"), u"Hello");
  EXPECT_EQ(storage.Get(u"Hello"), u"case");
  EXPECT_EQ(log.Count("Found DUPLICATE id: hello"), 1u);
}

TEST_F(GTXTStorageLocTest, LookupsCleanLineBreaksAndFormatOnlyWithArguments) {
  GTXTStorageLoc storage;
  storage.TxtComplete(Rows({{u"two_lines", u"WARNING!\\nCONNECTION FAILED"},
                            {u"braces", u"{{word}}"},
                            {u"best", u"YOUR BEST: {0}"},
                            {u"backslash", u"C:\\\\new"}}));
  // An empty argument list is not the same as no list. With it the text is still formatted, so
  // doubled braces collapse and a placeholder without a value throws; without a list the text
  // comes back unformatted.
  const std::vector<std::u16string> none;
  const std::vector<std::u16string> score = {u"1 234"};

  EXPECT_EQ(storage.Get(u"two_lines", none), u"WARNING!\nCONNECTION FAILED");
  EXPECT_EQ(storage.Get(u"braces"), u"{{word}}");
  EXPECT_EQ(storage.Get(u"braces", none), u"{word}");
  EXPECT_EQ(storage.Get(u"best", score), u"YOUR BEST: 1 234");
  EXPECT_EQ(storage.Get(u"best"), u"YOUR BEST: {0}");
  EXPECT_THROW(storage.Get(u"best", none), g::txt::GTXTFormatError);
  // The pair is found left to right: "\\n" keeps its first backslash.
  EXPECT_EQ(storage.Get(u"backslash"), u"C:\\\new");

  tarnel::LogCapture log;
  // An unknown id comes back as its own text and the arguments are ignored.
  EXPECT_EQ(storage.Get(u"missing", score), u"missing");
  EXPECT_TRUE(log.Contains("Not found loc string for id = missing"));
}

TEST_F(GTXTStorageLocTest, CleanStrReplacesEveryBackslashNPair) {
  EXPECT_EQ(GTXTStorageLoc::CleanStr(u"a\\nb\\n\\nc"), u"a\nb\n\nc");
  // A backslash at the end, one after the n, or one before another letter is no pair and stays.
  EXPECT_EQ(GTXTStorageLoc::CleanStr(u"\\"), u"\\");
  EXPECT_EQ(GTXTStorageLoc::CleanStr(u"n\\"), u"n\\");
  EXPECT_EQ(GTXTStorageLoc::CleanStr(u"\\t"), u"\\t");
}

TEST_F(GTXTStorageLocTest, StorageThatGoesAwayIsNoLongerTheInstance) {
  {
    GTXTStorageLoc storage;
    storage.TxtComplete({});
    EXPECT_EQ(GTXTStorageLoc::Instance, &storage);
  }
  // Instance points at a local object here, so it must be cleared when that object is destroyed or
  // later lookups would use a dangling pointer.
  EXPECT_EQ(GTXTStorageLoc::Instance, nullptr);
}

TEST_F(GTXTStorageLocTest, LanguagesNameTheirTables) {
  using E = GTXTStorageLoc::ELanguage;
  const std::pair<E, const char*> names[] = {{E::en, "en"}, {E::zh, "zh"}, {E::zh_tw, "zh_tw"},
                                             {E::jp, "jp"}, {E::ko, "ko"}, {E::fr, "fr"},
                                             {E::ru, "ru"}, {E::de, "de"}, {E::ar, "ar"}};
  int value = 0;
  for (const auto& [language, name] : names) {
    // The numeric values follow the order of this list from en = 0, so inserting a language in the
    // middle of the enum fails here.
    EXPECT_EQ(static_cast<int>(language), value++);
    EXPECT_EQ(GTXTStorageLoc::LanguageName(language), name);
  }
  EXPECT_EQ(GTXTStorageLoc::GetLanguage(), E::en);
  // Only zh counts as Chinese, zh_tw does not. The list ends with en, which leaves the static at
  // the value that GetLanguage was just expected to return.
  for (E language : {E::zh, E::zh_tw, E::en}) {
    GTXTStorageLoc::languageType = language;
    EXPECT_EQ(GTXTStorageLoc::IsChinese(), language == E::zh);
  }
}

}  // namespace

// The shipped text tables (assets/loc/*.tsv) kept in step with each other and with the game.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <tarnel/base/Utf.h>
#include <tarnel/engine/services/Resources.h>
#include <tarnel/game/Loc/Export/CompositeFormat.h>
#include <tarnel/game/Loc/Export/GTXTStorageLoc.h>
#include <tarnel/game/Loc/Export/TXTFactory.h>
#include "tests/game/Loc/LocTestSupport.h"

namespace fs = std::filesystem;
using E = tarnel::game::GTXTStorageLoc::ELanguage;

namespace {

using namespace tarnel::game;

// The languages that have a source table of their own. Adding one here makes the tests below ask
// for both its .tsv file and its built table.
const E kLanguages[] = {E::en, E::zh, E::zh_tw, E::jp, E::ko, E::fr, E::ru, E::de, E::ar};

// rows keeps a repeated id, while texts keeps just the first text for it, so a difference in their
// sizes reveals a duplicate.
struct Table {
  std::string header;
  std::vector<std::pair<std::string, std::string>> rows;  // in file order
  std::map<std::string, std::string> texts;
};

// Problems are recorded with EXPECT and reading goes on, since ASSERT cannot be used in a function
// that returns a value. A missing file therefore gives an empty table.
Table ReadSource(E language) {
  fs::path file = fs::path(TARNEL_SOURCE_DIR) / "assets" / "loc" /
                  ("loc_" + std::string(GTXTStorageLoc::LanguageName(language)) + ".tsv");
  // Binary mode, so that a carriage return reaches the check below; text mode would drop it on
  // Windows.
  std::ifstream in(file, std::ios::binary);
  EXPECT_TRUE(in) << "missing " << file;
  std::stringstream content;
  content << in.rdbuf();
  std::string text = content.str();
  EXPECT_TRUE(text.empty() || text.back() == '\n') << file << " must end with a line feed";
  EXPECT_EQ(text.find('\r'), std::string::npos) << file << " must use plain line feeds";

  Table table;
  std::istringstream lines(text);
  std::string line;
  std::getline(lines, table.header);
  while (std::getline(lines, line)) {
    size_t tab = line.find('\t');
    EXPECT_NE(tab, std::string::npos) << file << ": " << line;
    // Without a tab there is no id to split off, so the line is reported and left out. A line with
    // a second tab is reported too, but kept with that tab inside its text.
    if (tab == std::string::npos) continue;
    EXPECT_EQ(line.find('\t', tab + 1), std::string::npos) << file << ": " << line;
    table.rows.emplace_back(line.substr(0, tab), line.substr(tab + 1));
    table.texts.emplace(table.rows.back());
  }
  return table;
}

// Collects the argument numbers in a text, with repeats but without regard to order or format:
// "{1} {0} {0:x}" gives 0, 0, 1. A translation may thus move its placeholders but not drop, add or
// renumber one.
std::multiset<std::string> Placeholders(const std::string& text) {
  static const std::regex placeholder(R"(\{(\d+)[^{}]*\})");
  std::multiset<std::string> out;
  // Doubled braces are literal ones and must go before the search: {{0}} becomes 0 and is not
  // taken for a placeholder.
  std::string unescaped = std::regex_replace(text, std::regex(R"(\{\{|\}\})"), "");
  for (auto it = std::sregex_iterator(unescaped.begin(), unescaped.end(), placeholder);
       it != std::sregex_iterator(); ++it)
    out.insert((*it)[1]);
  return out;
}

TEST(LocTablesTest, EveryLanguageHasTheSameIdsAndPlaceholdersAsEnglish) {
  Table english = ReadSource(E::en);
  ASSERT_FALSE(english.rows.empty());
  for (E language : kLanguages) {
    SCOPED_TRACE(GTXTStorageLoc::LanguageName(language));
    Table table = ReadSource(language);
    EXPECT_EQ(table.header, "id\tval");
    EXPECT_EQ(table.texts.size(), table.rows.size()) << "duplicate ids";

    std::set<std::string> ids, englishIds;
    for (const auto& [id, text] : table.rows) ids.insert(id);
    for (const auto& [id, text] : english.rows) englishIds.insert(id);
    EXPECT_EQ(ids, englishIds);

    for (const auto& [id, text] : table.rows) {
      SCOPED_TRACE(id);
      EXPECT_FALSE(text.empty());
      // Malformed bytes are expected not to survive the way to UTF-16 and back unchanged.
      EXPECT_EQ(tarnel::ToUtf8(tarnel::ToUtf16(text)), text) << "not UTF-8";
      // An id that English lacks has already failed the comparison of the id sets; at() would
      // throw for it.
      if (english.texts.contains(id)) {
        EXPECT_EQ(Placeholders(text), Placeholders(english.texts.at(id)));
      }
      // Every component formats its text: a stray brace would be a format error on screen.
      std::vector<std::u16string> args(10, u"x");
      // Ten arguments put the indexes 0 to 9 in range, so a text fails here for its braces and not
      // for want of an argument.
      EXPECT_NO_THROW(g::txt::CompositeFormat(tarnel::ToUtf16(text), args));
    }
  }
}

TEST(LocTablesTest, StatusTextsAndMenuTextsAreThere) {
  Table english = ReadSource(E::en);
  for (const char* id : {"loading", "con_failed", "upl_ing", "upl_fail", "upl_comp"})
    EXPECT_TRUE(english.texts.contains(id)) << id;
  // The built-in status texts are the English table's.
  EXPECT_EQ(english.texts.at("loading"), "LOADING...");
  // ReadSource does not unescape, so the line break is still a backslash and an n here.
  EXPECT_EQ(english.texts.at("con_failed"), "WARNING!\\nCONNECTION FAILED");
  EXPECT_EQ(english.texts.at("upl_ing"), "UPLOADING...");
  EXPECT_EQ(english.texts.at("upl_fail"), "UPLOAD FAILED");
  EXPECT_EQ(english.texts.at("upl_comp"), "UPLOAD COMPLETE");
}

// The build's tables are the sources, packed: what the game reads is what was reviewed.
TEST(LocTablesTest, BuiltTablesReadBackAsTheirSources) {
  tarnel::Resources resources(tarnel::Resources::RootsFor(TARNEL_SOURCE_DIR "/assets"));
  for (E language : kLanguages) {
    std::string name = "loc/loc_" + std::string(GTXTStorageLoc::LanguageName(language));
    SCOPED_TRACE(name);
    std::optional<fs::path> file = resources.Find(name);
    ASSERT_TRUE(file) << "build the tarnel_assets target";
    // The name was given without an extension; the packed table has to be found, not a .tsv
    // source.
    EXPECT_EQ(file->extension(), ".xtxt");

    loc_test::RecordingStorage storage;
    g::txt::TXTFactory::Load(*file, storage, g::txt::TXTFactory::TXTloc());
    Table source = ReadSource(language);
    // ASSERT, because the loop below uses one index for both lists. The header is in neither
    // count: ReadSource keeps it apart, and the loader must not hand it over as a row.
    ASSERT_EQ(storage.rows.size(), source.rows.size());
    for (size_t i = 0; i < source.rows.size(); ++i) {
      // Compared by position, so the packed table must keep the order of its source as well as its
      // texts.
      EXPECT_EQ(tarnel::ToUtf8(storage.Loc(i).id), source.rows[i].first);
      EXPECT_EQ(tarnel::ToUtf8(storage.Loc(i).val), source.rows[i].second);
    }
  }
}

}  // namespace

/*
 * Checks how TXTFactory reads a packed table into rows with an id and a text and hands them to a
 * storage. Tests write a small table to a temporary folder, load it by path or by resource name,
 * and look at what the RecordingStorage received. Its call counter matters as much as its rows: a
 * load that fails must not reach the storage at all.
 */
#include <tarnel/game/Loc/Export/TXTFactory.h>

#include <gtest/gtest.h>

#include <stdexcept>

#include <tarnel/engine/core/Engine.h>
#include <tarnel/game/Loc/Export/txt/GTXTError.h>
#include "tests/game/Loc/LocTestSupport.h"

using g::txt::TXTFactory;
using loc_test::RecordingStorage;
using loc_test::Table;

namespace {

class TXTFactoryTest : public ::testing::Test {
 protected:
  tarnel::EngineOptions Options() const {
    tarnel::EngineOptions options;
    // Both folders lie inside the test's own temporary folder, so resource names resolve to the
    // tables written here and not to the shipped ones.
    options.dataFolder = m_folder.path() / "data";
    options.assetsFolder = m_folder.path() / "assets";
    return options;
  }
  loc_test::TempFolder m_folder;
};

TEST_F(TXTFactoryTest, RowsGetIdAndTextAndDuplicatesAllReachTheStorage) {
  loc_test::WriteFile(m_folder.path() / "t.xtxt",
                      Table("id\tval\na\tb\tc\nempty\t\nhello\tHello\nhello\tAgain\n"));
  RecordingStorage storage;
  TXTFactory::Load(m_folder.path() / "t.xtxt", storage, TXTFactory::TXTloc());
  // The third field of the first row is ignored, an empty text is accepted as long as the tab is
  // there, and both "hello" rows arrive. Choosing between duplicates is left to the storage.
  ASSERT_EQ(storage.rows.size(), 4u);
  EXPECT_EQ(storage.Loc(0).id, u"a");
  EXPECT_EQ(storage.Loc(0).val, u"b");
  EXPECT_EQ(storage.Loc(1).id, u"empty");
  EXPECT_EQ(storage.Loc(1).val, u"");
  EXPECT_EQ(storage.Loc(2).val, u"Hello");
  EXPECT_EQ(storage.Loc(3).val, u"Again");
}

TEST_F(TXTFactoryTest, RowWithoutATextFailsTheTableAtItsLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"id\tval\n\nhello\tHello\n", "line 2: empty row"},
      {"id\tval\nhello\tHello\n\nbye\tBye\n", "line 3: empty row"},
      {"id\tval\nhello\tHello\nbye\n", "line 3: row without a tab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    loc_test::WriteFile(m_folder.path() / "t.xtxt", Table(c.text));
    RecordingStorage storage;
    try {
      TXTFactory::Load(m_folder.path() / "t.xtxt", storage, TXTFactory::TXTloc());
      ADD_FAILURE() << "no error";
    } catch (const g::txt::GTXTOutOfRange& e) {
      // rfind with position 0 can match only at the start, so this tests a prefix and allows more
      // text after it.
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
    EXPECT_EQ(storage.calls, 0);
  }
}

TEST_F(TXTFactoryTest, ResourceIsFoundByNameWithoutItsExtension) {
  loc_test::WriteFile(m_folder.path() / "assets" / "loc" / "loc_test.xtxt",
                      Table("id\tval\nhello\tHello\n"));
  // A resource name is resolved against the engine's assets folder, so the engine must exist
  // before ResourcesLoad. Load takes a full path and needs none.
  tarnel::Engine engine(Options());
  RecordingStorage storage;
  TXTFactory::ResourcesLoad("loc/loc_test", storage, TXTFactory::TXTloc());
  ASSERT_EQ(storage.rows.size(), 1u);
  EXPECT_EQ(storage.Loc(0).id, u"hello");

  EXPECT_THROW(TXTFactory::ResourcesLoad("loc/loc_none", storage, TXTFactory::TXTloc()),
               g::txt::GTXTNotFound);
  EXPECT_THROW(TXTFactory::ResourcesLoad("../loc/loc_test", storage, TXTFactory::TXTloc()),
               g::txt::GTXTNotFound);
  EXPECT_THROW(TXTFactory::Load(m_folder.path() / "none.xtxt", storage, TXTFactory::TXTloc()),
               g::txt::GTXTNotFound);
  // Still the one call from the successful load: none of the three failures delivered an empty
  // list.
  EXPECT_EQ(storage.calls, 1);
}

TEST_F(TXTFactoryTest, PrototypeMustBeALocalisationRow) {
  loc_test::WriteFile(m_folder.path() / "t.xtxt", Table("id\tval\nhello\tHello\n"));
  RecordingStorage storage;
  // The table itself is valid. A plain GTXT has no id or text to fill, so the prototype's type
  // alone causes the error, again before the storage is called.
  EXPECT_THROW(TXTFactory::Load(m_folder.path() / "t.xtxt", storage, g::txt::GTXT()),
               std::invalid_argument);
  EXPECT_EQ(storage.calls, 0);
}

}  // namespace

/*
 * Checks the lifetime of rows read from one table: they can be destroyed in any order, and copies
 * stay usable after all of them are gone. The tests read a four-row table through GTXTStorage into
 * a RecordingStorage, then release, copy or cast the rows. A second test uses a derived row type
 * to show that the reader keeps its full type.
 */
#include <tarnel/game/Loc/Export/txt/GTXTPool.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <tarnel/game/Loc/Export/TXTFactory.h>
#include <tarnel/game/Loc/Export/txt/GTXTStorage.h>
#include "tests/game/Loc/LocTestSupport.h"

using g::txt::GTXTStorage;
using g::txt::TXTFactory;
using loc_test::RecordingStorage;
using loc_test::Table;

namespace {

// Mixes very short strings with one longer than a small-string buffer, so both ways of holding
// characters are exercised.
const char* const kTable =
    "id\tval\nshort\tA\nlonger_than_seven\tA text longer than any small-string buffer\n"
    "ru\t\xD0\x97\xD0\x90\xD0\x93\xD0\xA0\xD0\xA3\xD0\x97\xD0\x9A\xD0\x90...\nlast\tZ\n";

const TXTFactory::TXTloc& Loc(const g::txt::GTXTPtr<g::txt::GTXT>& row) {
  // The reference cast throws std::bad_cast for a row of another type, so a wrong row fails the
  // test instead of being misread.
  return dynamic_cast<const TXTFactory::TXTloc&>(*row);
}

TEST(GTXTPoolTest, RowsOfATableLiveOnInAnyOrderAndCopiesOutliveThemAll) {
  RecordingStorage storage;
  GTXTStorage::ReadTXT(Table(kTable), storage, TXTFactory::TXTloc(),
                       TXTFactory::MakeLocRowExecuter());
  ASSERT_EQ(storage.rows.size(), 4u);
  g::txt::GTXTList rows = std::move(storage.rows);

  // Both kinds of copy, by Clone and by assignment, are made while the rows are alive and read
  // only after the last one is gone. They must own their text.
  std::unique_ptr<g::txt::GTXT> copy = rows[1]->Clone();
  TXTFactory::TXTloc assigned;
  assigned = Loc(rows[2]);

  // The middle rows go first, then the last, then the first.
  rows[1].reset();
  rows[2].reset();
  EXPECT_EQ(Loc(rows[3]).val, u"Z");
  rows[3].reset();
  EXPECT_EQ(Loc(rows[0]).id, u"short");
  rows.clear();

  const auto& kept = dynamic_cast<const TXTFactory::TXTloc&>(*copy);
  EXPECT_EQ(kept.id, u"longer_than_seven");
  EXPECT_EQ(kept.val, u"A text longer than any small-string buffer");
  EXPECT_EQ(assigned.val, u"\u0417\u0410\u0413\u0420\u0423\u0417\u041A\u0410...");
}

// A row type derived from TXTloc has no pooled form of its own: the reader must not cut it
// down to a TXTloc.
class NotedLoc : public TXTFactory::TXTloc {
 public:
  // Without this override a clone would be a plain TXTloc and lose the note.
  std::unique_ptr<g::txt::GTXT> Clone() const override { return std::make_unique<NotedLoc>(*this); }
  std::u16string note = u"kept";
};

TEST(GTXTPoolTest, DerivedRowsAreClonedWhole) {
  RecordingStorage storage;
  NotedLoc prototype;
  GTXTStorage::ReadTXT(Table(kTable), storage, prototype, TXTFactory::MakeLocRowExecuter());
  ASSERT_EQ(storage.rows.size(), 4u);
  for (const auto& row : storage.rows) {
    const auto* noted = dynamic_cast<const NotedLoc*>(row.get());
    // A row cut down to TXTloc would give null here, before the note is read.
    ASSERT_NE(noted, nullptr);
    EXPECT_EQ(noted->note, u"kept");
  }
  EXPECT_EQ(storage.Loc(1).id, u"longer_than_seven");
}

}  // namespace

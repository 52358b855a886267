/*
 * Checks GTXTStorage::ReadTXT, which unpacks a table, splits it into lines and tab-separated
 * fields and passes each row with the header to a callback. The tests use a row type and a
 * callback that simply keep what they get, so the splitting can be compared field by field. The
 * finished list reaches the storage in a single call, and only if every row succeeded. Errors in
 * the packed data, in a row or in finding the file therefore leave the storage untouched.
 */
#include <tarnel/game/Loc/Export/txt/GTXTStorage.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tarnel/game/Loc/Export/txt/GTXTError.h>
#include <tarnel/game/Loc/Export/txt/utils/GCompressUtil.h>
#include "tests/game/Loc/LocTestSupport.h"

using g::txt::GTXTStorage;
using loc_test::RecordingStorage;
using loc_test::Table;

namespace {

// A row that keeps every field and the header it was given.
class FieldsRow : public g::txt::GTXT {
 public:
  // Rows are made by cloning the prototype, so this has to return a FieldsRow for the cast in
  // KeepFields to be valid.
  std::unique_ptr<g::txt::GTXT> Clone() const override {
    return std::make_unique<FieldsRow>(*this);
  }
  std::vector<std::u16string> header;
  std::vector<std::u16string> fields;
};

// Copies both spans into the row, since a span does not own the strings it shows. The cast is
// unchecked, so this callback may be used only with a FieldsRow prototype.
void KeepFields(g::txt::GTXT& row, std::span<const std::u16string> header,
                std::span<const std::u16string> data) {
  auto& fields = static_cast<FieldsRow&>(row);
  fields.header.assign(header.begin(), header.end());
  fields.fields.assign(data.begin(), data.end());
}

std::vector<std::vector<std::u16string>> ReadFields(std::string_view text) {
  RecordingStorage storage;
  GTXTStorage::ReadTXT(Table(text), storage, FieldsRow(), KeepFields);
  // Holds for an empty table too: the storage is told once, with an empty list.
  EXPECT_EQ(storage.calls, 1);
  std::vector<std::vector<std::u16string>> out;
  for (const auto& row : storage.rows) out.push_back(static_cast<FieldsRow&>(*row).fields);
  return out;
}

using Rows = std::vector<std::vector<std::u16string>>;

TEST(GTXTStorageTest, LinesAndFieldsSplitExactlyAtLineFeedsAndTabs) {
  struct Case {
    const char* name;
    std::string text;
    Rows rows;
  };
  // The header line is never a row. Only the one empty piece after the last line feed is dropped,
  // so "a\tA\n\n" still yields an empty row, and an empty line counts as one empty field. In the
  // broken UTF-8 case the stray lead byte becomes one U+FFFD and the bracket after it survives.
  const Case cases[] = {
      {"final line feed", "id\tval\nhello\tHello\n", {{u"hello", u"Hello"}}},
      {"no final line feed", "id\tval\nhello\tHello", {{u"hello", u"Hello"}}},
      {"header alone", "id\tval\n", {}},
      {"header alone, no line feed", "id\tval", {}},
      {"empty text", "", {}},
      {"three fields", "id\tval\na\tb\tc\n", {{u"a", u"b", u"c"}}},
      {"empty fields kept", "id\tval\na\t\n\tb\t\n", {{u"a", u""}, {u"", u"b", u""}}},
      {"carriage return stays", "id\tval\r\na\tA\r\nb\tB\r\n", {{u"a", u"A\r"}, {u"b", u"B\r"}}},
      {"empty line is a row", "id\tval\n\na\tA\n", {{u""}, {u"a", u"A"}}},
      {"only the last empty piece is skipped", "id\tval\na\tA\n\n", {{u"a", u"A"}, {u""}}},
      {"UTF-8 text",
       "id\tval\nru\tЗАГРУЗКА...\nzh\t加载中\n",
       {{u"ru", u"ЗАГРУЗКА..."}, {u"zh", u"加载中"}}},
      {"broken UTF-8 reads as U+FFFD", "id\tval\nx\ta\xC3(\n", {{u"x", u"a\uFFFD("}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadFields(c.text), c.rows);
  }
}

TEST(GTXTStorageTest, HeaderGoesToEveryRowWithItsByteOrderMark) {
  RecordingStorage storage;
  GTXTStorage::ReadTXT(Table("\xEF\xBB\xBFid\tval\tnote\na\tA\nb\tB\n"), storage, FieldsRow(),
                       KeepFields);
  ASSERT_EQ(storage.rows.size(), 2u);
  for (const auto& row : storage.rows)
    EXPECT_EQ(static_cast<FieldsRow&>(*row).header,
              (std::vector<std::u16string>{u"\uFEFFid", u"val", u"note"}));
}

TEST(GTXTStorageTest, AFailureAnywhereMeansNoRowsAtAll) {
  auto refuseB = [](g::txt::GTXT&, std::span<const std::u16string>,
                    std::span<const std::u16string> data) {
    if (data[0] == u"b") throw std::out_of_range("no b here");
  };
  RecordingStorage storage;
  try {
    GTXTStorage::ReadTXT(Table("id\tval\na\tA\nb\tB\nc\tC\n"), storage, FieldsRow(), refuseB);
    FAIL() << "no error";
  } catch (const g::txt::GTXTOutOfRange& e) {
    EXPECT_STREQ(e.what(), "line 3: no b here");
  }
  EXPECT_EQ(storage.calls, 0);

  std::vector<uint8_t> damaged = Table("id\tval\na\tA\n");
  // Flips one bit in the middle of the packed bytes. Which check notices it depends on where it
  // falls, so the test accepts any exception.
  damaged[damaged.size() / 2] ^= 0x40;
  EXPECT_ANY_THROW(GTXTStorage::ReadTXT(damaged, storage, FieldsRow(), KeepFields));
  EXPECT_THROW(GTXTStorage::ReadTXT(std::vector<uint8_t>{0x00}, storage, FieldsRow(), KeepFields),
               g::txt::GTXTOutOfRange);
  // The same text without packing is refused as bad compressed data, not read as plain text.
  std::vector<uint8_t> plain = loc_test::Bytes("id\tval\na\tA\n");
  EXPECT_THROW(GTXTStorage::ReadTXT(plain, storage, FieldsRow(), KeepFields),
               g::utils::GCompressError);
  EXPECT_EQ(storage.calls, 0);
}

TEST(GTXTStorageTest, FileIsReadWholeOrReportedMissing) {
  loc_test::TempFolder folder;
  loc_test::WriteFile(folder.path() / "t.xtxt", Table("id\tval\na\tA\n"));
  RecordingStorage storage;
  GTXTStorage::ReadTXT(folder.path() / "t.xtxt", storage, FieldsRow(), KeepFields);
  ASSERT_EQ(storage.rows.size(), 1u);
  EXPECT_EQ(static_cast<FieldsRow&>(*storage.rows[0]).fields,
            (std::vector<std::u16string>{u"a", u"A"}));
  EXPECT_THROW(
      GTXTStorage::ReadTXT(folder.path() / "missing.xtxt", storage, FieldsRow(), KeepFields),
      g::txt::GTXTNotFound);
  // A folder exists but cannot be read as a table, and is reported like a missing file.
  EXPECT_THROW(GTXTStorage::ReadTXT(folder.path(), storage, FieldsRow(), KeepFields),
               g::txt::GTXTNotFound);
  // Only the first, successful read reached the storage.
  EXPECT_EQ(storage.calls, 1);
}

}  // namespace

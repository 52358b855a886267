/*
 * Pins down GByteBuf, a growable byte buffer with separate read and write positions over shared
 * storage. A table of cases fixes the stored bytes of each kind of value, and single tests cover
 * growth, sharing, marks, strings and refused calls. Writes may move the buffer to new storage,
 * while reads are bounded by the storage and not by the write position. Several tests therefore
 * look at GetBytes, the whole storage, as well as GetCopy, which ends at the write position.
 */
#include <tarnel/game/Loc/Export/txt/utils/GByteBuf.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace g::utils {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Bytes = std::vector<uint8_t>;

// Passing the result to GByteBuf hands over the array itself: it becomes the storage, with the
// write position at its end, so the bytes can be read at once.
SharedBytes Share(Bytes bytes) {
  return std::make_shared<Bytes>(std::move(bytes));
}

TEST(GByteBufTest, BufferMadeWithoutArgumentsHas128BytesAndNothingToRead) {
  GByteBuf buf;
  EXPECT_EQ(buf.GetBytes()->size(), 128u);
  EXPECT_EQ(buf.ReadableBytes(), 0);
  EXPECT_TRUE(buf.IsBigEndian());
  EXPECT_TRUE(buf.GetCopy().empty());
}

// Each case writes one value, checks the stored bytes, and reads it back in the same order.
struct FormCase {
  const char* name;
  bool bigEndian;
  std::function<void(GByteBuf&)> write;
  // Compared with GetCopy, so unused capacity after the value does not count.
  Bytes stored;
  // Must consume exactly what `write` produced, since the test ends by expecting nothing left to
  // read.
  std::function<void(GByteBuf&)> readBack;
};

class GByteBufFormTest : public ::testing::TestWithParam<FormCase> {};

TEST_P(GByteBufFormTest, StoresTheExactBytesAndReadsTheValueBack) {
  const FormCase& c = GetParam();
  GByteBuf buf;
  // The order has to be set before the write, because it is applied as the value is stored.
  buf.SetBigEndian(c.bigEndian);
  c.write(buf);
  EXPECT_THAT(buf.GetCopy(), ElementsAreArray(c.stored));
  EXPECT_EQ(buf.ReadableBytes(), static_cast<int32_t>(c.stored.size()));
  c.readBack(buf);
  EXPECT_EQ(buf.ReadableBytes(), 0);
}

// Strings are stored as a signed 16-bit count of UTF-8 bytes in the buffer's byte order, then the
// bytes; the count -1 (FF FF) stands for null, which keeps it apart from the empty string's 0.
// Negative zero is checked by its sign bit because -0.0 == 0.0 would hide a lost sign. As a float,
// -2.5 is 0xC0200000, hence 00 00 20 C0 in little-endian order.
const FormCase kForms[] = {
    {"IntBig",
     true,
     [](GByteBuf& b) { b.WriteInt(1); },
     {0, 0, 0, 1},
     [](GByteBuf& b) { EXPECT_EQ(b.ReadInt(), 1); }},
    {"IntLittle",
     false,
     [](GByteBuf& b) { b.WriteInt(1); },
     {1, 0, 0, 0},
     [](GByteBuf& b) { EXPECT_EQ(b.ReadInt(), 1); }},
    {"IntMin",
     true,
     [](GByteBuf& b) { b.WriteInt(std::numeric_limits<int32_t>::min()); },
     {0x80, 0, 0, 0},
     [](GByteBuf& b) { EXPECT_EQ(b.ReadInt(), std::numeric_limits<int32_t>::min()); }},
    {"ShortMinusTwo",
     true,
     [](GByteBuf& b) { b.WriteShort(-2); },
     {0xFF, 0xFE},
     [](GByteBuf& b) { EXPECT_EQ(b.ReadShort(), -2); }},
    {"ShortLittle",
     false,
     [](GByteBuf& b) { b.WriteShort(0x0102); },
     {0x02, 0x01},
     [](GByteBuf& b) { EXPECT_EQ(b.ReadShort(), 0x0102); }},
    {"LongBig",
     true,
     [](GByteBuf& b) { b.WriteLong(0x0102030405060708); },
     {1, 2, 3, 4, 5, 6, 7, 8},
     [](GByteBuf& b) { EXPECT_EQ(b.ReadLong(), 0x0102030405060708); }},
    {"LongLittleNegative",
     false,
     [](GByteBuf& b) { b.WriteLong(-2); },
     {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
     [](GByteBuf& b) { EXPECT_EQ(b.ReadLong(), -2); }},
    {"DoubleOne",
     true,
     [](GByteBuf& b) { b.WriteDouble(1.0); },
     {0x3F, 0xF0, 0, 0, 0, 0, 0, 0},
     [](GByteBuf& b) { EXPECT_EQ(b.ReadDouble(), 1.0); }},
    {"DoubleNegativeZero",
     false,
     [](GByteBuf& b) { b.WriteDouble(-0.0); },
     {0, 0, 0, 0, 0, 0, 0, 0x80},
     [](GByteBuf& b) { EXPECT_TRUE(std::signbit(b.ReadDouble())); }},
    {"FloatOne",
     true,
     [](GByteBuf& b) { b.WriteFloat(1.0f); },
     {0x3F, 0x80, 0, 0},
     [](GByteBuf& b) { EXPECT_EQ(b.ReadFloat(), 1.0f); }},
    {"FloatLittle",
     false,
     [](GByteBuf& b) { b.WriteFloat(-2.5f); },
     {0, 0, 0x20, 0xC0},
     [](GByteBuf& b) { EXPECT_EQ(b.ReadFloat(), -2.5f); }},
    {"Bools",
     true,
     [](GByteBuf& b) {
       b.WriteBool(true);
       b.WriteBool(false);
     },
     {1, 0},
     [](GByteBuf& b) {
       EXPECT_TRUE(b.ReadBool());
       EXPECT_FALSE(b.ReadBool());
     }},
    {"SignedAndUnsignedBytes",
     true,
     [](GByteBuf& b) {
       b.WriteByte(int8_t{-1});
       b.WriteByte(uint8_t{200});
     },
     {0xFF, 200},
     [](GByteBuf& b) {
       // ReadByte gives the unsigned value, so the -1 written above comes back as 255.
       EXPECT_EQ(b.ReadByte(), 255);
       EXPECT_EQ(b.ReadByte(), 200);
     }},
    {"NullString",
     true,
     [](GByteBuf& b) { b.WriteString(std::nullopt); },
     {0xFF, 0xFF},
     [](GByteBuf& b) { EXPECT_EQ(b.ReadString(), std::nullopt); }},
    {"EmptyStringIsNotNull",
     true,
     [](GByteBuf& b) { b.WriteString(u""); },
     {0, 0},
     [](GByteBuf& b) { EXPECT_EQ(b.ReadString(), std::u16string()); }},
    {"StringLengthCountsUtf8Bytes",
     true,
     [](GByteBuf& b) { b.WriteString(u"\u00E9"); },
     {0, 2, 0xC3, 0xA9},
     [](GByteBuf& b) { EXPECT_EQ(b.ReadString(), u"\u00E9"); }},
    {"StringLittleEndianLength",
     false,
     [](GByteBuf& b) { b.WriteString(u"\u00E9"); },
     {2, 0, 0xC3, 0xA9},
     [](GByteBuf& b) { EXPECT_EQ(b.ReadString(), u"\u00E9"); }},
    {"StringOutsideTheBasicPlane",
     true,
     [](GByteBuf& b) { b.WriteString(u"\U0001F600"); },
     {0, 4, 0xF0, 0x9F, 0x98, 0x80},
     [](GByteBuf& b) { EXPECT_EQ(b.ReadString(), u"\U0001F600"); }},
    {"LoneSurrogateBecomesReplacement",
     true,
     [](GByteBuf& b) { b.WriteString(std::u16string(1, char16_t{0xD800})); },
     {0, 3, 0xEF, 0xBF, 0xBD},
     [](GByteBuf& b) { EXPECT_EQ(b.ReadString(), u"\uFFFD"); }},
    {"SlicesAndSignedRuns",
     true,
     [](GByteBuf& b) {
       const Bytes source = {9, 8, 7, 6};
       b.WriteBytes(source, 1, 2);
       // An empty slice may start right at the end of the source; it writes nothing.
       b.WriteBytes(source, 4, 0);
       const std::vector<int8_t> signedRun = {-128, -1, 0, 127};
       b.WriteSBytes(signedRun);
     },
     {8, 7, 0x80, 0xFF, 0x00, 0x7F},
     [](GByteBuf& b) {
       EXPECT_THAT(b.ReadBytes(2), ElementsAre(8, 7));
       EXPECT_THAT(b.ReadSBytes(4), ElementsAre(-128, -1, 0, 127));
     }},
};

// The case names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(StoredForms, GByteBufFormTest, ::testing::ValuesIn(kForms),
                         [](const auto& info) { return std::string(info.param.name); });

// Any byte other than 1 reads as false, so 2 and 0xFF do not count as true.
TEST(GByteBufTest, OnlyTheByteOneReadsAsTrue) {
  GByteBuf buf(Share({1, 0, 2, 0xFF}));
  EXPECT_TRUE(buf.ReadBool());
  EXPECT_FALSE(buf.ReadBool());
  EXPECT_FALSE(buf.ReadBool());
  EXPECT_FALSE(buf.ReadBool());
}

TEST(GByteBufTest, ByteOrderCanChangeBetweenValues) {
  // Starting from no capacity forces the storage to grow on the first write and again later.
  GByteBuf buf(0);
  buf.SetBigEndian(false);
  for (int32_t i = 0; i < 100; ++i) buf.WriteInt(i);  // grows several times while little-endian
  buf.SetBigEndian(true);
  for (int32_t i = 0; i < 100; ++i) buf.WriteInt(i);
  // The second integer of each run holds 1. The little-endian run fills bytes 0 to 399, so the
  // big-endian 1 lies at 404.
  EXPECT_THAT(Bytes(buf.GetBytes()->begin() + 4, buf.GetBytes()->begin() + 8),
              ElementsAre(1, 0, 0, 0));
  EXPECT_THAT(Bytes(buf.GetBytes()->begin() + 404, buf.GetBytes()->begin() + 408),
              ElementsAre(0, 0, 0, 1));
  buf.SetBigEndian(false);
  for (int32_t i = 0; i < 100; ++i) EXPECT_EQ(buf.ReadInt(), i);
  buf.SetBigEndian(true);
  for (int32_t i = 0; i < 100; ++i) EXPECT_EQ(buf.ReadInt(), i);
}

TEST(GByteBufTest, GrowsToTwiceTheNeededSizeOnlyWhenTheWriteDoesNotFit) {
  GByteBuf buf;
  buf.SkipWrite(124);
  buf.WriteInt(1);  // ends exactly at the capacity
  EXPECT_EQ(buf.GetBytes()->size(), 128u);

  GByteBuf other;
  other.SkipWrite(126);
  other.WriteInt(1);
  // The write needs 126 + 4 = 130 bytes, more than the 128 there are, so the new capacity is 2 *
  // 130 = 260.
  EXPECT_EQ(other.GetBytes()->size(), 260u);
  EXPECT_EQ(other.WriteOffset(), 130);
}

TEST(GByteBufTest, AdoptedArrayIsReadableAndGrowsOnTheNextWrite) {
  const SharedBytes mine = Share({1, 2, 3});
  GByteBuf buf(mine);
  EXPECT_EQ(buf.ReadableBytes(), 3);
  EXPECT_EQ(buf.GetBytes(), mine);
  buf.WriteByte(uint8_t{4});
  // An adopted array is full from the start: the fourth byte does not fit in 3, and the storage
  // becomes 2 * 4 = 8 bytes.
  EXPECT_EQ(buf.GetBytes()->size(), 8u);
  EXPECT_THAT(buf.GetCopy(), ElementsAre(1, 2, 3, 4));
  EXPECT_THAT(*mine, ElementsAre(1, 2, 3));  // the caller's array is no longer the storage
}

TEST(GByteBufTest, CallerHoldingTheStorageSeesWritesUntilItGrows) {
  const SharedBytes mine = Share({0, 0, 0, 0, 0});
  GByteBuf buf(mine);
  // Moves the write position back to 0, so that the next write lands on the caller's own array
  // instead of after it.
  buf.Clear();
  buf.WriteInt(7);
  EXPECT_THAT(*mine, ElementsAre(0, 0, 0, 7, 0));
  // Holding this pointer keeps the old storage alive, so the inequality below compares two live
  // arrays and not a reused address.
  const SharedBytes handedOut = buf.GetBytes();
  buf.WriteShort(0x0102);  // needs 6 bytes of 5: moves to new storage
  EXPECT_NE(buf.GetBytes(), handedOut);
  EXPECT_THAT(*mine, ElementsAre(0, 0, 0, 7, 0));
  EXPECT_THAT(buf.GetCopy(), ElementsAre(0, 0, 0, 7, 1, 2));
}

TEST(GByteBufTest, GrowthKeepsTheWholeOldCapacityIncludingSkippedBytes) {
  GByteBuf buf(Share({1, 2, 3, 4, 5, 6, 7, 8}));
  buf.Clear();
  buf.SkipWrite(7);  // bytes 0..6 were never written by this buffer
  // Needs 7 + 2 = 9 bytes of 8. The growth must copy the old storage as a whole: copying what was
  // written would lose 1 to 7.
  buf.WriteShort(0x0A0B);
  EXPECT_EQ(buf.GetBytes()->size(), 18u);
  EXPECT_THAT(buf.GetCopy(), ElementsAre(1, 2, 3, 4, 5, 6, 7, 0x0A, 0x0B));
}

TEST(GByteBufTest, SkippingPastTheStorageZeroFillsOnTheNextWrite) {
  GByteBuf buf(2);
  buf.SkipWrite(5);
  // The write position is 5 but the storage has 2 bytes; GetCopy still gives five bytes, with
  // zeros for those past the storage.
  EXPECT_THAT(buf.GetCopy(), ElementsAre(0, 0, 0, 0, 0));
  buf.WriteByte(uint8_t{9});
  EXPECT_EQ(buf.GetBytes()->size(), 12u);
  EXPECT_THAT(buf.GetCopy(), ElementsAre(0, 0, 0, 0, 0, 9));
}

TEST(GByteBufTest, SkippingOutAndBackWritesInPlace) {
  GByteBuf buf(8);
  // Moving the write position allocates nothing, so a round trip past the end leaves the 8 bytes
  // as they are.
  buf.SkipWrite(100);
  buf.SkipWrite(-100);
  buf.WriteInt(0x01020304);
  // The position goes from 4 to -4 and back to 4; passing through a negative position is allowed
  // as long as nothing is written there.
  buf.SkipWrite(-8);
  buf.SkipWrite(8);
  buf.SetBigEndian(false);
  buf.WriteInt(0x01020304);
  EXPECT_EQ(buf.GetBytes()->size(), 8u);
  EXPECT_THAT(buf.GetCopy(), ElementsAre(1, 2, 3, 4, 4, 3, 2, 1));
}

TEST(GByteBufTest, CopyOfABufferSharesItsStorage) {
  GByteBuf buf(8);
  buf.WriteShort(1);
  // The copy takes over the position 2 and the same storage, but from here on its position moves
  // on its own: its write ends at 4 while `buf` stays at 2.
  GByteBuf copy = buf;
  copy.WriteShort(2);
  EXPECT_EQ(copy.GetBytes(), buf.GetBytes());
  EXPECT_EQ(buf.WriteOffset(), 2);
  EXPECT_THAT(*buf.GetBytes(), ElementsAre(0, 1, 0, 2, 0, 0, 0, 0));
}

TEST(GByteBufTest, ClearForgetsPositionsButKeepsTheStorage) {
  GByteBuf buf(4);
  buf.WriteInt(0x01020304);
  buf.ReadByte();
  // Marks position 1, so that a mark surviving Clear would show up as 1 in the last check.
  buf.MarkReadOffset();
  const SharedBytes storage = buf.GetBytes();
  buf.Clear();
  EXPECT_TRUE(buf.GetCopy().empty());
  EXPECT_EQ(buf.ReadOffset(), 0);
  EXPECT_EQ(buf.GetBytes(), storage);
  EXPECT_THAT(*buf.GetBytes(), ElementsAre(1, 2, 3, 4));
  buf.SkipRead(3);
  buf.ResetReadOffset();
  EXPECT_EQ(buf.ReadOffset(), 0);  // the mark was cleared too
}

TEST(GByteBufTest, ResetReturnsToTheMarkAndReadsTheSameValuesAgain) {
  GByteBuf buf;
  buf.WriteShort(5);
  buf.WriteInt(-6);
  buf.WriteLong(7);
  buf.ReadShort();
  // The mark lies after the short, at 2, so a reset that went back to the start would read the
  // wrong values.
  buf.MarkReadOffset();
  EXPECT_EQ(buf.ReadInt(), -6);
  EXPECT_EQ(buf.ReadLong(), 7);
  buf.ResetReadOffset();
  EXPECT_EQ(buf.ReadInt(), -6);
  EXPECT_EQ(buf.ReadLong(), 7);
}

TEST(GByteBufTest, ReadsBeyondTheWritePositionSeeTheStorageWithoutError) {
  GByteBuf buf(8);
  buf.WriteShort(0x0102);
  EXPECT_EQ(buf.ReadableBytes(), 2);
  // Two bytes come from the write and two from the zeroed storage behind it. The read position
  // ends at 4 with the write position at 2, hence the -2 below.
  EXPECT_EQ(buf.ReadInt(), 0x01020000);
  EXPECT_EQ(buf.ReadableBytes(), -2);
}

TEST(GByteBufTest, ReadPastTheStorageThrowsAndKeepsThePosition) {
  GByteBuf buf(Share({1, 2, 3}));
  buf.ReadByte();
  // From position 1 just two bytes are left. A failed read must not move the position, or
  // ReadShort below would not find 02 03.
  EXPECT_THROW(buf.ReadInt(), GByteBufOutOfRange);
  EXPECT_THROW(buf.ReadLong(), GByteBufOutOfRange);
  EXPECT_THROW(buf.ReadDouble(), GByteBufOutOfRange);
  EXPECT_THROW(buf.ReadBytes(3), GByteBufOutOfRange);
  EXPECT_EQ(buf.ReadOffset(), 1);
  EXPECT_EQ(buf.ReadShort(), 0x0203);
  EXPECT_THROW(buf.ReadByte(), GByteBufOutOfRange);
  buf.SkipRead(-10);
  EXPECT_THROW(buf.ReadByte(), GByteBufOutOfRange);  // a negative position is outside too
  // The position is still -7 here, yet the error is about the length: a negative length is refused
  // before the position is looked at.
  EXPECT_THROW(buf.ReadBytes(-1), GByteBufInvalidLength);
}

TEST(GByteBufTest, StringLengthBelowMinusOneIsInvalidAfterTheLengthBytes) {
  GByteBuf buf(Share({0xFF, 0xFE, 'a', 'b'}));
  EXPECT_THROW(buf.ReadString(), GByteBufInvalidLength);
  // FF FE is -2, which is neither a length nor the null mark. The two length bytes stay consumed,
  // unlike the overrun in the next test, which puts the position back.
  EXPECT_EQ(buf.ReadOffset(), 2);
}

TEST(GByteBufTest, StringRunningPastTheStorageThrowsAndLeavesThePositionBeforeIt) {
  GByteBuf buf(Share({0, 5, 'a', 'b'}));
  EXPECT_THROW(buf.ReadString(), GByteBufOutOfRange);
  EXPECT_EQ(buf.ReadOffset(), 0);
}

TEST(GByteBufTest, MalformedUtf8ReadsAsReplacementCharacters) {
  GByteBuf buf(Share({0, 3, 'a', 0xFF, 'b', 0, 2, 0xC3, 'A'}));
  EXPECT_EQ(buf.ReadString(), u"a\uFFFDb");
  // C3 announces a two-byte letter but 'A' cannot continue it, so the lead byte is replaced and
  // 'A' must survive.
  const std::optional<std::u16string> truncated = buf.ReadString();
  ASSERT_TRUE(truncated);
  EXPECT_EQ(truncated->front(), u'\uFFFD');
  EXPECT_EQ(truncated->back(), u'A');
}

TEST(GByteBufTest, StringOfMoreThan32767Utf8BytesIsRefusedAndNothingIsWritten) {
  GByteBuf buf;
  buf.WriteString(std::u16string(32767, u'x'));
  // 32767 is the largest count the signed 16-bit length can hold; the 2 is that length itself.
  EXPECT_EQ(buf.WriteOffset(), 2 + 32767);
  EXPECT_EQ(buf.ReadString()->size(), 32767u);

  const int32_t before = buf.WriteOffset();
  const size_t capacity = buf.GetBytes()->size();
  EXPECT_THROW(buf.WriteString(std::u16string(32768, u'x')), GByteBufStringTooLong);
  // 16384 characters, but 32768 bytes of UTF-8.
  EXPECT_THROW(buf.WriteString(std::u16string(16384, u'\u00E9')), GByteBufStringTooLong);
  EXPECT_EQ(buf.WriteOffset(), before);
  // The size is refused before any growth, so the capacity stays too.
  EXPECT_EQ(buf.GetBytes()->size(), capacity);
}

TEST(GByteBufTest, WritesAtANegativePositionOrOfAForeignSliceThrowAndWriteNothing) {
  GByteBuf buf(4);
  const Bytes source = {1, 2, 3};
  EXPECT_THROW(buf.WriteBytes(source, 2, 2), GByteBufOutOfRange);
  EXPECT_THROW(buf.WriteBytes(source, -1, 1), GByteBufOutOfRange);
  EXPECT_THROW(buf.WriteBytes(source, 0, -1), GByteBufOutOfRange);
  EXPECT_EQ(buf.WriteOffset(), 0);

  buf.SkipWrite(-1);
  // The four bytes would end at 3, within the storage, but the start at -1 is enough to refuse the
  // write.
  EXPECT_THROW(buf.WriteInt(1), GByteBufOutOfRange);
  EXPECT_THROW(buf.WriteByte(uint8_t{1}), GByteBufOutOfRange);
  EXPECT_THROW(buf.WriteBytes(source), GByteBufOutOfRange);
  EXPECT_EQ(buf.WriteOffset(), -1);
  EXPECT_THAT(*buf.GetBytes(), ElementsAre(0, 0, 0, 0));
}

TEST(GByteBufTest, WritingTheBufferIntoItselfSurvivesGrowth) {
  GByteBuf buf(Share({1, 2, 3}));
  // The source is the storage that growth replaces: it needs 6 bytes of 3. The old array has to
  // outlive the copying.
  buf.WriteBytes(*buf.GetBytes());
  EXPECT_THAT(buf.GetCopy(), ElementsAre(1, 2, 3, 1, 2, 3));
}

TEST(GByteBufTest, BadConstructionIsRefused) {
  EXPECT_THROW(GByteBuf{-1}, GByteBufInvalidLength);
  EXPECT_THROW(GByteBuf{SharedBytes{}}, std::invalid_argument);
}

}  // namespace
}  // namespace g::utils

/*
 * Checks the packed form of a text table: two mask bytes, then a gzip member whose first four and
 * last four bytes are XORed with those masks. The scrambling is pinned on hand-written bytes, then
 * text goes through Pack and back through Unpack, and last Unpack gets short, damaged and
 * oversized files. Files too short to unscramble and faults found by the gzip layer raise
 * different exception types, which the tests tell apart.
 */
#include <tarnel/game/Loc/Export/txt/TXTFile.h>

#include <gtest/gtest.h>

#include <vector>

#include <tarnel/game/Loc/Export/txt/GTXTError.h>
#include <tarnel/game/Loc/Export/txt/utils/GCompressUtil.h>
#include "tests/game/Loc/LocTestSupport.h"

using g::txt::TXTFile;
using loc_test::Bytes;

namespace {

TEST(TXTFileTest, ScrambleChangesTheBytesTheMasksSay) {
  struct Case {
    int8_t a, b;
    std::vector<uint8_t> expected;
  };
  // A plain gzip header and trailer around two bytes of data.
  const std::vector<uint8_t> plain = {0x1F, 0x8B, 0x08, 0x00, 0xAA, 0xBB, 0x11, 0x22, 0x33, 0x44};
  // A mask acts as a signed byte widened to 32 bits and laid big-endian over four bytes, so a
  // positive mask changes one byte and a negative one all four: 0x85 widens to FF FF FF 85, which
  // turns 1F 8B 08 00 into E0 74 F7 85. Mask b does the same to the last four bytes: 0x44 ^ 0x3C =
  // 0x78.
  const Case cases[] = {
      {0, 0, plain},
      {static_cast<int8_t>(0x85), 0, {0xE0, 0x74, 0xF7, 0x85, 0xAA, 0xBB, 0x11, 0x22, 0x33, 0x44}},
      {0x05, 0x3C, {0x1F, 0x8B, 0x08, 0x05, 0xAA, 0xBB, 0x11, 0x22, 0x33, 0x78}},
      {0, -1, {0x1F, 0x8B, 0x08, 0x00, 0xAA, 0xBB, 0xEE, 0xDD, 0xCC, 0xBB}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.a} << " " << int{c.b});
    std::vector<uint8_t> payload = plain;
    TXTFile::Scramble(payload, c.a, c.b);
    EXPECT_EQ(payload, c.expected);
    TXTFile::Scramble(payload, c.a, c.b);
    EXPECT_EQ(payload, plain);  // its own inverse
  }
}

TEST(TXTFileTest, PackedTextUnpacksWithAnyMasks) {
  const std::vector<uint8_t> text = Bytes("id\tval\nhello\tHello\n");
  for (auto [a, b] : {std::pair<int, int>{0, 0}, {0x7F, 0x01}, {-128, -1}, {0x85, 0x3C}}) {
    SCOPED_TRACE(testing::Message() << a << " " << b);
    std::vector<uint8_t> file = TXTFile::Pack(text, static_cast<int8_t>(a), static_cast<int8_t>(b));
    EXPECT_EQ(file[0], static_cast<uint8_t>(a));
    EXPECT_EQ(file[1], static_cast<uint8_t>(b));
    EXPECT_EQ(TXTFile::Unpack(file), text);
  }
}

TEST(TXTFileTest, ZeroMasksLeavePlainGzipWithoutATimeStamp) {
  const std::vector<uint8_t> text = Bytes("id\tval\n");
  std::vector<uint8_t> file = TXTFile::Pack(text, 0, 0);
  std::vector<uint8_t> gzip(file.begin() + 2, file.end());
  EXPECT_EQ(g::utils::GCompressUtil::DecompressBytes(gzip), text);
  // Bytes 4 to 7 are the gzip time field; a real time there would make two packs of one text
  // differ.
  EXPECT_EQ(std::vector<uint8_t>(gzip.begin() + 4, gzip.begin() + 8), std::vector<uint8_t>(4, 0));
  EXPECT_EQ(TXTFile::Pack(text, 0, 0), file);  // the same text packs to the same bytes
}

TEST(TXTFileTest, ShortOrDamagedFilesAreRefusedWhole) {
  for (const std::vector<uint8_t>& file :
       {std::vector<uint8_t>{}, {0x00}, {0x00, 0x00}, {0x00, 0x00, 0x1F, 0x8B, 0x08}}) {
    SCOPED_TRACE(file.size());
    EXPECT_THROW(TXTFile::Unpack(file), g::txt::GTXTOutOfRange);
  }
  std::vector<uint8_t> file = TXTFile::Pack(Bytes("id\tval\na\tb\n"), 0x11, 0x22);
  std::vector<uint8_t> wrongMask = file;
  wrongMask[0] = 0x31;  // the flags byte unscrambles to 0x20, a reserved bit
  EXPECT_THROW(TXTFile::Unpack(wrongMask), g::utils::GCompressError);
  std::vector<uint8_t> damagedTrailer = file;
  // The trailer is four CRC bytes and then four length bytes, so this one lies outside the bytes
  // that mask b covers.
  damagedTrailer[damagedTrailer.size() - 6] ^= 0x01;  // CRC
  EXPECT_THROW(TXTFile::Unpack(damagedTrailer), g::utils::GCompressError);
}

// A small file that would inflate to 64 MiB: refused at the limit, naming it, without
// inflating the rest. A table of exactly the limit still reads.
TEST(TXTFileTest, ATableThatInflatesPastTheLimitIsRefused) {
  // Deflate shrinks by about 1000 to 1 at best, so this packs to roughly 65 KiB.
  const std::vector<uint8_t> huge(64u << 20, '\t');
  const std::vector<uint8_t> bomb = TXTFile::Pack(huge, TXTFile::kDefaultMaskA, 0);
  ASSERT_LT(bomb.size(), 100u << 10);
  try {
    TXTFile::Unpack(bomb);
    FAIL() << "a 64 MiB text was unpacked";
  } catch (const g::utils::GCompressLimitError& e) {
    EXPECT_NE(std::string(e.what()).find("more than the limit of 8388608 bytes"), std::string::npos)
        << e.what();
  }
  const std::vector<uint8_t> large(TXTFile::kMaxTextBytes, 'x');
  EXPECT_EQ(TXTFile::Unpack(TXTFile::Pack(large, 0, 0)).size(), TXTFile::kMaxTextBytes);
  const std::vector<uint8_t> over(TXTFile::kMaxTextBytes + 1, 'x');
  EXPECT_THROW(TXTFile::Unpack(TXTFile::Pack(over, 0, 0)), g::utils::GCompressLimitError);
}

}  // namespace

/*
 * Checks GCompressUtil, which turns bytes into a gzip member and back, against fixed header and
 * trailer bytes, the gzip command and zlib's own header writer. Helpers build repeatable inputs,
 * so a failure can be run again on the same data. The damage tests start from a valid member,
 * change one thing and expect an exception. Members carry the time they were made, so two of them
 * are compared past the ten header bytes.
 */
#include <tarnel/game/Loc/Export/txt/utils/GCompressUtil.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <tarnel/game/Loc/Export/txt/utils/GRandom.h>
#include "tests/support/TempDir.h"

namespace g::utils {
namespace {

using ::testing::ElementsAre;
using Bytes = std::vector<uint8_t>;

Bytes Text(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

// Bytes that compress somewhat, like a table: a few words in a seeded order.
Bytes TableLike(size_t size) {
  static const char* const words[] = {"score\t", "best ", "player\n", "lévél ", "menu "};
  GRandom random(7);
  std::string text;
  while (text.size() < size) text += words[random.nextInt(5)];
  // The loop overshoots by part of a word. The cut may split a two-byte letter, which does no harm
  // since the data is handled as bytes.
  text.resize(size);
  return Text(text);
}

// Hardly compressible, unlike TableLike, so the packed form is large too. The fixed seed gives the
// same bytes at each call.
Bytes Noise(size_t size) {
  Bytes bytes(size);
  GRandom(99).nextBytes(bytes);
  return bytes;
}

uint32_t LittleEndian32(const Bytes& bytes, size_t at) {
  return uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 |
         uint32_t{bytes[at + 3]} << 24;
}

TEST(GCompressUtilTest, RoundTripsEmptySmallAndMultiPieceInputs) {
  // 4096 and 4097 sit on either side of a 4096-byte piece; the megabyte of zeros is tiny when
  // packed and has to grow a lot on the way back.
  const Bytes inputs[] = {
      {}, {42}, TableLike(4096), TableLike(4097), Noise(100000), Bytes(1 << 20, 0)};
  for (const Bytes& input : inputs) {
    SCOPED_TRACE(input.size());
    EXPECT_EQ(GCompressUtil::DecompressBytes(GCompressUtil::Compress(input)), input);
  }
}

TEST(GCompressUtilTest, WritesAPlainHeaderWithTheCurrentTimeAndAMatchingTrailer) {
  // The member's time has whole seconds, so it is checked against a range: the clock may tick
  // during Compress.
  const uint32_t before = static_cast<uint32_t>(std::time(nullptr));
  const Bytes member = GCompressUtil::Compress(Text("abc"));
  const uint32_t after = static_cast<uint32_t>(std::time(nullptr));
  // Ten header bytes and eight trailer bytes, the least that the fixed offsets below rely on.
  ASSERT_GE(member.size(), 18u);
  EXPECT_THAT(Bytes(member.begin(), member.begin() + 4), ElementsAre(0x1F, 0x8B, 0x08, 0x00));
  EXPECT_GE(LittleEndian32(member, 4), before);
  EXPECT_LE(LittleEndian32(member, 4), after);
  EXPECT_EQ(member[8], 0x00);
  EXPECT_EQ(member[9], 0xFF);
  // The trailer is the CRC of the plain bytes and then their count, both little-endian.
  EXPECT_EQ(LittleEndian32(member, member.size() - 8), 0x352441C2u);  // CRC-32 of "abc"
  EXPECT_EQ(LittleEndian32(member, member.size() - 4), 3u);
}

TEST(GCompressUtilTest, EmptyInputMakesACompleteMemberWithZeroTrailer) {
  const Bytes member = GCompressUtil::Compress({});
  // 10 + 2 + 8: an empty deflate stream still takes two bytes.
  ASSERT_GE(member.size(), 20u);  // header, the smallest deflate stream, trailer
  EXPECT_EQ(LittleEndian32(member, member.size() - 8), 0u);
  EXPECT_EQ(LittleEndian32(member, member.size() - 4), 0u);
  EXPECT_TRUE(GCompressUtil::DecompressBytes(member).empty());
}

TEST(GCompressUtilTest, SlicesWorkLikeTheWholeArrayOfTheSameBytes) {
  const Bytes plain = TableLike(5000);  // not a multiple of 4096
  const Bytes member = GCompressUtil::Compress(plain);
  Bytes around = Noise(7);
  around.insert(around.end(), member.begin(), member.end());
  // Without the count, these bytes would be read as a broken further member.
  around.insert(around.end(), {0xAA, 0xBB, 0xCC});
  EXPECT_EQ(GCompressUtil::DecompressBytes(around, 7, static_cast<int32_t>(member.size())), plain);

  Bytes padded = Noise(3);
  padded.insert(padded.end(), plain.begin(), plain.end());
  padded.push_back(0);
  const Bytes sliced = GCompressUtil::Compress(padded, 3, static_cast<int32_t>(plain.size()));
  EXPECT_EQ(GCompressUtil::DecompressBytes(sliced), plain);
  // The first ten bytes hold the time, which may differ between the two calls; the data and
  // trailer must be identical.
  EXPECT_EQ(Bytes(sliced.begin() + 10, sliced.end()), Bytes(member.begin() + 10, member.end()));
}

TEST(GCompressUtilTest, SliceOutsideTheArrayIsOutOfRange) {
  const Bytes member = GCompressUtil::Compress(Text("x"));
  const auto size = static_cast<int32_t>(member.size());
  // The last pair is refused even though it asks for no bytes, because it starts past the end.
  // Starting exactly at the end is allowed, as the check after the loop shows.
  const std::pair<int32_t, int32_t> slices[] = {{-1, 1},   {0, -1},   {0, size + 1},
                                                {size, 1}, {1, size}, {size + 1, 0}};
  for (const auto& [offset, count] : slices) {
    SCOPED_TRACE(testing::Message() << offset << "+" << count);
    EXPECT_THROW(GCompressUtil::DecompressBytes(member, offset, count), std::out_of_range);
    EXPECT_THROW(GCompressUtil::Compress(member, offset, count), std::out_of_range);
  }
  EXPECT_TRUE(GCompressUtil::DecompressBytes(GCompressUtil::Compress(member, size, 0)).empty());
}

// Runs the system's gzip on a named file in a fresh folder, so that the member carries the
// file name (FNAME) as gzip writes it by default.
std::optional<Bytes> GzipWithTheTool(const Bytes& content, const std::string& flags) {
  const tarnel::test::TempDir temp("tarnel-gzip");
  const std::filesystem::path& folder = temp.Path();
  const std::filesystem::path file = folder / "loc_English.txt";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before gzip reads it.
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(content.data()),
             static_cast<std::streamsize>(content.size()));
  const std::string command =
      "cd '" + folder.string() + "' && gzip -c " + flags + " loc_English.txt 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  Bytes out;
  uint8_t chunk[4096];
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) {
    out.insert(out.end(), chunk, chunk + n);
  }
  const int status = pclose(pipe);
  // A missing command shows up here and not at popen, which succeeds once the shell starts; the
  // caller then skips the test.
  if (status != 0 || out.empty()) return std::nullopt;
  return out;
}

TEST(GCompressUtilTest, GzipToolOutputWithAFileNameDecompresses) {
  const Bytes plain = TableLike(20000);
  for (const std::string flags : {"", "-1", "-9"}) {
    SCOPED_TRACE(flags);
    const std::optional<Bytes> gz = GzipWithTheTool(plain, flags);
    if (!gz) GTEST_SKIP() << "the gzip command is not available";
    ASSERT_GT(gz->size(), 10u);
    EXPECT_EQ((*gz)[3] & 0x08, 0x08) << "gzip should have stored the file name";
    EXPECT_EQ(GCompressUtil::DecompressBytes(*gz), plain);
  }
}

// A member with every optional header field, written by zlib itself.
Bytes MemberWithAllHeaderFields(const Bytes& plain) {
  z_stream stream{};
  // Window bits of 31 are 15 for the largest window plus 16 to ask zlib for a gzip wrapper.
  EXPECT_EQ(deflateInit2(&stream, 6, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY), Z_OK);
  // One subfield: a two-byte id, its length 4 in little-endian order, and four data bytes.
  Bytes extra = {'T', 'a', 4, 0, 1, 2, 3, 4};
  std::string name = "loc_French.txt";
  std::string comment = "made for a test";
  // zlib keeps a pointer to this struct and reads it during deflate, so the struct and the buffers
  // it points to must live until then.
  gz_header header{};
  header.text = 1;
  header.time = 1234567890;
  header.os = 3;
  header.extra = extra.data();
  header.extra_len = static_cast<uInt>(extra.size());
  header.name = reinterpret_cast<Bytef*>(name.data());
  header.comment = reinterpret_cast<Bytef*>(comment.data());
  header.hcrc = 1;
  EXPECT_EQ(deflateSetHeader(&stream, &header), Z_OK);
  // Asked for after the header is set, so that the bound covers the extra fields and one deflate
  // call can finish the stream.
  Bytes out(deflateBound(&stream, static_cast<uLong>(plain.size())));
  stream.next_in = const_cast<Bytef*>(plain.data());
  stream.avail_in = static_cast<uInt>(plain.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

TEST(GCompressUtilTest, SkipsEveryOptionalHeaderFieldAndChecksTheHeaderCrc) {
  const Bytes plain = TableLike(3000);
  Bytes member = MemberWithAllHeaderFields(plain);
  ASSERT_EQ(member[3], 0x1F);  // FTEXT, FHCRC, FEXTRA, FNAME, FCOMMENT
  EXPECT_EQ(GCompressUtil::DecompressBytes(member), plain);

  Bytes badName = member;
  // The fixed header takes 10 bytes, the extra field's length 2 and its data 8, so the name starts
  // at 20. Its text does not affect the output, so the header CRC alone can reveal the change.
  badName[12 + 8] ^= 0x01;  // a letter of the file name, covered by the header CRC
  EXPECT_THROW(GCompressUtil::DecompressBytes(badName), GCompressError);
}

TEST(GCompressUtilTest, ConcatenatedMembersDecompressToTheirJoinedContents) {
  Bytes both = GCompressUtil::Compress(Text("first "));
  const Bytes second = GCompressUtil::Compress(Text("second"));
  both.insert(both.end(), second.begin(), second.end());
  EXPECT_EQ(GCompressUtil::DecompressBytes(both), Text("first second"));
}

struct Damage {
  const char* name;
  // Works on a fresh copy of the valid member, so damages do not add up.
  std::function<void(Bytes&)> apply;
};

TEST(GCompressUtilTest, InvalidGzipFailsWithAnErrorAndNoOutput) {
  const Bytes good = GCompressUtil::Compress(TableLike(10000));
  // Byte 10 is the first of the deflate data; its bits 1 and 2 give the block type, and setting
  // both makes 3, which deflate reserves. The last two cases leave the member whole and add bytes
  // after it: anything there must be a complete member.
  const Damage damages[] = {
      {"wrong magic", [](Bytes& b) { b[1] = 0x8C; }},
      {"method other than deflate", [](Bytes& b) { b[2] = 0x07; }},
      {"reserved flag bit", [](Bytes& b) { b[3] |= 0x20; }},
      {"corrupt deflate data", [](Bytes& b) { b[b.size() / 2] ^= 0xFF; }},
      {"block type 3", [](Bytes& b) { b[10] |= 0x06; }},
      {"ends inside the data", [](Bytes& b) { b.resize(b.size() / 2); }},
      {"ends inside the trailer", [](Bytes& b) { b.pop_back(); }},
      {"ends inside the header", [](Bytes& b) { b.resize(6); }},
      {"empty", [](Bytes& b) { b.clear(); }},
      {"trailing garbage", [](Bytes& b) { b.push_back(0x00); }},
      {"trailing partial member",
       [](Bytes& b) {
         b.insert(b.end(), {0x1F, 0x8B, 0x08});
       }},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    Bytes bad = good;
    damage.apply(bad);
    EXPECT_THROW(GCompressUtil::DecompressBytes(bad), GCompressError);
  }
}

TEST(GCompressUtilTest, FlippingAnyTrailerByteMakesDecompressionFail) {
  const Bytes good = GCompressUtil::Compress(TableLike(6000));
  // Steps 1 to 4 from the end hit the length and 5 to 8 the CRC, so both checks are covered in
  // every byte.
  for (size_t back = 1; back <= 8; ++back) {
    SCOPED_TRACE(back);
    Bytes bad = good;
    bad[bad.size() - back] ^= 0x01;
    EXPECT_THROW(GCompressUtil::DecompressBytes(bad), GCompressError);
  }
}

TEST(GCompressUtilTest, ErrorMessageNamesTheFault) {
  Bytes bad = GCompressUtil::Compress(Text("abc"));
  bad[bad.size() - 8] ^= 0x01;
  try {
    GCompressUtil::DecompressBytes(bad);
    FAIL() << "no error";
  } catch (const GCompressError& error) {
    EXPECT_THAT(error.what(), ::testing::HasSubstr("check"));  // zlib: "incorrect data check"
  }
}

}  // namespace
}  // namespace g::utils

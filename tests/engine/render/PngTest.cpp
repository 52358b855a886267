/*
 * Checks PNG encoding and decoding on raw bytes. Round trips show that the two sides agree with
 * each other, and stored fixtures test the decoder on formats that are not produced here. The
 * remaining tests hand in damaged files, oversized headers and bad arguments, where the expected
 * outcome is an empty result together with a log line.
 */
#include <tarnel/engine/render/Png.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <tarnel/base/Log.h>

namespace tarnel {
namespace {

// A missing file yields an empty vector rather than an error here; the ASSERT_TRUE on the decoded
// result then stops the test.
std::vector<uint8_t> ReadFixture(const std::string& name) {
  const auto path = std::filesystem::path(TARNEL_SOURCE_DIR) / "tests/engine/fixtures/png" / name;
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The CRC-32 that PNG chunks use, computed bit by bit. The tests need it to re-sign a header they
// have altered.
uint32_t Crc32(const uint8_t* data, size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    // Subtracting the low bit from 0 gives all ones when it is set and zero when not, so the
    // polynomial is applied without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Neighbouring bytes differ and the sequence shifts every 32 bytes, so misplaced rows or swapped
// channels show up in a comparison.
std::vector<uint8_t> Pattern(int width, int height, int channels) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * channels);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>((i * 37) ^ (i >> 5));
  return pixels;
}

TEST(PngTest, RoundTripKeepsEveryPixelForRgbAndRgba) {
  for (int channels : {3, 4}) {
    const auto pixels = Pattern(37, 23, channels);
    const auto bytes = EncodePng(pixels.data(), 37, 23, channels);
    ASSERT_FALSE(bytes.empty());
    const auto decoded = DecodePng(bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 37);
    EXPECT_EQ(decoded->height, 23);
    EXPECT_EQ(decoded->channels, channels);
    EXPECT_EQ(decoded->pixels, pixels) << channels << " channels";
  }
}

TEST(PngTest, EncodeReadsRowsWithAStride) {
  // A 4x2 RGB picture inside rows of 16 bytes: the padding must not reach the file.
  std::vector<uint8_t> padded(32, 0xEE);
  for (int y = 0; y < 2; ++y)
    for (int i = 0; i < 12; ++i) padded[y * 16 + i] = static_cast<uint8_t>(y * 12 + i);
  // Each row has 12 bytes of picture and 4 of padding. Reading them as packed would put 0xEE where
  // the value 12 is expected.
  const auto decoded = DecodePng(EncodePng(padded.data(), 4, 2, 3, 16));
  ASSERT_TRUE(decoded);
  for (int i = 0; i < 24; ++i) EXPECT_EQ(decoded->pixels[i], i);
}

TEST(PngTest, GreyPicturesDecodeToRgb) {
  const std::vector<uint8_t> grey = {0, 100, 255, 7};
  const auto decoded = DecodePng(EncodePng(grey.data(), 2, 2, 1));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->channels, 3);
  EXPECT_EQ(decoded->pixels,
            (std::vector<uint8_t>{0, 0, 0, 100, 100, 100, 255, 255, 255, 7, 7, 7}));
}

// Files written by a separate encoder (fixtures/png/make_fixtures.py, plain zlib).
TEST(PngTest, DecodesPaletteWithTransparencyToRgba) {
  const auto decoded = DecodePng(ReadFixture("palette_trns.png"));
  ASSERT_TRUE(decoded);
  ASSERT_EQ(decoded->channels, 4);
  ASSERT_EQ(decoded->width, 4);
  ASSERT_EQ(decoded->height, 2);
  // The second row is the first one mirrored. The fully transparent entry keeps its white colour,
  // so all four channels are compared.
  const std::vector<uint8_t> expected = {255, 0,   0,   255, 0, 255, 0,   255, 0, 0,  255,
                                         128, 255, 255, 255, 0, 255, 255, 255, 0, 0,  0,
                                         255, 128, 0,   255, 0, 255, 255, 0,   0, 255};
  EXPECT_EQ(decoded->pixels, expected);
}

TEST(PngTest, DecodesSixteenAndOneBitGrey) {
  const auto deep = DecodePng(ReadFixture("gray16.png"));
  ASSERT_TRUE(deep);
  ASSERT_EQ(deep->channels, 3);
  // Samples of 16 bits come out as 8, and grey is widened to three equal channels.
  EXPECT_EQ(deep->pixels, (std::vector<uint8_t>{0, 0, 0, 128, 128, 128, 255, 255, 255}));

  const auto bits = DecodePng(ReadFixture("gray1.png"));
  ASSERT_TRUE(bits);
  ASSERT_EQ(bits->width, 8);
  const int expected[8] = {255, 0, 255, 255, 0, 0, 255, 0};
  for (int x = 0; x < 8; ++x) EXPECT_EQ(bits->pixels[x * 3], expected[x]) << x;
}

TEST(PngTest, DecodesInterlacedFiles) {
  const auto decoded = DecodePng(ReadFixture("rgb_interlaced.png"));
  ASSERT_TRUE(decoded);
  ASSERT_EQ(decoded->width, 5);
  ASSERT_EQ(decoded->channels, 3);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) {
      // Each pixel's colour states its own position, for example (150, 100, 100) at x = 3, y = 2,
      // so a pixel put in the wrong place by an interlacing pass is noticed.
      const uint8_t* p = decoded->pixels.data() + (y * 5 + x) * 3;
      EXPECT_EQ(p[0], 50 * x);
      EXPECT_EQ(p[1], 50 * y);
      EXPECT_EQ(p[2], 100);
    }
}

TEST(PngTest, BadBytesGiveNothingAndALogLine) {
  const auto good = EncodePng(Pattern(64, 64, 3).data(), 64, 64, 3);
  std::vector<uint8_t> truncated(good.begin(),
                                 good.begin() + static_cast<ptrdiff_t>(good.size() / 2));
  std::vector<uint8_t> corrupt = good;
  // Starts past the 33 bytes of signature and header, so the damage falls in what follows them.
  // XOR with a non-zero value changes each byte it touches.
  for (size_t i = 60; i < corrupt.size() - 20; i += 7) corrupt[i] ^= 0x5A;
  // The signature is 8 bytes and the header chunk 25: length 4, type 4, data 13, checksum 4.
  std::vector<uint8_t> headerOnly(good.begin(), good.begin() + 33);
  const std::vector<uint8_t> notPng = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0};

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {{"empty", {}},
                        {"not a PNG", notPng},
                        {"signature only", {good.begin(), good.begin() + 8}},
                        {"header only", headerOnly},
                        {"truncated", truncated},
                        {"corrupt", corrupt}};
  for (const Case& c : cases) {
    // A fresh capture for each case, so a line logged for an earlier one can't satisfy the check.
    LogCapture log;
    EXPECT_FALSE(DecodePng(c.bytes)) << c.name;
    EXPECT_TRUE(log.Contains("[Png] decode")) << c.name;
  }
}

// A valid header that claims a huge picture must be refused before any pixel memory is taken.
TEST(PngTest, RefusesHugeDimensions) {
  auto bytes = EncodePng(Pattern(2, 2, 3).data(), 2, 2, 3);
  const auto patch = [&](uint32_t width, uint32_t height) {
    std::vector<uint8_t> b = bytes;
    for (int i = 0; i < 4; ++i) {
      // PNG stores numbers with the high byte first; width sits at offset 16 and height at 20.
      b[16 + i] = static_cast<uint8_t>(width >> (24 - 8 * i));
      b[20 + i] = static_cast<uint8_t>(height >> (24 - 8 * i));
    }
    // Fix the IHDR checksum so only the size is wrong.
    const uint32_t crc = Crc32(b.data() + 12, 17);
    for (int i = 0; i < 4; ++i) b[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    return b;
  };
  // The first two sizes are extreme along one side, the third in total: 256 million pixels.
  for (auto [w, h] : {std::pair<uint32_t, uint32_t>{100000, 10}, {10, 20000}, {16000, 16000}}) {
    LogCapture log;
    EXPECT_FALSE(DecodePng(patch(w, h))) << w << "x" << h;
    EXPECT_TRUE(log.Contains("[Png] decode")) << w << "x" << h;
  }
}

TEST(PngTest, EncodeRefusesBadArguments) {
  const std::vector<uint8_t> pixels(16, 0);
  LogCapture log;
  EXPECT_TRUE(EncodePng(nullptr, 2, 2, 3).empty());
  EXPECT_TRUE(EncodePng(pixels.data(), 0, 2, 3).empty());
  // Five channels would need 20 bytes where the buffer has 16, so the call must be refused before
  // it reads any pixels.
  EXPECT_TRUE(EncodePng(pixels.data(), 2, 2, 5).empty());
  EXPECT_TRUE(EncodePng(pixels.data(), 2, 2, 3, 4).empty());  // stride shorter than a row
  // One line for each of the four refused calls.
  EXPECT_EQ(log.Count("[Png]"), 4u);
}

}  // namespace
}  // namespace tarnel

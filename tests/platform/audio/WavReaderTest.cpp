/*
 * Feeds WAV bytes to the reader and checks the samples, rate and channels it returns, or the fault
 * it refuses with. Files are put together in memory by WavBytes, one chunk at a time. ReadWav
 * reports a bad file by throwing WavError and DecodeWav by returning a failed Result, so the
 * broken files sit in one table that is run through both. The last test decodes the sounds in the
 * source tree instead.
 */
#include <tarnel/platform/audio/WavReader.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/platform/audio/WavBytes.h"

namespace tarnel {
namespace {

using test::WavBytes;

TEST(WavReader, ReadsSixteenBitStereoAsWritten) {
  // Six interleaved samples over two channels make 3 frames. The values include both ends of the
  // 16-bit range, so a clamp or a sign error would show.
  const WavSound sound = ReadWav(WavBytes::Pcm16(2, 44100, {1, -1, 32767, -32768, 0, 5}));
  EXPECT_EQ(sound.sampleRate, 44100);
  EXPECT_EQ(sound.channels, 2);
  EXPECT_EQ(sound.frames(), 3u);
  EXPECT_EQ(sound.samples, (std::vector<int16_t>{1, -1, 32767, -32768, 0, 5}));
}

TEST(WavReader, EightBitSamplesAreCentredOn128) {
  WavBytes w = WavBytes::Riff();
  w.Chunk("fmt ", WavBytes::Format(1, 8000, 8));
  // An eight-bit byte b becomes (b - 128) * 256: 0 gives -32768, 128 gives 0 and 255 gives 127 *
  // 256 = 32512, not 32767. The body is three bytes long, so a pad byte follows it that must not
  // become a fourth sample.
  w.Chunk("data", {0, 128, 255});
  const WavSound sound = ReadWav(w.Done());
  EXPECT_EQ(sound.samples, (std::vector<int16_t>{-32768, 0, 127 << 8}));
}

TEST(WavReader, SkipsUnknownChunksWithTheirPadding) {
  WavBytes w = WavBytes::Riff();
  // The chunk claims 3 bytes but takes up 4, so the next tag starts at offset 12 + 8 + 4 = 24. A
  // reader that steps by the claimed size alone would look for it at 23.
  w.Chunk("LIST", {'a', 'b', 'c'});  // odd: one pad byte follows
  w.Chunk("fmt ", WavBytes::Format(1, 22050, 16));
  w.Chunk("fact", {1, 0, 0, 0});
  w.Chunk("data", WavBytes::Samples16({7, 8}));
  EXPECT_EQ(ReadWav(w.Done()).samples, (std::vector<int16_t>{7, 8}));
}

TEST(WavReader, TakesTheExtensibleHeaderWithAPcmSubFormat) {
  std::vector<uint8_t> format = WavBytes::Format(2, 48000, 16, 0xFFFE);
  WavBytes extension;
  // The size counts what follows this field: 2 + 4 + 2 + 14 = 22 bytes. With the 16 basic bytes
  // and the field itself the chunk comes to 40.
  extension.U16(22);  // extension size
  extension.U16(16);  // valid bits
  extension.U32(3);   // channel mask
  extension.U16(1);   // sub-format: PCM, then the rest of the GUID
  // These bytes are left at zero, so the file is accepted on the strength of the two sub-format
  // bytes before them.
  for (int i = 0; i < 14; ++i) extension.bytes.push_back(0);
  format.insert(format.end(), extension.bytes.begin(), extension.bytes.end());
  WavBytes w = WavBytes::Riff();
  w.Chunk("fmt ", format);
  w.Chunk("data", WavBytes::Samples16({1, 2}));
  const WavSound sound = ReadWav(w.Done());
  EXPECT_EQ(sound.channels, 2);
  EXPECT_EQ(sound.sampleRate, 48000);
}

// One broken file and the fault it must give. The name becomes part of a test name, so it has to
// be unique and made of letters and digits.
struct BadWav {
  std::string name;
  std::vector<uint8_t> bytes;
  WavFault fault;
};

// The first two cases are raw bytes, as Done needs at least 8 bytes to write its size into. The
// others end with Done, so their RIFF size is right and the fault comes from the one thing the
// case breaks.
std::vector<BadWav> BadWavs() {
  std::vector<BadWav> cases;
  cases.push_back({"Empty", {}, WavFault::NotRiff});
  cases.push_back({"Png", {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13}, WavFault::NotRiff});
  {
    WavBytes w = WavBytes::Riff();
    // Offset 8 follows the four bytes of "RIFF" and the four of the size, so this is the W of
    // "WAVE".
    w.bytes[8] = 'A';  // "AAVE"
    cases.push_back({"RiffOfAnotherKind", w.Done(), WavFault::NotRiff});
  }
  {
    WavBytes w = WavBytes::Riff();
    w.Chunk("fmt ", WavBytes::Format(1, 22050, 16));
    // Three samples are 6 bytes, but the chunk header claims 1000.
    w.Chunk("data", WavBytes::Samples16({1, 2, 3}), 1000);
    cases.push_back({"DataLongerThanTheFile", w.Done(), WavFault::Truncated});
  }
  {
    WavBytes w = WavBytes::Riff();
    // The largest size the int parameter can claim, since a negative one means the real size.
    // Added to an offset in signed 32-bit arithmetic it would overflow, so a bounds check must not
    // be written that way.
    w.Chunk("fmt ", WavBytes::Format(1, 22050, 16), 0x7FFFFFFF);
    cases.push_back({"FormatSizeHuge", w.Done(), WavFault::Truncated});
  }
  {
    WavBytes w = WavBytes::Riff();
    // Samples cannot be understood before the format is known, so the order alone makes this file
    // bad even though both chunks are whole.
    w.Chunk("data", WavBytes::Samples16({1}));
    w.Chunk("fmt ", WavBytes::Format(1, 22050, 16));
    cases.push_back({"DataBeforeFormat", w.Done(), WavFault::NoFormat});
  }
  {
    WavBytes w = WavBytes::Riff();
    w.Chunk("LIST", {1, 2});
    // Both chunks are absent here, and the missing format is the one reported.
    cases.push_back({"NoChunkThatMatters", w.Done(), WavFault::NoFormat});
  }
  {
    WavBytes w = WavBytes::Riff();
    w.Chunk("fmt ", WavBytes::Format(1, 22050, 16));
    cases.push_back({"NoData", w.Done(), WavFault::NoData});
  }
  {
    WavBytes w = WavBytes::Riff();
    std::vector<uint8_t> format = WavBytes::Format(1, 22050, 16);
    // The bits-per-sample field occupies bytes 14 and 15 of the format, so 14 bytes cut off
    // exactly that field.
    format.resize(14);
    w.Chunk("fmt ", format);
    w.Chunk("data", WavBytes::Samples16({1}));
    cases.push_back({"ShortFormat", w.Done(), WavFault::BadFormat});
  }
  {
    std::vector<uint8_t> format = WavBytes::Format(2, 22050, 16);
    // Byte 12 is the low byte of the block align, which should be 2 * 16 / 8 = 4. A header that
    // contradicts itself is BadFormat, not Unsupported.
    format[12] = 3;  // block align of 3 for two 16-bit channels
    WavBytes w = WavBytes::Riff();
    w.Chunk("fmt ", format);
    w.Chunk("data", WavBytes::Samples16({1, 2}));
    cases.push_back({"BlockAlignDisagrees", w.Done(), WavFault::BadFormat});
  }
  // Headers that agree with themselves but describe sound the reader does not take. The last row
  // differs: its tag promises an extension that the 16-byte body does not hold.
  const struct {
    const char* name;
    int channels, rate, bits, tag;
  } unsupported[] = {
      {"Float", 1, 22050, 32, 3},
      {"Adpcm", 1, 22050, 4, 2},
      {"TwentyFourBit", 1, 44100, 24, 1},
      {"SixChannels", 6, 44100, 16, 1},
      {"NoChannels", 0, 44100, 16, 1},
      {"FourKilohertz", 1, 4000, 16, 1},
      {"ExtensibleWithoutExtension", 1, 44100, 16, 0xFFFE},
  };
  for (const auto& u : unsupported) {
    WavBytes w = WavBytes::Riff();
    w.Chunk("fmt ", WavBytes::Format(u.channels, u.rate, u.bits, u.tag));
    w.Chunk("data", WavBytes::Samples16({1, 2, 3, 4}));
    cases.push_back(
        {u.name, w.Done(), u.tag == 0xFFFE ? WavFault::BadFormat : WavFault::Unsupported});
  }
  return cases;
}

class WavReaderRefuses : public ::testing::TestWithParam<BadWav> {};

TEST_P(WavReaderRefuses, WithItsFault) {
  const BadWav& bad = GetParam();
  // Written out instead of EXPECT_THROW because the fault inside the error is checked too. FAIL
  // returns from the test, and an exception of another type would escape and fail it as well.
  try {
    ReadWav(bad.bytes);
    FAIL() << "read a broken file";
  } catch (const WavError& error) {
    EXPECT_EQ(error.fault(), bad.fault) << error.what();
  }
  // The Result form says the same in words and never throws.
  const Result<WavSound> decoded = DecodeWav(bad.bytes);
  // An assertion that stops the test, because error() is read next and needs a failed Result.
  ASSERT_FALSE(decoded);
  EXPECT_TRUE(decoded.error().message.starts_with(std::string(WavFaultName(bad.fault))))
      << decoded.error().message;
}

INSTANTIATE_TEST_SUITE_P(Faults, WavReaderRefuses, ::testing::ValuesIn(BadWavs()),
                         [](const auto& info) { return info.param.name; });

TEST(WavReader, EveryPrefixOfAGoodFileFailsCleanly) {
  // The file is 12 + (8 + 16) + (8 + 10) = 54 bytes, so the lengths 0 to 53 are tried. Cuts fall
  // inside tags, sizes and bodies, and only the refusal is checked, not which fault it is.
  const std::vector<uint8_t> good = WavBytes::Pcm16(1, 22050, {1, 2, 3, 4, 5});
  for (size_t n = 0; n < good.size(); ++n) {
    const std::vector<uint8_t> prefix(good.begin(), good.begin() + static_cast<long>(n));
    EXPECT_FALSE(DecodeWav(prefix)) << n << " bytes";
  }
}

// The game's own sounds are what the engine plays: 16-bit mono at 22.05 kHz, a fraction of a
// second each but the music.
TEST(WavReader, ReadsEveryShippedSound) {
  const std::filesystem::path folder = std::filesystem::path(TARNEL_SOURCE_DIR) / "assets/sounds";
  int read = 0;
  for (const char* name : {"tap", "pickup", "hit", "near_miss", "new_best", "music"}) {
    SCOPED_TRACE(name);
    std::ifstream in(folder / (std::string(name) + ".wav"), std::ios::binary);
    // A file that cannot be opened yields no bytes, which the decoder refuses, so a missing sound
    // fails below with its name in the trace.
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>()};
    const Result<WavSound> sound = DecodeWav(bytes);
    ASSERT_TRUE(sound) << sound.error().message;
    EXPECT_EQ(sound->channels, 1);
    EXPECT_EQ(sound->sampleRate, 22050);
    // The cast keeps the fraction: 2205 frames at 22050 Hz are 0.1 seconds, where whole-number
    // division would give 0.
    const double seconds = static_cast<double>(sound->frames()) / sound->sampleRate;
    EXPECT_GT(seconds, 0.02);
    EXPECT_LT(seconds, std::string(name) == "music" ? 10.0 : 1.0);
    ++read;
  }
  EXPECT_EQ(read, 6);
}

}  // namespace
}  // namespace tarnel

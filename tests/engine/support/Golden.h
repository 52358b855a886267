#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include <tarnel/engine/render/Png.h>
#include <tarnel/engine/render/Texture2D.h>

namespace tarnel::test {

// How far a pixel's channel may stray from its golden one. The renderer is deterministic
// software, so a picture matches exactly on the machines we build on; one level is allowed
// for rounding in a FreeType build of another point release. One wrong glyph fails.
inline constexpr int kGoldenLevels = 1;

inline std::filesystem::path GoldenPath(std::string_view fixture) {
  return std::filesystem::path(TARNEL_SOURCE_DIR) / "tests/engine/fixtures/golden" / fixture;
}

// Compares an RGB picture with the checked-in PNG tests/engine/fixtures/golden/<fixture>.
// With TARNEL_UPDATE_GOLDEN=1 it writes the picture to that file instead and marks the test
// skipped, so a run rewrites the fixtures of the tests it runs and no others (look at the
// picture before committing). Call it last in a test: a skip only ends this function.
inline void ExpectMatchesGolden(const Texture2D& picture, std::string_view fixture) {
  ASSERT_EQ(picture.channels(), 3) << "golden pictures are RGB";
  const std::filesystem::path path = GoldenPath(fixture);

  const char* update = std::getenv("TARNEL_UPDATE_GOLDEN");
  if (update && std::string_view(update) == "1") {
    const std::vector<uint8_t> bytes = picture.EncodePng();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    ASSERT_FALSE(bytes.empty() || out.fail()) << "cannot write " << path;
    GTEST_SKIP() << "rewrote " << path;
  }

  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
  const auto golden = DecodePng(bytes);
  ASSERT_TRUE(golden) << path << " is missing; run with TARNEL_UPDATE_GOLDEN=1 to make it";
  ASSERT_EQ(golden->width, picture.width());
  ASSERT_EQ(golden->height, picture.height());
  ASSERT_EQ(golden->channels, 3);

  int off = 0;
  int firstX = -1, firstY = -1, firstLevels = 0;
  const auto actual = picture.pixels();
  for (size_t i = 0; i < actual.size(); i += 3) {
    int worst = 0;
    for (size_t c = 0; c < 3; ++c)
      worst = std::max(worst, std::abs(int{actual[i + c]} - int{golden->pixels[i + c]}));
    if (worst <= kGoldenLevels) continue;
    if (off++ == 0) {
      const int pixel = static_cast<int>(i / 3);
      firstX = pixel % picture.width();
      firstY = pixel / picture.width();
      firstLevels = worst;
    }
  }
  if (off == 0) return;
  // The picture as drawn, beside the build, to look at next to the golden one.
  const std::filesystem::path drawn =
      std::filesystem::temp_directory_path() /
      (std::string("tarnel-golden-") + std::to_string(::getpid()) + "-" + std::string(fixture));
  const std::vector<uint8_t> drawnBytes = picture.EncodePng();
  std::ofstream(drawn, std::ios::binary)
      .write(reinterpret_cast<const char*>(drawnBytes.data()),
             static_cast<std::streamsize>(drawnBytes.size()));
  ADD_FAILURE() << off << " pixels differ from " << path << " by more than " << kGoldenLevels
                << " level; the first at (" << firstX << ", " << firstY << ") by " << firstLevels
                << " levels. The picture drawn: " << drawn;
}

}  // namespace tarnel::test

// Fuzzes the PNG decoder, which reads downloaded icons and screenshots: DecodePng and
// Texture2D::ReadPng on the input as it is and on a copy whose chunk checksums are made
// right (so that mutations get past the CRC check into the chunks and the pixel stream), and
// the encoder on the input taken as raw pixels. A picture that decodes must come back
// unchanged through EncodePng and DecodePng; bad data must leave a texture as it was.

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

#include <tarnel/base/Log.h>
#include <tarnel/engine/render/Png.h>
#include <tarnel/engine/render/Texture2D.h>

namespace {

using tarnel::DecodedImage;

// Broken invariants abort, so that libFuzzer keeps the input.
void Require(bool condition) {
  if (!condition) std::abort();
}

bool Same(const DecodedImage& a, const DecodedImage& b) {
  return a.width == b.width && a.height == b.height && a.channels == b.channels &&
         a.pixels == b.pixels;
}

uint32_t ReadBigEndian(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

void WriteBigEndian(uint8_t* p, uint32_t value) {
  p[0] = static_cast<uint8_t>(value >> 24);
  p[1] = static_cast<uint8_t>(value >> 16);
  p[2] = static_cast<uint8_t>(value >> 8);
  p[3] = static_cast<uint8_t>(value);
}

// The input with the PNG signature in front and the CRC of every whole chunk recomputed.
std::vector<uint8_t> WithGoodChecksums(std::span<const uint8_t> input) {
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> file(kSignature, kSignature + 8);
  const bool hasSignature =
      input.size() >= 8 && std::equal(kSignature, kSignature + 8, input.begin());
  file.insert(file.end(), input.begin() + (hasSignature ? 8 : 0), input.end());
  size_t at = 8;
  while (file.size() - at >= 12) {
    const uint32_t length = ReadBigEndian(&file[at]);
    if (length > file.size() - at - 12) break;
    const uLong crc = crc32(0L, &file[at + 4], static_cast<uInt>(length + 4));
    WriteBigEndian(&file[at + 8 + length], static_cast<uint32_t>(crc));
    at += 12 + size_t{length};
  }
  return file;
}

void Decode(std::span<const uint8_t> bytes) {
  const std::optional<DecodedImage> decoded = tarnel::DecodePng(bytes);

  // ReadPng takes the decoded picture or nothing at all.
  tarnel::Texture2D texture(3, 2, tarnel::TextureFormat::RGB24);
  texture.SetPixel32(1, 1, {9, 8, 7, 255});
  const std::vector<uint8_t> before(texture.pixels().begin(), texture.pixels().end());
  const bool loaded = texture.ReadPng(bytes);
  Require(loaded == decoded.has_value());
  if (!decoded) {
    Require(texture.width() == 3 && texture.height() == 2 &&
            texture.format() == tarnel::TextureFormat::RGB24);
    Require(
        std::equal(before.begin(), before.end(), texture.pixels().begin(), texture.pixels().end()));
    return;
  }

  const DecodedImage& image = *decoded;
  Require(image.width > 0 && image.height > 0 && image.width <= tarnel::kMaxImageSide &&
          image.height <= tarnel::kMaxImageSide &&
          int64_t{image.width} * image.height <= tarnel::kMaxImagePixels);
  Require(image.channels == 3 || image.channels == 4);
  Require(image.pixels.size() ==
          size_t(image.width) * size_t(image.height) * size_t(image.channels));
  Require(texture.width() == image.width && texture.height() == image.height &&
          texture.channels() == image.channels);
  Require(std::equal(image.pixels.begin(), image.pixels.end(), texture.pixels().begin(),
                     texture.pixels().end()));

  const std::vector<uint8_t> encoded =
      tarnel::EncodePng(image.pixels.data(), image.width, image.height, image.channels);
  Require(!encoded.empty());
  const std::optional<DecodedImage> again = tarnel::DecodePng(encoded);
  Require(again.has_value() && Same(*again, image));
}

// The input as pixels: the first bytes choose the channels, the width and the padding at the
// end of each row; the rest are the rows. The decoder gives grey as RGB and grey + alpha as
// RGBA, so each decoded pixel is compared with the expansion of the one that went in.
void Encode(std::span<const uint8_t> input) {
  if (input.size() < 3) return;
  const int channels = input[0] % 4 + 1;
  const int width = input[1] % 64 + 1;
  const size_t padding = input[2] % 8;
  const std::span<const uint8_t> pixels = input.subspan(3);
  const size_t stride = size_t(width) * size_t(channels) + padding;
  const int height = static_cast<int>(pixels.size() / stride);
  if (height == 0) return;
  const std::vector<uint8_t> encoded =
      tarnel::EncodePng(pixels.data(), width, height, channels, padding ? stride : 0);
  Require(!encoded.empty());
  const std::optional<DecodedImage> decoded = tarnel::DecodePng(encoded);
  Require(decoded.has_value());
  const bool alpha = channels == 2 || channels == 4;
  Require(decoded->width == width && decoded->height == height &&
          decoded->channels == (alpha ? 4 : 3));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint8_t* in = pixels.data() + size_t(y) * stride + size_t(x) * size_t(channels);
      const uint8_t* out = decoded->pixels.data() +
                           (size_t(y) * size_t(width) + size_t(x)) * size_t(decoded->channels);
      const bool grey = channels <= 2;
      Require(out[0] == in[0] && out[1] == in[grey ? 0 : 1] && out[2] == in[grey ? 0 : 2]);
      if (alpha) Require(out[3] == in[channels - 1]);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Every refused file is logged; the fuzzer does not need to see the lines.
  tarnel::Log::SetConsoleLevel(tarnel::LogLevel::Error);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> input(data, size);
  Decode(input);
  Decode(WithGoodChecksums(input));
  Encode(input);
  return 0;
}

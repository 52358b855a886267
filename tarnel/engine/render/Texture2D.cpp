/*
 * Keeps a picture's bytes together with a short list of resampled copies made from them. Non-const
 * access to the pixels clears that list and raises the revision, so a copy made earlier is not
 * served for changed pixels. Scaled refills the list on demand, even on a const texture. Sizes are
 * checked before memory is sized from them, and a refused size leaves an empty texture. PNG
 * loading builds a separate texture first and moves it in only on success.
 */
#include <tarnel/engine/render/Texture2D.h>

#include <algorithm>
#include <cmath>

#include <tarnel/base/Log.h>
#include <tarnel/engine/render/Png.h>
#include <tarnel/engine/render/ScaledImage.h>

namespace tarnel {

namespace {

constexpr const char* kModule = "Texture2D";

// A few sizes per texture: a sprite is usually drawn at one size, sometimes two (a button and
// its pressed state); more than that would be rebuilt each frame whatever the limit.
constexpr size_t kScaledCopies = 4;

uint8_t ToByte(float v) {
  // Rounds to nearest rather than truncating: 0.5 gives 127.5, which becomes 128.
  return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f));
}

bool ValidSize(int width, int height) {
  // The sides are checked first and the product is taken in 64 bits, so it cannot overflow. Zero
  // sides pass, as an empty texture is valid.
  return width >= 0 && height >= 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
         int64_t{width} * height <= kMaxImagePixels;
}

}  // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format) {
  Reinitialize(width, height, format);
}

Texture2D::Texture2D(int width, int height, TextureFormat format, std::vector<uint8_t> pixels)
    : m_format(format) {
  const int channelCount = format == TextureFormat::RGB24 ? 3 : 4;
  // ValidSize runs first, so a negative side never reaches the unsigned product. A 2x3 RGB24
  // picture must bring exactly 18 bytes.
  if (!ValidSize(width, height) ||
      pixels.size() != static_cast<size_t>(width) * height * channelCount) {
    Log::Error(kModule, "refused {} bytes as a {}x{} texture", pixels.size(), width, height);
    return;
  }
  m_width = width;
  m_height = height;
  m_pixels = std::move(pixels);
}

std::span<uint8_t> Texture2D::pixels() {
  // Copies are dropped when access is handed out, not when bytes are written. If Scaled runs
  // between the two, it caches the old pixels until CommitPixels.
  m_scaled.clear();
  ++m_revision;
  return m_pixels;
}

uint8_t* Texture2D::data() {
  m_scaled.clear();
  ++m_revision;
  return m_pixels.data();
}

void Texture2D::Reinitialize(int width, int height, TextureFormat format) {
  m_scaled.clear();
  ++m_revision;
  if (!ValidSize(width, height)) {
    Log::Error(kModule, "refused a {}x{} texture", width, height);
    width = 0;
    height = 0;
  }
  m_width = width;
  m_height = height;
  // Must precede the assign below, because channels() reads m_format.
  m_format = format;
  m_pixels.assign(static_cast<size_t>(width) * height * channels(), 0);
}

void Texture2D::CommitPixels() {
  m_scaled.clear();
  ++m_revision;
}

Color32 Texture2D::GetPixel32(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return Color32{0, 0, 0, 0};
  const uint8_t* p = Row(y) + static_cast<size_t>(x) * channels();
  return Color32{p[0], p[1], p[2], m_format == TextureFormat::RGBA32 ? p[3] : uint8_t{255}};
}

Color Texture2D::GetPixel(int x, int y) const {
  const Color32 c = GetPixel32(x, y);
  return Color{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

void Texture2D::SetPixel32(int x, int y, Color32 color) {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
  m_scaled.clear();
  ++m_revision;
  uint8_t* p =
      m_pixels.data() + static_cast<size_t>(y) * stride() + static_cast<size_t>(x) * channels();
  p[0] = color.r;
  p[1] = color.g;
  p[2] = color.b;
  if (m_format == TextureFormat::RGBA32) p[3] = color.a;
}

void Texture2D::SetPixel(int x, int y, Color color) {
  SetPixel32(x, y, Color32{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)});
}

std::vector<uint8_t> Texture2D::EncodePng() const {
  if (empty()) {
    Log::Error(kModule, "cannot encode an empty texture");
    return {};
  }
  // Qualified because the member of the same name hides the free function here.
  return tarnel::EncodePng(m_pixels.data(), m_width, m_height, channels());
}

Result<Texture2D> Texture2D::FromPng(std::span<const uint8_t> bytes) {
  std::optional<DecodedImage> decoded = DecodePng(bytes);
  if (!decoded) return Fail(fmt::format("the {} bytes are not a usable PNG", bytes.size()));
  return Texture2D(decoded->width, decoded->height,
                   decoded->channels == 4 ? TextureFormat::RGBA32 : TextureFormat::RGB24,
                   std::move(decoded->pixels));
}

bool Texture2D::ReadPng(std::span<const uint8_t> bytes) {
  Result<Texture2D> decoded = FromPng(bytes);
  if (!decoded) {
    Log::Warning(kModule, "ReadPng: {}", decoded.error().message);
    return false;
  }
  const FilterMode filterMode = m_filterMode;
  // The decoded texture brings its own revision and an empty copy list. Counting on from the old
  // revision keeps a reload from repeating a number already seen.
  const uint64_t revision = m_revision;
  *this = std::move(*decoded);
  m_filterMode = filterMode;
  m_revision = revision + 1;
  return true;
}

// The returned reference holds only while the copy stays in the list: a pixel change or enough
// other keys will drop it. With keys A, B, C, D, asking for C reorders them to C, A, B, D; a new
// key E then drops D.
const ScaledImage& Texture2D::Scaled(const ScaledImageKey& key) const {
  for (size_t i = 0; i < m_scaled.size(); ++i) {
    if (m_scaled[i]->key() == key) {
      // Most recent first, so the least recently drawn size is the one dropped.
      std::rotate(m_scaled.begin(), m_scaled.begin() + static_cast<ptrdiff_t>(i),
                  m_scaled.begin() + static_cast<ptrdiff_t>(i) + 1);
      return *m_scaled.front();
    }
  }
  if (m_scaled.size() >= kScaledCopies) m_scaled.pop_back();
  m_scaled.insert(m_scaled.begin(), std::make_shared<const ScaledImage>(*this, key));
  return *m_scaled.front();
}

}  // namespace tarnel

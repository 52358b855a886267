/*
 * Opens one face of a font file on first use and turns code points into rendered glyphs and line
 * metrics at a given pixel size, keeping both in caches. The queries first go through Available(),
 * which makes the single attempt to open the file; if that fails they answer null, false or
 * default metrics. Sizes are clamped before they become cache keys, so key and rendering agree.
 * The face holds one current size at a time, so drawing and measuring both pass through
 * Impl::SetSize before they read from it.
 */
#include "engine/render/FontFace.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/FreeType.h"

namespace tarnel {

namespace {

// Enough for every glyph of a few screens of CJK text at menu sizes.
constexpr size_t kCacheBytes = size_t{24} << 20;
// Lies above the last Unicode code point, 0x10FFFF, so the missing glyph's cache entry cannot
// collide with a real character's.
constexpr char32_t kMissingKey = 0xFFFFFFFF;

// The size fills the high 32 bits and the code point the low ones: U+0041 at 16 pixels gives
// 0x0000001000000041.
uint64_t Key(char32_t codePoint, int pixelSize) {
  return (static_cast<uint64_t>(pixelSize) << 32) | codePoint;
}

// Copies FreeType's bitmap into top-down rows of 8-bit coverage.
void CopyBitmap(const FT_Bitmap& bitmap, Glyph& glyph) {
  glyph.width = static_cast<int>(bitmap.width);
  glyph.height = static_cast<int>(bitmap.rows);
  // The zeros stay for a null buffer and for a pixel mode that the loop does not handle, which
  // leaves a blank glyph.
  glyph.coverage.assign(static_cast<size_t>(glyph.width) * glyph.height, 0);
  if (!bitmap.buffer) return;
  const int pitch = bitmap.pitch;
  for (int y = 0; y < glyph.height; ++y) {
    // A negative pitch stores the bottom row first.
    const int memoryRow = pitch >= 0 ? y : glyph.height - 1 - y;
    const uint8_t* in = bitmap.buffer + static_cast<ptrdiff_t>(memoryRow) * std::abs(pitch);
    uint8_t* out = glyph.coverage.data() + static_cast<size_t>(y) * glyph.width;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
      // The floor of 1 avoids a division by zero. With 17 greys levels is 16, and a value of 8
      // becomes 8 * 255 / 16 = 127.
      const int levels = std::max<int>(1, bitmap.num_grays - 1);
      for (int x = 0; x < glyph.width; ++x)
        out[x] = levels == 255 ? in[x] : static_cast<uint8_t>(in[x] * 255 / levels);
    } else if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
      // Eight pixels share a byte, the leftmost in the top bit: x = 10 tests in[1] with the mask
      // 0x20.
      for (int x = 0; x < glyph.width; ++x) out[x] = (in[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
    }
  }
}

}  // namespace

struct FontFace::Impl {
  // Members are destroyed in reverse order, so the face goes before this reference to its library
  // is released.
  std::shared_ptr<FreeTypeLibrary> library;
  int faceIndex = 0;
  bool tried = false;
  FreeTypeFace face;
  // 0 means that no size has been set; requested sizes are clamped to 1 or more, so the first
  // request does reach FreeType.
  int currentSize = 0;
  std::unordered_map<uint64_t, std::shared_ptr<const Glyph>> glyphs;
  std::unordered_map<int, FaceMetrics> metrics;
  size_t cacheBytes = 0;

  // Records the size only once FreeType has accepted it, so a later call does not mistake a
  // refused size for the current one. The width of 0 tells FreeType to use the height for both.
  bool SetSize(int pixelSize) {
    if (currentSize == pixelSize) return true;
    if (FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
    currentSize = pixelSize;
    return true;
  }

  // GetMissingGlyph relies on the lookup here, while GetGlyph has already done its own. The key
  // comes from the caller because the glyph index alone does not tell the size.
  std::shared_ptr<const Glyph> Render(FT_UInt index, uint64_t key, int pixelSize) {
    if (auto found = glyphs.find(key); found != glyphs.end()) return found->second;
    auto glyph = std::make_shared<Glyph>();
    FT_Face f = face.get();
    if (SetSize(pixelSize) &&
        FT_Load_Glyph(f, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL) == 0 &&
        FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL) == 0) {
      // The bitmap belongs to the face's single glyph slot, which the next load overwrites, so the
      // pixels must be copied out.
      CopyBitmap(f->glyph->bitmap, *glyph);
      glyph->spread.resize(glyph->coverage.size() * 3);
      for (size_t i = 0; i < glyph->coverage.size(); ++i)
        glyph->spread[3 * i] = glyph->spread[3 * i + 1] = glyph->spread[3 * i + 2] =
            glyph->coverage[i];
      glyph->left = f->glyph->bitmap_left;
      glyph->top = f->glyph->bitmap_top;
      // The advance is in 1/64 pixel; adding 32 rounds to the nearest: 600 (9.375 pixels) gives
      // 632 >> 6 = 9.
      glyph->advance = static_cast<int>((f->glyph->advance.x + 32) >> 6);
    } else {
      // An unrenderable glyph keeps its place as a blank, and is not retried.
      glyph->advance = pixelSize / 2;
    }
    // The test comes before the new glyph is added, so the total can pass the limit by one glyph.
    // Glyphs that callers still hold survive the clearing through their shared pointers.
    if (cacheBytes > kCacheBytes) {
      glyphs.clear();
      cacheBytes = 0;
    }
    // Four bytes per pixel: one of coverage and three of spread.
    cacheBytes += glyph->coverage.size() * 4 + sizeof(Glyph) + 32;
    glyphs.emplace(key, glyph);
    return glyph;
  }
};

FontFace::FontFace(std::shared_ptr<FreeTypeLibrary> library, std::filesystem::path path,
                   int faceIndex)
    : m_path(std::move(path)), m_impl(std::make_unique<Impl>()) {
  m_impl->library = std::move(library);
  m_impl->faceIndex = faceIndex;
}

FontFace::~FontFace() = default;

bool FontFace::Available() {
  if (!m_impl->tried) {
    // Set before the attempt, so a file that fails to open is not tried again.
    m_impl->tried = true;
    m_impl->face = FreeTypeFace::Open(m_impl->library, m_path, m_impl->faceIndex);
    // FT_Get_Char_Index looks codes up in the selected charmap, so code points need the Unicode
    // one.
    if (m_impl->face) FT_Select_Charmap(m_impl->face.get(), FT_ENCODING_UNICODE);
  }
  return static_cast<bool>(m_impl->face);
}

bool FontFace::HasGlyph(char32_t codePoint) {
  return Available() && FT_Get_Char_Index(m_impl->face.get(), codePoint) != 0;
}

std::shared_ptr<const Glyph> FontFace::GetGlyph(char32_t codePoint, int pixelSize) {
  if (!Available()) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  const uint64_t key = Key(codePoint, pixelSize);
  if (auto found = m_impl->glyphs.find(key); found != m_impl->glyphs.end()) return found->second;
  const FT_UInt index = FT_Get_Char_Index(m_impl->face.get(), codePoint);
  // Index 0 is the font's own missing-character glyph. Null tells the caller that this face lacks
  // the character; GetMissingGlyph draws index 0 on request.
  if (index == 0) return nullptr;
  return m_impl->Render(index, key, pixelSize);
}

std::shared_ptr<const Glyph> FontFace::GetMissingGlyph(int pixelSize) {
  if (!Available()) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  return m_impl->Render(0, Key(kMissingKey, pixelSize), pixelSize);
}

FaceMetrics FontFace::Metrics(int pixelSize) {
  if (!Available()) return {};
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  if (auto found = m_impl->metrics.find(pixelSize); found != m_impl->metrics.end())
    return found->second;
  FaceMetrics metrics;
  if (m_impl->SetSize(pixelSize)) {
    const FT_Size_Metrics& m = m_impl->face.get()->size->metrics;
    // Ascent and descent round up so that no part is cut off: an ascender of 909 (14.2 pixels)
    // gives 972 >> 6 = 15. FreeType's descender is negative below the baseline, hence the minus
    // sign.
    metrics.ascent = static_cast<int>((m.ascender + 63) >> 6);
    metrics.descent = static_cast<int>((-m.descender + 63) >> 6);
    metrics.lineHeight =
        std::max(static_cast<int>((m.height + 32) >> 6), metrics.ascent + metrics.descent);
  }
  // Default metrics are stored too when the size was refused, so that answer is kept for later
  // calls.
  m_impl->metrics.emplace(pixelSize, metrics);
  return metrics;
}

}  // namespace tarnel

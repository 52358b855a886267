/*
 * Opens a font file on first use and gives its rendered glyphs, shaped runs and vertical metrics.
 * FreeType loads and rasterises, HarfBuzz shapes, and both work on the same FT_Face. That face has
 * one current size, so work that depends on it calls SetSize first. Public methods check Available
 * and clamp the pixel size before they touch the face or build a cache key. Glyphs and metrics are
 * cached by size, and the glyph cache is emptied once it passes its byte budget.
 */
#include <tarnel/engine/render/FontFace.h>

#include <algorithm>
#include <unordered_map>

#include <tarnel/base/Log.h>
#include <tarnel/engine/render/FreeType.h>

#include <hb-ft.h>
#include <hb.h>

namespace tarnel {

namespace {

// Enough for every glyph of a few screens of CJK text at menu sizes.
constexpr size_t kCacheBytes = size_t{24} << 20;
// Hinting as the glyphs are rendered, so shaped advances match the bitmaps.
constexpr FT_Int32 kLoadFlags = FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL;

// The size fills the upper 32 bits and the glyph number the lower: glyph 5 at size 32 is
// 0x2000000005.
uint64_t Key(uint32_t glyphIndex, int pixelSize) {
  return (static_cast<uint64_t>(pixelSize) << 32) | glyphIndex;
}

struct HbFontDeleter {
  void operator()(hb_font_t* font) const { hb_font_destroy(font); }
};
struct HbBufferDeleter {
  void operator()(hb_buffer_t* buffer) const { hb_buffer_destroy(buffer); }
};

// Copies FreeType's bitmap into top-down rows of 8-bit coverage.
void CopyBitmap(const FT_Bitmap& bitmap, Glyph& glyph) {
  glyph.width = static_cast<int>(bitmap.width);
  glyph.height = static_cast<int>(bitmap.rows);
  // Rows are stored without FreeType's padding. The zero fill leaves a glyph blank when there is
  // no buffer or the pixel mode is neither of the two handled below.
  glyph.coverage.assign(static_cast<size_t>(glyph.width) * glyph.height, 0);
  if (!bitmap.buffer) return;
  const int pitch = bitmap.pitch;
  for (int y = 0; y < glyph.height; ++y) {
    // A negative pitch stores the bottom row first.
    const int memoryRow = pitch >= 0 ? y : glyph.height - 1 - y;
    const uint8_t* in = bitmap.buffer + static_cast<ptrdiff_t>(memoryRow) * std::abs(pitch);
    uint8_t* out = glyph.coverage.data() + static_cast<size_t>(y) * glyph.width;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
      // Scales other grey depths to 0..255: with 5 greys, value 2 becomes 2 * 255 / 4 = 127. The
      // minimum of 1 prevents a division by zero.
      const int levels = std::max<int>(1, bitmap.num_grays - 1);
      for (int x = 0; x < glyph.width; ++x)
        out[x] = levels == 255 ? in[x] : static_cast<uint8_t>(in[x] * 255 / levels);
    } else if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
      // Eight pixels per byte, leftmost in the highest bit: x = 10 tests 0x20 in byte 1.
      for (int x = 0; x < glyph.width; ++x) out[x] = (in[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
    }
  }
}

}  // namespace

struct FontFace::Impl {
  std::shared_ptr<FreeTypeLibrary> library;
  int faceIndex = 0;
  bool tried = false;
  FreeTypeFace face;
  // 0 means no size has been set; callers clamp to at least 1, so it never matches a request.
  int currentSize = 0;
  // One shaping font per pixel size: each keeps its own advance cache for its size. They hold
  // a reference on `face`, and are declared after it so they go first.
  std::unordered_map<int, std::unique_ptr<hb_font_t, HbFontDeleter>> shapers;
  std::unique_ptr<hb_buffer_t, HbBufferDeleter> buffer;
  std::unordered_map<uint64_t, std::shared_ptr<const Glyph>> glyphs;
  std::unordered_map<int, FaceMetrics> metrics;
  size_t cacheBytes = 0;

  // On failure currentSize stays as it was, so the next request tries again.
  bool SetSize(int pixelSize) {
    if (currentSize == pixelSize) return true;
    if (FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
    currentSize = pixelSize;
    return true;
  }

  // Returns the cached glyph or renders and stores it. The bitmap and metrics are copied out
  // because FreeType reuses the face's one glyph slot on the next load.
  std::shared_ptr<const Glyph> Render(FT_UInt index, uint64_t key, int pixelSize) {
    if (auto found = glyphs.find(key); found != glyphs.end()) return found->second;
    auto glyph = std::make_shared<Glyph>();
    FT_Face f = face.get();
    if (SetSize(pixelSize) && FT_Load_Glyph(f, index, kLoadFlags) == 0 &&
        FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL) == 0) {
      CopyBitmap(f->glyph->bitmap, *glyph);
      glyph->spread.resize(glyph->coverage.size() * 3);
      for (size_t i = 0; i < glyph->coverage.size(); ++i)
        glyph->spread[3 * i] = glyph->spread[3 * i + 1] = glyph->spread[3 * i + 2] =
            glyph->coverage[i];
      glyph->left = f->glyph->bitmap_left;
      glyph->top = f->glyph->bitmap_top;
      // Rounds 1/64 pixels to the nearest whole one: 672 (10.5 pixels) becomes 11.
      glyph->advance = static_cast<int>((f->glyph->advance.x + 32) >> 6);
    } else {
      // An unrenderable glyph keeps its place as a blank, and is not retried.
      glyph->advance = pixelSize / 2;
    }
    // Checked before the new glyph is added, so the total can pass the limit by one glyph.
    // Clearing drops only the cache's references; lay-outs keep the glyphs they hold.
    if (cacheBytes > kCacheBytes) {
      glyphs.clear();
      cacheBytes = 0;
    }
    // Four bytes per pixel: one in coverage and three in spread. The rest is an estimate of the
    // bookkeeping.
    cacheBytes += glyph->coverage.size() * 4 + sizeof(Glyph) + 32;
    glyphs.emplace(key, glyph);
    return glyph;
  }

  // The shaping font at the face's current size (SetSize first).
  hb_font_t* Shaper(int pixelSize) {
    auto& shaper = shapers[pixelSize];
    if (!shaper) {
      // HarfBuzz takes its scale from the face's size at this moment, so creating the font before
      // SetSize would fix the wrong scale under this key.
      shaper.reset(hb_ft_font_create_referenced(face.get()));
      hb_ft_font_set_load_flags(shaper.get(), kLoadFlags);
    }
    return shaper.get();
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
    // Set before opening, so a failed file is not opened again on each call.
    m_impl->tried = true;
    m_impl->face = FreeTypeFace::Open(m_impl->library, m_path, m_impl->faceIndex);
    if (m_impl->face) FT_Select_Charmap(m_impl->face.get(), FT_ENCODING_UNICODE);
  }
  return static_cast<bool>(m_impl->face);
}

// FreeType returns index 0 for a code point the face lacks.
bool FontFace::HasGlyph(char32_t codePoint) {
  return Available() && FT_Get_Char_Index(m_impl->face.get(), codePoint) != 0;
}

std::shared_ptr<const Glyph> FontFace::GetGlyph(char32_t codePoint, int pixelSize) {
  if (!Available()) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  const FT_UInt index = FT_Get_Char_Index(m_impl->face.get(), codePoint);
  // A missing code point gives nullptr rather than the box, so the caller can try another face.
  if (index == 0) return nullptr;
  return m_impl->Render(index, Key(index, pixelSize), pixelSize);
}

std::shared_ptr<const Glyph> FontFace::GetMissingGlyph(int pixelSize) {
  return GetGlyphByIndex(0, pixelSize);
}

std::shared_ptr<const Glyph> FontFace::GetGlyphByIndex(uint32_t glyphIndex, int pixelSize) {
  if (!Available()) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  return m_impl->Render(glyphIndex, Key(glyphIndex, pixelSize), pixelSize);
}

void FontFace::Shape(std::u32string_view text, size_t start, size_t length, bool rightToLeft,
                     uint32_t script, int pixelSize, std::vector<ShapedGlyph>& out) {
  if (!Available() || length == 0 || start + length > text.size()) return;
  // The shaper counts in int; texts this long are cut far beyond any screen anyway.
  if (text.size() > (1u << 28)) return;
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  // Needed even when the shaper exists, since it reads advances from the shared face, which may
  // have been left at another size.
  if (!m_impl->SetSize(pixelSize)) return;
  hb_font_t* font = m_impl->Shaper(pixelSize);
  if (!m_impl->buffer) m_impl->buffer.reset(hb_buffer_create());
  hb_buffer_t* buffer = m_impl->buffer.get();
  // Also resets direction and script, so nothing carries over from the previous run.
  hb_buffer_clear_contents(buffer);
  // The whole text is passed with the run marked inside it: HarfBuzz sees the neighbours as
  // context and numbers clusters from the start of `text`, not of the run.
  hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(text.data()),
                      static_cast<int>(text.size()), static_cast<unsigned>(start),
                      static_cast<int>(length));
  hb_buffer_set_direction(buffer, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  if (script != 0) hb_buffer_set_script(buffer, static_cast<hb_script_t>(script));
  // Fills in only what is still unset, so it must follow the direction and script calls.
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(font, buffer, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
  out.reserve(out.size() + count);
  for (unsigned i = 0; i < count; ++i)
    out.push_back(ShapedGlyph{infos[i].codepoint, infos[i].cluster, positions[i].x_advance,
                              positions[i].x_offset, positions[i].y_offset});
}

// Ascent and descent round up so that no part is cut: 925/64 gives 15 and -230/64 gives 4. A
// height of 1155/64 rounds to 18, less than their sum, so lineHeight becomes 19.
FaceMetrics FontFace::Metrics(int pixelSize) {
  if (!Available()) return {};
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  if (auto found = m_impl->metrics.find(pixelSize); found != m_impl->metrics.end())
    return found->second;
  FaceMetrics metrics;
  if (m_impl->SetSize(pixelSize)) {
    const FT_Size_Metrics& m = m_impl->face.get()->size->metrics;
    metrics.ascent = static_cast<int>((m.ascender + 63) >> 6);
    metrics.descent = static_cast<int>((-m.descender + 63) >> 6);
    metrics.lineHeight =
        std::max(static_cast<int>((m.height + 32) >> 6), metrics.ascent + metrics.descent);
  }
  m_impl->metrics.emplace(pixelSize, metrics);
  return metrics;
}

}  // namespace tarnel

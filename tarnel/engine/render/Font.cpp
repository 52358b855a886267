/*
 * Turns text into cached lay-outs and draws them, sharp or blurred, into a framebuffer. Measure,
 * Place and the drawing calls go through LayOut, which looks in the cache and calls Build when it
 * finds nothing. A lay-out holds glyph positions relative to line start and baseline, so colour,
 * alignment and position are applied later, in DrawLines. From there a line's glyphs are merged
 * into one scratch mask, which the framebuffer blends. The mask and the cache change inside const
 * methods, so two threads must not use one Font at once.
 */
#include <tarnel/engine/render/Font.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include <tarnel/engine/render/Framebuffer.h>

namespace tarnel {

// Lay-outs of recent texts. Two generations: when the newer one is full the older one is
// dropped, so texts in use every frame stay while one-off texts age out.
class Font::LayoutCache {
 public:
  struct Key {
    std::u16string text;
    int pixelSize = 0;
    float wrapWidth = 0;
    float lineSpacing = 0;
  };
  // The borrowed form of Key: a lookup with it copies no string. The text must outlive the call,
  // and a field added to Key has to be added here, in both View functions, in Hash and in Equal.
  struct KeyView {
    std::u16string_view text;
    int pixelSize = 0;
    float wrapWidth = 0;
    float lineSpacing = 0;
  };

  // A hit in the older generation is inserted into the newer one, which is what keeps a text in
  // regular use from being dropped.
  std::shared_ptr<const Layout> Find(const KeyView& key) {
    if (auto found = m_current.find(key); found != m_current.end()) return found->second;
    auto found = m_previous.find(key);
    if (found == m_previous.end()) return nullptr;
    // The pointer is copied first because Insert may replace m_previous, which destroys the entry
    // `found` refers to.
    auto layout = found->second;
    Insert(key, layout);
    return layout;
  }

  // With 512 entries in m_current, the next insert moves them all to m_previous, frees what was
  // there and starts m_current again with one entry. The two maps together thus hold at most 1024
  // lay-outs. A caller still holding a dropped lay-out keeps it alive through its shared_ptr.
  void Insert(const KeyView& key, std::shared_ptr<const Layout> layout) {
    if (m_current.size() >= kGeneration) {
      m_previous = std::move(m_current);
      m_current.clear();
    }
    m_current.insert_or_assign(
        Key{std::u16string(key.text), key.pixelSize, key.wrapWidth, key.lineSpacing},
        std::move(layout));
  }

 private:
  static constexpr size_t kGeneration = 512;

  static KeyView View(const Key& key) {
    return {key.text, key.pixelSize, key.wrapWidth, key.lineSpacing};
  }
  static KeyView View(const KeyView& key) { return key; }
  struct Hash {
    using is_transparent = void;
    // Key and KeyView are both reduced to a KeyView before hashing, since a lookup by view finds a
    // stored Key only if equal values hash alike.
    template <typename K>
    size_t operator()(const K& key) const {
      const KeyView v = View(key);
      size_t h = std::hash<std::u16string_view>{}(v.text);
      h ^= std::hash<int>{}(v.pixelSize) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
      h ^= std::hash<float>{}(v.wrapWidth) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
      h ^= std::hash<float>{}(v.lineSpacing) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
      return h;
    }
  };
  struct Equal {
    using is_transparent = void;
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const {
      const KeyView x = View(a), y = View(b);
      return x.text == y.text && x.pixelSize == y.pixelSize && x.wrapWidth == y.wrapWidth &&
             x.lineSpacing == y.lineSpacing;
    }
  };
  using Map = std::unordered_map<Key, std::shared_ptr<const Layout>, Hash, Equal>;
  Map m_current;
  Map m_previous;
};

Font::Font(std::vector<std::shared_ptr<FontFace>> faces)
    : m_faces(std::move(faces)), m_cache(std::make_unique<LayoutCache>()) {
  // Null faces go here, so that later code can dereference an entry without checking it.
  std::erase(m_faces, nullptr);
}

// Defined here because destroying the unique_ptr needs the complete LayoutCache, which the header
// only declares.
Font::~Font() = default;

// The first face alone decides; asking it opens its file if that has not been tried yet.
bool Font::available() const {
  return !m_faces.empty() && m_faces.front()->Available();
}

std::shared_ptr<const Font::Layout> Font::LayOut(std::u16string_view text, const TextStyle& style,
                                                 float wrapWidth) const {
  static const auto empty = std::make_shared<const Layout>();
  if (!available()) return empty;
  // Clamped before the key is made, so sizes 600 and 512 share one entry.
  const int size = std::clamp(style.pixelSize, 1, FontFace::kMaxPixelSize);
  // Widths that cannot wrap anything share one entry.
  const bool wrap =
      style.wrapping == TextWrapping::Wrap && wrapWidth > 0 && std::isfinite(wrapWidth);
  // Infinity stands for "no wrapping" and compares equal to itself, so it works as a key. Colour
  // and alignment are left out because they do not change the lay-out.
  const LayoutCache::KeyView key{
      text, size, wrap ? wrapWidth : std::numeric_limits<float>::infinity(), style.lineSpacing};
  if (auto found = m_cache->Find(key)) return found;
  // Build gets the key's width rather than the caller's, so the stored lines fit every request
  // that maps to this key.
  auto layout = std::make_shared<const Layout>(Build(text, size, style.lineSpacing, key.wrapWidth));
  m_cache->Insert(key, layout);
  return layout;
}

// Three lines with a lineStep of 20 give a height of 60. An empty lay-out gives all zeros.
TextMetrics Font::MetricsOf(const Layout& layout) {
  TextMetrics metrics;
  if (layout.lines.empty()) return metrics;
  for (const Line& line : layout.lines)
    metrics.width = std::max(metrics.width, static_cast<float>(line.width));
  metrics.lineCount = static_cast<int>(layout.lines.size());
  metrics.wordBreaks = layout.wordBreaks;
  metrics.lineHeight = layout.lineStep;
  metrics.height = layout.lineStep * static_cast<float>(metrics.lineCount);
  metrics.ascent = static_cast<float>(layout.metrics.ascent);
  return metrics;
}

// The temporary shared_ptr lives to the end of the full expression, so the lay-out outlasts
// MetricsOf.
TextMetrics Font::Measure(std::u16string_view text, const TextStyle& style, float wrapWidth) const {
  return MetricsOf(*LayOut(text, style, wrapWidth));
}

std::vector<GlyphPlacement> Font::Place(std::u16string_view text, const TextStyle& style,
                                        float wrapWidth) const {
  std::vector<GlyphPlacement> placements;
  const auto layout = LayOut(text, style, wrapWidth);
  for (size_t i = 0; i < layout->lines.size(); ++i)
    for (const PlacedGlyph& g : layout->lines[i].glyphs)
      placements.push_back(
          GlyphPlacement{static_cast<int>(i), g.x, g.y, g.textOffset, g.face, g.glyphIndex});
  return placements;
}

void Font::Draw(Framebuffer& target, std::u16string_view text, Rect box,
                const TextStyle& style) const {
  // A negative radius selects sharp drawing in DrawLines.
  DrawLines(target, text, box, style, -1);
}

void Font::DrawShadow(Framebuffer& target, std::u16string_view text, Rect box,
                      const TextStyle& style, int blurRadius) const {
  // The lower bound matters: a negative radius passed through would be taken for the sharp mode,
  // while 0 still goes the shadow way.
  DrawLines(target, text, box, style, std::clamp(blurRadius, 0, 100));
}

void Font::DrawLines(Framebuffer& target, std::u16string_view text, Rect box,
                     const TextStyle& style, int blurRadius) const {
  // Written as !(a > 0) so that a NaN alpha is rejected along with zero and negative ones.
  if (!std::isfinite(box.x) || !std::isfinite(box.y) || !std::isfinite(box.width) ||
      !std::isfinite(box.height) || !(style.color.a > 0))
    return;
  const auto shared = LayOut(text, style, box.width);
  const Layout& layout = *shared;
  if (layout.lines.empty()) return;
  const float blockHeight = layout.lineStep * static_cast<float>(layout.lines.size());
  float top = box.y;
  // A block 60 high in a box 100 high moves down by 20. If the block is taller than the box the
  // offset is negative, and the text spills equally above and below.
  if (style.verticalAlign == TextVerticalAlign::Middle) top += (box.height - blockHeight) / 2;
  if (style.verticalAlign == TextVerticalAlign::Bottom) top += box.height - blockHeight;
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    const Line& line = layout.lines[i];
    float left = box.x;
    if (style.align == TextAlign::Center) left += (box.width - static_cast<float>(line.width)) / 2;
    if (style.align == TextAlign::Right) left += box.width - static_cast<float>(line.width);
    // Whole pixels keep hinted glyphs crisp.
    const int x = static_cast<int>(std::lround(std::clamp(left, -1.0e8f, 1.0e8f)));
    // Each baseline is computed from the line's index and rounded once, so errors do not add up:
    // with a step of 18.4, an ascent of 15 and top 0, the baselines are 15, 33 and 52. The clamp
    // keeps the result within int.
    const int baseline = static_cast<int>(std::lround(std::clamp(
        top + layout.lineStep * static_cast<float>(i) + static_cast<float>(layout.metrics.ascent),
        -1.0e8f, 1.0e8f)));
    if (blurRadius < 0)
      DrawLine(target, line, x, baseline, style.color);
    else
      DrawLineShadow(target, line, x, baseline, style.color, blurRadius);
  }
}

void Font::DrawLineShadow(Framebuffer& target, const Line& line, int x, int baseline, Color color,
                          int blurRadius) const {
  // One coverage byte per pixel of the line (the part whose blur can reach the clip), blurred
  // and blended by the framebuffer.
  PixelRect box{std::numeric_limits<int>::max(), std::numeric_limits<int>::max(),
                std::numeric_limits<int>::min(), std::numeric_limits<int>::min()};
  for (const PlacedGlyph& placed : line.glyphs) {
    const Glyph& g = *placed.glyph;
    if (g.coverage.empty()) continue;
    // Rows count downwards while placed.y and g.top count upwards, hence the subtraction: baseline
    // 100 with y 0 and top 12 puts the first row at 88.
    const int gx = x + placed.x + g.left, gy = baseline - placed.y - g.top;
    box = PixelRect{std::min(box.x0, gx), std::min(box.y0, gy), std::max(box.x1, gx + g.width),
                    std::max(box.y1, gy + g.height)};
  }
  // Each of the three box passes spreads ink by blurRadius pixels, so a radius of 4 lets ink 12
  // pixels outside the clip still show inside it.
  const int reach = 3 * blurRadius;
  const PixelRect clip = target.clip();
  box = PixelRect{std::max(box.x0, clip.x0 - reach), std::max(box.y0, clip.y0 - reach),
                  std::min(box.x1, clip.x1 + reach), std::min(box.y1, clip.y1 + reach)};
  // Without any ink the box keeps its inverted start values, so the line ends here, as does one
  // wholly out of reach.
  if (box.empty()) return;
  const size_t pitch = static_cast<size_t>(box.width());
  // The buffer is reused, so it has to be zeroed: the max below would otherwise keep coverage from
  // the previous line.
  m_mask.assign(pitch * static_cast<size_t>(box.height()), 0);
  for (const PlacedGlyph& placed : line.glyphs) {
    const Glyph& g = *placed.glyph;
    if (g.coverage.empty()) continue;
    const int gx = x + placed.x + g.left, gy = baseline - placed.y - g.top;
    const int x0 = std::max(gx, box.x0), x1 = std::min(gx + g.width, box.x1);
    const int y0 = std::max(gy, box.y0), y1 = std::min(gy + g.height, box.y1);
    for (int y = y0; y < y1 && x0 < x1; ++y) {
      const uint8_t* in = g.coverage.data() + static_cast<size_t>(y - gy) * g.width + (x0 - gx);
      uint8_t* out = m_mask.data() + static_cast<size_t>(y - box.y0) * pitch + (x0 - box.x0);
      for (int i = 0; i < x1 - x0; ++i) out[i] = std::max(out[i], in[i]);
    }
  }
  target.BlendBlurredMask(box.x0, box.y0, m_mask.data(), box.width(), box.height(),
                          static_cast<int>(pitch), blurRadius, color);
}

// Works like DrawLineShadow, but with three mask bytes per pixel, taken from Glyph::spread, and
// with no margin around the clip.
void Font::DrawLine(Framebuffer& target, const Line& line, int x, int baseline, Color color) const {
  // The line's glyphs are gathered into one mask (the visible part only) and blended in one
  // pass: long rows instead of a short row per glyph.
  PixelRect box{std::numeric_limits<int>::max(), std::numeric_limits<int>::max(),
                std::numeric_limits<int>::min(), std::numeric_limits<int>::min()};
  for (const PlacedGlyph& placed : line.glyphs) {
    const Glyph& g = *placed.glyph;
    if (g.coverage.empty()) continue;
    const int gx = x + placed.x + g.left, gy = baseline - placed.y - g.top;
    box = PixelRect{std::min(box.x0, gx), std::min(box.y0, gy), std::max(box.x1, gx + g.width),
                    std::max(box.y1, gy + g.height)};
  }
  const PixelRect clip = target.clip();
  box = PixelRect{std::max(box.x0, clip.x0), std::max(box.y0, clip.y0), std::min(box.x1, clip.x1),
                  std::min(box.y1, clip.y1)};
  if (box.empty()) return;
  const size_t pitch = static_cast<size_t>(box.width()) * 3;
  m_mask.assign(pitch * static_cast<size_t>(box.height()), 0);
  for (const PlacedGlyph& placed : line.glyphs) {
    const Glyph& g = *placed.glyph;
    if (g.coverage.empty()) continue;
    const int gx = x + placed.x + g.left, gy = baseline - placed.y - g.top;
    const int x0 = std::max(gx, box.x0), x1 = std::min(gx + g.width, box.x1);
    const int y0 = std::max(gy, box.y0), y1 = std::min(gy + g.height, box.y1);
    // A glyph outside the visible columns is skipped before its negative width can reach the
    // offsets below.
    if (x0 >= x1) continue;
    const int bytes = (x1 - x0) * 3;
    for (int y = y0; y < y1; ++y) {
      const uint8_t* in = g.spread.data() + static_cast<size_t>(y - gy) * g.width * 3 +
                          static_cast<size_t>(x0 - gx) * 3;
      uint8_t* out = m_mask.data() + static_cast<size_t>(y - box.y0) * pitch +
                     static_cast<size_t>(x0 - box.x0) * 3;
      // Neighbours may overlap (italics, tight pairs): the stronger coverage wins.
      for (int i = 0; i < bytes; ++i) out[i] = std::max(out[i], in[i]);
    }
  }
  target.BlendMask(box.x0, box.y0, m_mask.data(), box.width(), box.height(),
                   static_cast<int>(pitch), color, MaskLayout::PerChannel);
}

void Font::Draw(Framebuffer& target, std::u16string_view text, Vector2 topLeft,
                const TextStyle& style) const {
  // The zero-sized box makes the point an anchor: centred text lies half to each side of it. Zero
  // width also turns wrapping off in LayOut.
  Draw(target, text, Rect{topLeft.x, topLeft.y, 0, 0}, style);
}

}  // namespace tarnel

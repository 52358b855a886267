// Lay-out of a text: paragraphs ordered by the bidirectional algorithm, split into runs of one
// level, face and script, shaped run by run, broken into lines and placed in visual order.

#include <hb.h>
#include <linebreak.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include <tarnel/engine/render/Bidi.h>
#include <tarnel/engine/render/Font.h>

namespace tarnel {

namespace {

// Far beyond any screen: glyphs past this advance are not placed (the lines still count).
constexpr int64_t kMaxLineAdvance = int64_t{1} << 24;

bool IsBlank(char32_t c) {
  return c == U' ' || c == U'\t' || c == 0x3000 || c == 0xA0;
}

// Marks, joiners and other format characters belong with the character before them.
bool Attaches(char32_t c) {
  switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), c)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_FORMAT:
      return true;
    default:
      return false;
  }
}

bool IsRealScript(hb_script_t script) {
  return script != HB_SCRIPT_COMMON && script != HB_SCRIPT_INHERITED &&
         script != HB_SCRIPT_UNKNOWN && script != HB_SCRIPT_INVALID;
}

// Where the Unicode line breaking algorithm allows a line to end: before[i] when a line may
// start at code point i (after blanks, between ideographs, after a hyphen, ...); forced[i] when
// one must (a line or paragraph separator before it). Words of spaced scripts have none inside.
struct BreakOpportunities {
  std::vector<char> before;
  std::vector<char> forced;
};

BreakOpportunities FindBreakOpportunities(std::u32string_view text) {
  static std::once_flag tablesReady;
  std::call_once(tablesReady, init_linebreak);
  std::vector<char> after(text.size(), LINEBREAK_NOBREAK);
  static_assert(sizeof(utf32_t) == sizeof(char32_t));
  set_linebreaks_utf32(reinterpret_cast<const utf32_t*>(text.data()), text.size(), nullptr,
                       after.data());
  BreakOpportunities breaks{std::vector<char>(text.size(), 0), std::vector<char>(text.size(), 0)};
  for (size_t i = 1; i < text.size(); ++i) {
    breaks.before[i] = after[i - 1] == LINEBREAK_ALLOWBREAK || after[i - 1] == LINEBREAK_MUSTBREAK;
    breaks.forced[i] = after[i - 1] == LINEBREAK_MUSTBREAK;
  }
  return breaks;
}

// 1/64 pixel to the nearest whole pixel (halves up, also below zero).
int ToPixels(int64_t value) {
  return static_cast<int>((value + 32) >> 6);
}

}  // namespace

struct Font::Paragraph {
  std::u32string text;            // code points, a tab as four spaces
  std::vector<uint32_t> offsets;  // UTF-16 offset of each code point in the whole text
  std::vector<uint8_t> levels;    // bidirectional embedding level of each
  std::vector<uint16_t> faces;    // the face that draws each
  std::vector<uint32_t> scripts;  // each one's script, neutral characters taking a neighbour's
};

struct Font::Run {
  size_t begin = 0;
  size_t end = 0;
  uint8_t level = 0;
  uint16_t face = 0;
  std::vector<ShapedGlyph> glyphs;  // visual order, clusters index the paragraph
};

Font::Layout Font::Build(std::u16string_view text, int pixelSize, float lineSpacing,
                         float wrapWidth) const {
  Layout layout;
  layout.metrics = m_faces.front()->Metrics(pixelSize);
  const float spacing = std::isfinite(lineSpacing) ? std::max(0.0f, lineSpacing) : 1;
  layout.lineStep = static_cast<float>(layout.metrics.lineHeight) * spacing;
  const double limit =
      wrapWidth > 0 ? static_cast<double>(wrapWidth) : std::numeric_limits<double>::infinity();

  Paragraph paragraph;
  const auto add = [&](char32_t c, size_t at) {
    paragraph.text.push_back(c);
    paragraph.offsets.push_back(static_cast<uint32_t>(at));
  };
  const auto finish = [&] {
    LayOutParagraph(std::move(paragraph), pixelSize, limit, layout);
    paragraph = Paragraph{};
  };
  for (size_t i = 0; i < text.size();) {
    const size_t at = i;
    char32_t c = text[i++];
    if (c >= 0xD800 && c <= 0xDBFF && i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF)
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i++] - 0xDC00);
    else if (c >= 0xD800 && c <= 0xDFFF)
      c = 0xFFFD;
    if (c == U'\n') {
      finish();
    } else if (c == U'\t') {
      for (int k = 0; k < 4; ++k) add(U' ', at);
    } else if (c >= 0x20 && c != 0x7F) {
      add(c, at);
    }
  }
  finish();
  return layout;
}

void Font::LayOutParagraph(Paragraph p, int pixelSize, double limit, Layout& layout) const {
  std::vector<Line>& lines = layout.lines;
  const size_t n = p.text.size();
  if (n == 0) {
    lines.emplace_back();
    return;
  }
  // Levels, faces and scripts of the whole paragraph; lines only slice them.
  p.levels = BidiLevels(p.text);
  p.faces.assign(n, 0);
  p.scripts.assign(n, 0);
  hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
  uint32_t lastScript = 0;
  for (size_t i = 0; i < n; ++i) {
    const char32_t c = p.text[i];
    const bool attaches = i > 0 && Attaches(c);
    if (attaches &&
        (m_faces[p.faces[i - 1]]->HasGlyph(c) ||
         hb_unicode_general_category(unicode, c) == HB_UNICODE_GENERAL_CATEGORY_FORMAT)) {
      p.faces[i] = p.faces[i - 1];
    } else {
      for (size_t f = 0; f < m_faces.size(); ++f)
        if (m_faces[f]->HasGlyph(c)) {
          p.faces[i] = static_cast<uint16_t>(f);
          break;
        }
    }
    const hb_script_t script = hb_unicode_script(unicode, c);
    if (IsRealScript(script)) lastScript = static_cast<uint32_t>(script);
    p.scripts[i] = IsRealScript(script) ? static_cast<uint32_t>(script) : lastScript;
  }
  // Neutral characters before the first letter take that letter's script.
  const auto firstReal =
      std::find_if(p.scripts.begin(), p.scripts.end(), [](uint32_t s) { return s != 0; });
  if (firstReal != p.scripts.end()) std::fill(p.scripts.begin(), firstReal, *firstReal);

  std::vector<Run> runs = ShapeRange(p, 0, n, pixelSize);
  const auto trimmed = [&](size_t begin, size_t end) {
    while (end > begin && IsBlank(p.text[end - 1])) --end;
    return end;
  };
  if (!std::isfinite(limit)) {
    lines.push_back(PlaceLine(p, runs, 0, trimmed(0, n), pixelSize));
    return;
  }

  // Breaks are found in logical order on the shaped advances, at the opportunities of the
  // line breaking algorithm only; a line never starts inside a cluster (a letter with its
  // marks, a ligature). A word alone wider than the line is the one thing broken inside.
  const BreakOpportunities opportunities = FindBreakOpportunities(p.text);
  std::vector<int64_t> advance(n, 0);
  std::vector<char> clusterStart(n, 0);
  for (const Run& run : runs)
    for (const ShapedGlyph& g : run.glyphs) {
      advance[g.cluster] += g.advance;
      clusterStart[g.cluster] = 1;
    }
  const double width = limit * 64;
  std::vector<std::pair<size_t, size_t>> ranges;
  size_t lineStart = 0;
  int64_t pen = 0, inkEnd = 0, breakPen = 0, breakInk = 0;
  size_t breakAt = 0;  // 0: no opportunity on this line yet
  const auto breakLine = [&](size_t at) {
    ranges.emplace_back(lineStart, at);
    lineStart = at;
    breakAt = 0;
  };
  for (size_t i = 0; i < n; ++i) {
    const bool blank = IsBlank(p.text[i]);
    const int64_t a = advance[i];
    if (clusterStart[i] && i > lineStart) {
      if (opportunities.forced[i]) {
        breakLine(i);
        pen = inkEnd = 0;
      } else if (opportunities.before[i]) {
        breakAt = i;
        breakPen = pen;
        breakInk = inkEnd;
      }
      if (!blank && i > lineStart && static_cast<double>(pen + a) > width) {
        if (breakAt > lineStart && breakInk > 0) {
          // The characters after the last opportunity go on to the next line.
          pen -= breakPen;
          inkEnd = std::max<int64_t>(0, inkEnd - breakPen);
          breakLine(breakAt);
        }
        if (i > lineStart && static_cast<double>(pen + a) > width) {
          breakLine(i);
          pen = inkEnd = 0;
          ++layout.wordBreaks;
        }
      }
    }
    pen += a;
    if (!blank) inkEnd = pen;
  }
  ranges.emplace_back(lineStart, n);

  if (ranges.size() == 1) {
    lines.push_back(PlaceLine(p, runs, 0, trimmed(0, n), pixelSize));
    return;
  }
  // Each line is shaped again on its own: letters do not join across a line break.
  for (const auto& [begin, end] : ranges) {
    const size_t last = trimmed(begin, end);
    lines.push_back(PlaceLine(p, ShapeRange(p, begin, last, pixelSize), begin, last, pixelSize));
  }
}

std::vector<Font::Run> Font::ShapeRange(const Paragraph& p, size_t begin, size_t end,
                                        int pixelSize) const {
  std::vector<Run> runs;
  const std::u32string_view context(p.text.data() + begin, end - begin);
  for (size_t i = begin; i < end;) {
    size_t j = i + 1;
    while (j < end && p.levels[j] == p.levels[i] && p.faces[j] == p.faces[i] &&
           p.scripts[j] == p.scripts[i])
      ++j;
    Run run{i, j, p.levels[i], p.faces[i], {}};
    m_faces[run.face]->Shape(context, i - begin, j - i, run.level % 2 == 1, p.scripts[i], pixelSize,
                             run.glyphs);
    for (ShapedGlyph& g : run.glyphs) g.cluster += static_cast<uint32_t>(begin);
    runs.push_back(std::move(run));
    i = j;
  }
  return runs;
}

Font::Line Font::PlaceLine(const Paragraph& p, const std::vector<Run>& runs, size_t begin,
                           size_t end, int pixelSize) const {
  Line line;
  std::vector<const Run*> used;
  std::vector<uint8_t> levels;
  for (const Run& run : runs)
    if (run.begin < end && run.end > begin) {
      used.push_back(&run);
      levels.push_back(run.level);
    }
  int64_t pen = 0;
  for (size_t k : VisualOrder(levels)) {
    const Run& run = *used[k];
    for (const ShapedGlyph& g : run.glyphs) {
      if (g.cluster < begin || g.cluster >= end) continue;
      if (pen > kMaxLineAdvance * 64) break;
      auto glyph = m_faces[run.face]->GetGlyphByIndex(g.index, pixelSize);
      if (glyph)
        line.glyphs.push_back(PlacedGlyph{std::move(glyph), ToPixels(pen + g.offsetX),
                                          ToPixels(g.offsetY), p.offsets[g.cluster], g.index,
                                          run.face});
      pen += g.advance;
    }
  }
  line.width = std::max(0, ToPixels(pen));
  return line;
}

}  // namespace tarnel

#include <tarnel/server/RankingText.h>

#include <utf8.h>

#include <iterator>

namespace tarnel::server {

std::string SanitizeRankName(std::string_view name) {
  std::string valid;
  utf8::replace_invalid(name.begin(), name.end(), std::back_inserter(valid));
  std::string out;
  out.reserve(valid.size());
  auto it = valid.begin();
  while (it != valid.end()) {
    char32_t c = utf8::next(it, valid.end());
    switch (c) {
      case U'#':
        out += "\uFF03";
        continue;
      case U'\\':
        out += "\uFF3C";
        continue;
      case U'\u0085':
      case U'\u2028':
      case U'\u2029':
        out += ' ';
        continue;
      default:
        break;
    }
    if (c < 0x20 || c == 0x7F) {
      out += ' ';
      continue;
    }
    utf8::append(c, std::back_inserter(out));
  }
  return out;
}

std::string RankingData(const std::vector<ScoreEntry>& entries) {
  // The client drops the six-character prefix and splits the rest at the separators, so the
  // first line follows the prefix directly: a separator there would make rank 1 an empty line.
  std::string data = "true01";
  bool first = true;
  for (const ScoreEntry& entry : entries) {
    if (!first) data += "\\n";
    first = false;
    data += SanitizeRankName(entry.name);
    data += '#';
    data += std::to_string(entry.score);
  }
  return data;
}

}  // namespace tarnel::server

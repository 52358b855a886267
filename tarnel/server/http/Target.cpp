/*
 * Turns the raw target of a request into a decoded path and query parameters. SplitTarget cuts at
 * the separators first and decodes each piece afterwards, so an escaped separator stays data:
 * "/p?a=1%262" gives one parameter, a, with the value "1&2".
 */
#include <tarnel/server/http/Target.h>

namespace tarnel::server::http {

namespace {

// Returns -1 for anything but a hexadecimal digit, which PercentDecode checks before it combines
// two digits.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string PercentDecode(std::string_view text, bool plusIsBlank) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
        HexValue(text[i + 2]) >= 0) {
      // "%2F" gives 2 * 16 + 15 = 47, a '/'. The result is not decoded again: "%2541" ends as
      // "%41".
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else if (c == '+' && plusIsBlank) {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

void SplitTarget(std::string_view target, std::string& path, QueryParams& query) {
  size_t mark = target.find('?');
  path = PercentDecode(target.substr(0, mark), false);
  query.clear();
  if (mark == std::string_view::npos) return;
  std::string_view rest = target.substr(mark + 1);
  // A fragment never belongs to the query a client means to send.
  rest = rest.substr(0, rest.find('#'));
  size_t start = 0;
  while (start <= rest.size()) {
    size_t end = rest.find('&', start);
    if (end == std::string_view::npos) end = rest.size();
    std::string_view pair = rest.substr(start, end - start);
    if (!pair.empty()) {
      // Only the first '=' divides a pair, so "a=b=c" has the value "b=c".
      size_t equals = pair.find('=');
      std::string_view key = pair.substr(0, equals);
      std::string_view value =
          equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1);
      query.emplace(PercentDecode(key, true), PercentDecode(value, true));
    }
    start = end + 1;
  }
}

}  // namespace tarnel::server::http

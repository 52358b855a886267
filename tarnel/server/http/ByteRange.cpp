/*
 * Turns a Range header and a file size into the inclusive span of bytes to serve. Syntax is
 * checked before the size: malformed text yields Whole, and only a well-formed range that selects
 * no byte becomes Unsatisfiable.
 */
#include <tarnel/server/http/ByteRange.h>

#include <charconv>
#include <optional>

namespace tarnel::server::http {

namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::optional<uint64_t> Number(std::string_view text) {
  // Nineteen digits are at most 9999999999999999999, which fits in 64 bits, so the value cannot
  // overflow.
  if (text.empty() || text.size() > 19) return std::nullopt;
  uint64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

ByteRange ParseByteRange(std::string_view header, uint64_t size) {
  ByteRange whole;
  header = Trim(header);
  constexpr std::string_view kUnit = "bytes=";
  if (header.substr(0, kUnit.size()) != kUnit) return whole;
  std::string_view spec = Trim(header.substr(kUnit.size()));
  if (spec.find(',') != std::string_view::npos) return whole;
  size_t dash = spec.find('-');
  if (dash == std::string_view::npos) return whole;
  std::string_view firstText = Trim(spec.substr(0, dash));
  std::string_view lastText = Trim(spec.substr(dash + 1));

  ByteRange range;
  range.kind = ByteRange::Kind::Part;
  if (firstText.empty()) {
    // The last N bytes.
    std::optional<uint64_t> suffix = Number(lastText);
    if (!suffix) return whole;
    if (*suffix == 0 || size == 0) return ByteRange{ByteRange::Kind::Unsatisfiable, 0, 0};
    // For size 1000, "-100" gives 900 to 999, while "-5000" is longer than the file and starts at
    // 0.
    range.first = *suffix >= size ? 0 : size - *suffix;
    range.last = size - 1;
    return range;
  }
  std::optional<uint64_t> first = Number(firstText);
  if (!first) return whole;
  std::optional<uint64_t> last;
  if (!lastText.empty()) {
    last = Number(lastText);
    if (!last || *last < *first) return whole;
  }
  // This also catches size 0, so size - 1 below cannot wrap around.
  if (*first >= size) return ByteRange{ByteRange::Kind::Unsatisfiable, 0, 0};
  range.first = *first;
  // An end past the file is cut to its last byte: "900-5000" of 1000 bytes gives 900 to 999.
  range.last = last && *last < size ? *last : size - 1;
  return range;
}

}  // namespace tarnel::server::http

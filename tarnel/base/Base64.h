#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarnel {

// Standard Base64 (RFC 4648 alphabet, "=" padding). Decoding is strict: whole groups of four
// letters, padding only at the end; blanks, tabs and line breaks are skipped. A text that is
// not Base64 gives no value.
std::optional<std::string> DecodeBase64(std::string_view text);
std::string EncodeBase64(std::string_view bytes);

}  // namespace tarnel

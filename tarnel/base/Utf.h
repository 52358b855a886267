#pragma once

#include <string>
#include <string_view>

namespace tarnel {

// The system's texts are UTF-16 code units; files, settings, HTTP and logs are UTF-8.
// Convert once, at the edge. Malformed input becomes U+FFFD, never an exception.
std::string ToUtf8(std::u16string_view text);
std::u16string ToUtf16(std::string_view utf8);

}  // namespace tarnel

#pragma once

#include <string>
#include <string_view>

namespace tarnel::game {

// Addresses of files of the more-games cache for WebRequest::GetLocalFile (never for Get,
// which fetches from the web only).
struct MoreGameFiles {
  // "file:///" and the path (an absolute path keeps one slash after the scheme's three).
  static std::u16string FileUrl(std::u16string_view path);
};

}  // namespace tarnel::game

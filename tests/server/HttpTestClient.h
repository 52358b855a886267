#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <tarnel/server/ReferenceServer.h>
#include "tests/support/TempDir.h"

// Helpers for the tests that talk to a real ReferenceServer on 127.0.0.1 over libcurl.
namespace tarnel::server::test {

struct HttpReply {
  long status = 0;  // 0 when the transfer failed
  std::string body;
  std::string contentType;
  std::string error;  // libcurl's message when the transfer failed
};

// One GET of `url` as written: no dot-segment squashing, so traversal attempts reach the server.
// Bounded by a 10 s timeout.
HttpReply HttpGet(const std::string& url);
// One POST of `body`; for the request-size checks only (the server serves GET).
HttpReply HttpPost(const std::string& url, const std::string& body);

using tarnel::test::TempDir;

// A post salt of the right length for tests; the real one lives in the build settings.
inline constexpr std::string_view kTestSalt = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJ";

// `text` escaped as the game escapes query values: a blank as '+', every byte outside printable
// ASCII and the punctuation @&;:<>=?"'/\!#%+$,{}|^[]` as lower-case %xx. (The tests of the
// server stay off the engine, so this is written out here.)
std::string GameEscape(std::string_view text);

// The post URL exactly as the game builds it: name escaped as the game does, signed unescaped.
std::string SignedPostUrl(const std::string& base, std::string_view game, std::string_view name,
                          int64_t score, std::string_view ver, std::string_view device,
                          std::string_view salt = kTestSalt);

std::string RankingUrl(const std::string& base, std::string_view game, std::string_view period);

void WriteFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace tarnel::server::test

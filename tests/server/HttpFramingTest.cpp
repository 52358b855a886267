// Where a request ends, decided as the HTTP/1.1 message syntax has it: one framing or none, and
// anything ambiguous refused with the connection closed. A request a proxy in front reads one
// way and this server another is how a second request hides inside a first one's body, so each
// case carries a hidden request and checks that nothing follows the refusal.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/server/RawClient.h"
#include "tests/server/ServerFixture.h"

namespace tarnel::server::test {
namespace {

using namespace std::chrono_literals;

using HttpFramingTest = ServerFixture;

constexpr std::string_view kRefused =
    "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
constexpr std::string_view kNotAllowed =
    "HTTP/1.1 405 Method Not Allowed\r\nContent-Length: 0\r\nAllow: GET, HEAD\r\n\r\n";
// Ends every accepted case: its answer closes the connection.
constexpr std::string_view kLast = "GET /healthz HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
constexpr std::string_view kLastAnswer =
    "HTTP/1.1 200 OK\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: 3\r\n"
    "Connection: close\r\n\r\nok\n";

TEST_F(HttpFramingTest, AmbiguousFramingIsRefusedAndNothingHiddenRuns) {
  WriteFile(m_static.Path() / "hidden.txt", "served");
  const std::string hidden = "GET /hidden.txt HTTP/1.1\r\nHost: x\r\n\r\n";
  const std::string length = std::to_string(hidden.size());
  const std::string chunk = "5\r\nhello\r\n0\r\n\r\n";
  auto post = [](std::string_view headers) {
    return "POST /x HTTP/1.1\r\nHost: x\r\n" + std::string(headers) + "\r\n";
  };
  const std::string refused(kRefused);
  const std::string accepted = std::string(kNotAllowed) + std::string(kLastAnswer);
  struct Case {
    const char* what;
    std::string request;
    std::string answer;  // everything the server sends until it closes
  };
  const Case cases[] = {
      {"coding identity", post("Transfer-Encoding: identity\r\n") + hidden, refused},
      {"coding gzip", post("Transfer-Encoding: gzip\r\n") + hidden, refused},
      {"unknown coding", post("Transfer-Encoding: xchunked\r\n") + hidden, refused},
      {"chunked not last", post("Transfer-Encoding: chunked, identity\r\n") + hidden, refused},
      {"chunked not last over two lines",
       post("Transfer-Encoding: chunked\r\nTransfer-Encoding: identity\r\n") + hidden, refused},
      {"chunked twice", post("Transfer-Encoding: chunked, chunked\r\n") + chunk + hidden, refused},
      {"empty coding", post("Transfer-Encoding: \r\n") + hidden, refused},
      {"length and coding",
       post("Content-Length: " + length + "\r\nTransfer-Encoding: chunked\r\n") + chunk + hidden,
       refused},
      {"coding and length",
       post("Transfer-Encoding: chunked\r\nContent-Length: " + length + "\r\n") + chunk + hidden,
       refused},
      {"coding on HTTP/1.0",
       "POST /x HTTP/1.0\r\nTransfer-Encoding: chunked\r\n\r\n" + chunk + hidden, refused},
      {"two equal lengths in one line", post("Content-Length: 3, 3\r\n") + "abc" + hidden, refused},
      {"two equal length lines",
       post("Content-Length: 3\r\nContent-Length: 3\r\n") + "abc" + hidden, refused},
      {"two lengths", post("Content-Length: 3\r\nContent-Length: 0\r\n") + "abc" + hidden, refused},
      {"signed length", post("Content-Length: +3\r\n") + "abc" + hidden, refused},
      {"negative length", post("Content-Length: -1\r\n") + hidden, refused},
      {"hexadecimal length", post("Content-Length: 0x3\r\n") + "abc" + hidden, refused},
      {"empty length", post("Content-Length: \r\n") + hidden, refused},
      {"folded line", post("X-Note: a\r\n b\r\n") + hidden, refused},
      {"folded line with a tab", post("X-Note: a\r\n\tb\r\n") + hidden, refused},
      {"folded length", post("X-Note: a\r\nContent-Length:\r\n " + length + "\r\n") + hidden,
       refused},
      {"folded line on GET", "GET /healthz HTTP/1.1\r\nHost: x\r\nX-Note: a\r\n b\r\n\r\n" + hidden,
       refused},
      // What is well framed is read to its end and the next request follows.
      {"chunked body", post("Transfer-Encoding: chunked\r\n") + chunk + std::string(kLast),
       accepted},
      {"chunked in any case", post("Transfer-Encoding: Chunked\r\n") + chunk + std::string(kLast),
       accepted},
      {"chunked last", post("Transfer-Encoding: gzip, chunked\r\n") + chunk + std::string(kLast),
       accepted},
      {"length", post("Content-Length: 5\r\n") + "hello" + std::string(kLast), accepted},
      {"no body", post("") + std::string(kLast), accepted},
  };
  for (const Case& c : cases) {
    RawClient client(m_server->Port());
    ASSERT_TRUE(client.Send(c.request)) << c.what;
    EXPECT_EQ(client.Receive(5s), c.answer) << c.what;
  }
  EXPECT_EQ(m_server->StaticHits("/hidden.txt"), 0u);
}

}  // namespace
}  // namespace tarnel::server::test

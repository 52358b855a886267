/*
 * Feeds raw request bytes to RequestParser and checks the state it reaches and the request it
 * hands out. The first test runs a table of complete inputs at and just past small limits. The
 * other two cover how bytes arrive: two requests in one buffer, and one request a byte at a time.
 * In all of them Feed reports how many bytes it used, and the caller keeps the rest; Take is
 * called once the state is Complete, and Reset comes before the next request.
 */
#include <tarnel/server/http/RequestParser.h>

#include <gtest/gtest.h>

#include <string>

namespace tarnel::server::http {
namespace {

struct Case {
  const char* what;
  std::string bytes;
  RequestParser::State state;
  int status;  // for Refused
};

TEST(RequestParser, RefusesWhatIsMalformedOrOverTheLimits) {
  RequestLimits limits;
  // Small limits keep the inputs short enough to be built exactly at each boundary.
  limits.maxTargetBytes = 64;
  limits.maxHeaderBytes = 1024;
  limits.maxHeaderCount = 5;
  limits.maxBodyBytes = 16;
  std::string manyHeaders;
  // Four fields plus Host make 5, exactly maxHeaderCount; the row one past adds a sixth.
  for (int i = 0; i < 4; ++i) manyHeaders += "X-" + std::to_string(i) + ": v\r\n";
  // The 32 fixed header bytes are 16 for the request line, 9 for Host, 3 for "X: " and 4 for the
  // two line ends, so 992 more reach 1024. With 60 letters in the target the request line takes 76
  // bytes, and 76 + 9 + 3 + 933 + 4 is 1025, one too many. Chunk sizes are hexadecimal: "10"
  // announces 16 bytes and "11" announces 17.
  const Case cases[] = {
      {"plain GET", "GET /a?b=c HTTP/1.1\r\nHost: x\r\n\r\n", RequestParser::State::Complete, 0},
      {"HTTP/1.0 needs no Host", "GET / HTTP/1.0\r\n\r\n", RequestParser::State::Complete, 0},
      {"HTTP/1.1 without Host", "GET / HTTP/1.1\r\n\r\n", RequestParser::State::Refused, 400},
      {"two Hosts", "GET / HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n", RequestParser::State::Refused,
       400},
      {"HTTP/1.2", "GET / HTTP/1.2\r\nHost: x\r\n\r\n", RequestParser::State::Refused, 400},
      {"malformed request line", "GET  / HTTP/1.1\r\nHost: x\r\n\r\n",
       RequestParser::State::Refused, 400},
      {"malformed header line", "GET / HTTP/1.1\r\nHost x\r\n\r\n", RequestParser::State::Refused,
       400},
      {"absolute target", "GET http://x/ HTTP/1.1\r\nHost: x\r\n\r\n",
       RequestParser::State::Refused, 400},
      // Each limit at its value and one past it. The header counts every byte up to and with
      // the blank line: 32 + the X value here.
      {"target at the limit", "GET /" + std::string(63, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n",
       RequestParser::State::Complete, 0},
      {"target one past", "GET /" + std::string(64, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n",
       RequestParser::State::Refused, 414},
      {"header lines at the limit", "GET / HTTP/1.1\r\nHost: x\r\n" + manyHeaders + "\r\n",
       RequestParser::State::Complete, 0},
      {"header lines one past", "GET / HTTP/1.1\r\nHost: x\r\n" + manyHeaders + "X: v\r\n\r\n",
       RequestParser::State::Refused, 431},
      {"header at the limit",
       "GET / HTTP/1.1\r\nHost: x\r\nX: " + std::string(992, 'v') + "\r\n\r\n",
       RequestParser::State::Complete, 0},
      {"header one past", "GET / HTTP/1.1\r\nHost: x\r\nX: " + std::string(993, 'v') + "\r\n\r\n",
       RequestParser::State::Refused, 431},
      // The request line counts too, also when the whole header arrives at once.
      {"header one past with its request line",
       "GET /" + std::string(60, 'a') + " HTTP/1.1\r\nHost: x\r\nX: " + std::string(933, 'v') +
           "\r\n\r\n",
       RequestParser::State::Refused, 431},
      {"body on GET", "GET / HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\n\r\nabc",
       RequestParser::State::Refused, 400},
      {"chunked GET", "GET / HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
       RequestParser::State::Refused, 400},
      {"empty body on GET", "GET / HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n",
       RequestParser::State::Complete, 0},
      {"both framings",
       "POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\nTransfer-Encoding: "
       "chunked\r\n\r\n0\r\n\r\n",
       RequestParser::State::Refused, 400},
      {"POST body within the limit", "POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\n\r\nabc",
       RequestParser::State::Complete, 0},
      {"POST body at the limit",
       "POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 16\r\n\r\n" + std::string(16, 'b'),
       RequestParser::State::Complete, 0},
      {"POST body one past",
       "POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 17\r\n\r\n" + std::string(17, 'b'),
       RequestParser::State::Refused, 413},
      {"chunked body at the limit",
       "POST / HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n10\r\n" +
           std::string(16, 'b') + "\r\n0\r\n\r\n",
       RequestParser::State::Complete, 0},
      {"chunked body one past",
       "POST / HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n11\r\n" +
           std::string(17, 'b') + "\r\n0\r\n\r\n",
       RequestParser::State::Refused, 413},
  };
  for (const Case& c : cases) {
    // A new parser for each row, so that no state carries over from a refused request.
    RequestParser parser(limits);
    parser.Feed(c.bytes);
    EXPECT_EQ(parser.GetState(), c.state) << c.what;
    // The status has a meaning only after a refusal; the other rows hold 0 there.
    if (c.state == RequestParser::State::Refused) {
      EXPECT_EQ(parser.RefusalStatus(), c.status) << c.what;
    }
  }
}

TEST(RequestParser, LeavesPipelinedRequestsUnreadAndReadsThemInOrder) {
  RequestLimits limits;
  RequestParser parser(limits);
  std::string bytes =
      "GET /one HTTP/1.1\r\nHost: x\r\n\r\n"
      "GET /two?a=1+2&b=%C3%A9 HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
  // Feed stops at the end of the first request, and `used` tells where the second begins.
  size_t used = parser.Feed(bytes);
  ASSERT_EQ(parser.GetState(), RequestParser::State::Complete);
  HttpRequest first = parser.Take();
  EXPECT_EQ(first.path, "/one");
  // HTTP/1.1 keeps a connection open unless told otherwise; the second request asks for the close.
  EXPECT_TRUE(first.keepAlive);
  // The parser stays Complete until it is reset, so this comes after Take and before the next
  // Feed.
  parser.Reset();
  size_t more = parser.Feed(std::string_view(bytes).substr(used));
  ASSERT_EQ(parser.GetState(), RequestParser::State::Complete);
  // The two counts add up to the whole input: no byte was skipped or used twice.
  EXPECT_EQ(used + more, bytes.size());
  HttpRequest second = parser.Take();
  EXPECT_EQ(second.path, "/two");
  EXPECT_FALSE(second.keepAlive);
  // In a query "+" stands for a space, and %C3%A9 becomes the two bytes of one UTF-8 letter.
  EXPECT_EQ(second.query.find("a")->second, "1 2");
  EXPECT_EQ(second.query.find("b")->second, "\xC3\xA9");
}

TEST(RequestParser, ReadsARequestArrivingByteByByte) {
  RequestLimits limits;
  RequestParser parser(limits);
  std::string bytes = "GET /slow HTTP/1.1\r\nHost: x\r\nRange: bytes=0-1\r\n\r\n";
  std::string buffer;
  for (char c : bytes) {
    buffer += c;
    // Feed may leave bytes unused while a line is incomplete. They stay at the front of the buffer
    // and are offered again together with the next byte.
    buffer.erase(0, parser.Feed(buffer));
    // Holds from the very first byte, long before a line is complete.
    EXPECT_TRUE(parser.Started());
    // A refusal also ends the loop and is then reported by the assertion below.
    if (parser.GetState() != RequestParser::State::NeedMore) break;
  }
  ASSERT_EQ(parser.GetState(), RequestParser::State::Complete);
  HttpRequest request = parser.Take();
  EXPECT_EQ(request.path, "/slow");
  EXPECT_EQ(request.range, "bytes=0-1");
}

}  // namespace
}  // namespace tarnel::server::http

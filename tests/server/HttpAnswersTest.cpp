// The exact bytes the reference server answers with, head lines in order: what a client that
// parses strictly (the game's, a proxy) sees must not change with how the answers are built.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/server/RawClient.h"
#include "tests/server/ServerFixture.h"

namespace tarnel::server::test {
namespace {

using namespace std::chrono_literals;

using HttpAnswersTest = ServerFixture;

// Sent after each case's request on the same connection: its answer ends the transcript.
constexpr std::string_view kLast = "GET /healthz HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
// The body is "ok" and a newline, hence the length of 3. Connection: close appears because kLast
// asks for it, and the server closing is what ends the reading in each case that uses it.
constexpr std::string_view kLastAnswer =
    "HTTP/1.1 200 OK\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: 3\r\n"
    "Connection: close\r\n\r\nok\n";

// Each case compares everything received on one connection with one expected string, so a changed
// header order, a stray body byte or a missing close all show up. Where the connection survives
// the first request, the health answer that follows also proves that the first answer ended where
// its length said.
TEST_F(HttpAnswersTest, EveryKindOfAnswerIsWrittenAsBefore) {
  // Each digit equals its own offset, so bytes 2-4 must read "234". The file has 10 bytes and its
  // last offset is 9, which is why a range starting at 10 gets 416.
  WriteFile(m_static.Path() / "moregame" / "games.txt", "0123456789");
  WriteFile(m_static.Path() / "icon.png", "PNGDATA");
  struct Case {
    const char* what;
    std::string request;
    std::string answer;  // everything the server sends until it closes
  };
  // Copied into std::string because the cases below join them to literals with +.
  const std::string last(kLast);
  const std::string lastAnswer(kLastAnswer);
  // Cases whose answer ends in lastAnswer keep the connection open. "no Host" and "body on GET"
  // also send the last request but expect no answer to it, since the refusal closes the
  // connection. The HEAD case announces 7 bytes and sends none, so the next status line follows
  // its blank line directly. "body too large" sends only the header with its length of 70000, so
  // the refusal must come without waiting for a body.
  const Case cases[] = {
      {"health", "GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n" + last,
       "HTTP/1.1 200 OK\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: 3\r\n\r\n"
       "ok\n" +
           lastAnswer},
      {"HTTP/1.0 closes", "GET /healthz HTTP/1.0\r\n\r\n",
       "HTTP/1.1 200 OK\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: 3\r\n"
       "Connection: close\r\n\r\nok\n"},
      {"HTTP/1.0 kept alive", "GET /healthz HTTP/1.0\r\nConnection: keep-alive\r\n\r\n" + last,
       "HTTP/1.1 200 OK\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: 3\r\n\r\n"
       "ok\n" +
           lastAnswer},
      {"score answer",
       "GET /score/showuserstats.php?game=Tarnel HTTP/1.1\r\nHost: x\r\n\r\n" + last,
       "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 45\r\n\r\n"
       R"({"code":1,"data":"missing parameter: period"})" +
           lastAnswer},
      {"static file", "GET /moregame/games.txt HTTP/1.1\r\nHost: x\r\n\r\n" + last,
       "HTTP/1.1 200 OK\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: 10\r\n"
       "Accept-Ranges: bytes\r\n\r\n0123456789" +
           lastAnswer},
      {"static head", "HEAD /icon.png HTTP/1.1\r\nHost: x\r\n\r\n" + last,
       "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 7\r\n"
       "Accept-Ranges: bytes\r\n\r\n" +
           lastAnswer},
      {"one range",
       "GET /moregame/games.txt HTTP/1.1\r\nHost: x\r\nRange: bytes=2-4\r\n\r\n" + last,
       "HTTP/1.1 206 Partial Content\r\nContent-Type: text/plain; charset=utf-8\r\n"
       "Content-Length: 3\r\nAccept-Ranges: bytes\r\nContent-Range: bytes 2-4/10\r\n\r\n234" +
           lastAnswer},
      {"range past the end",
       "GET /moregame/games.txt HTTP/1.1\r\nHost: x\r\nRange: bytes=10-\r\n\r\n" + last,
       "HTTP/1.1 416 Range Not Satisfiable\r\nContent-Length: 0\r\nAccept-Ranges: bytes\r\n"
       "Content-Range: bytes */10\r\n\r\n" +
           lastAnswer},
      {"missing file", "GET /nothing.json HTTP/1.1\r\nHost: x\r\n\r\n" + last,
       "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n" + lastAnswer},
      {"hidden file", "GET /.secret HTTP/1.1\r\nHost: x\r\n\r\n" + last,
       "HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n" + lastAnswer},
      {"other method", "DELETE /healthz HTTP/1.1\r\nHost: x\r\n\r\n" + last,
       "HTTP/1.1 405 Method Not Allowed\r\nContent-Length: 0\r\nAllow: GET, HEAD\r\n\r\n" +
           lastAnswer},
      {"no Host", "GET /healthz HTTP/1.1\r\n\r\n" + last,
       "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"},
      {"body on GET", "GET /healthz HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\n\r\nhi" + last,
       "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"},
      {"HTTP/1.0 refused", "GET healthz HTTP/1.0\r\n\r\n",
       "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"},
      {"target too long", "GET /" + std::string(9000, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n",
       "HTTP/1.1 414 URI Too Long\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"},
      {"header too large",
       "GET /healthz HTTP/1.1\r\nHost: x\r\nX-Big: " + std::string(20 * 1024, 'v') + "\r\n\r\n",
       "HTTP/1.1 431 Request Header Fields Too Large\r\nContent-Length: 0\r\n"
       "Connection: close\r\n\r\n"},
      {"body too large", "POST /healthz HTTP/1.1\r\nHost: x\r\nContent-Length: 70000\r\n\r\n",
       "HTTP/1.1 413 Payload Too Large\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"},
  };
  for (const Case& c : cases) {
    // A new connection for each case, because the previous one has been closed by the server.
    RawClient client(m_server->Port());
    ASSERT_TRUE(client.Send(c.request)) << c.what;
    // A mismatch is recorded and the loop goes on, so one run shows every answer that changed; a
    // failed send above ends the test instead.
    EXPECT_EQ(client.Receive(5s), c.answer) << c.what;
  }
}

}  // namespace
}  // namespace tarnel::server::test

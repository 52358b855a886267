/*
 * Runs the ranking menu against a local HTTP server that streams a huge answer, and measures how
 * much memory the process gains meanwhile. The server works on its own thread while the test
 * drives the engine until the info text stops saying it is loading. Both live in one process, so
 * the server's small buffers are part of the measured peak.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include <tarnel/base/Utf.h>
#include <tarnel/engine/ui/ScrollRect.h>
#include <tarnel/engine/ui/Text.h>
#include <tarnel/game/Common/Menu2D.h>
#include <tarnel/game/Common/VelGlobals.h>
#include <tarnel/game/Loc/Lang.h>
#include <tarnel/game/Scr_Scores/LeaderBoard.h>
#include <tarnel/game/Scr_Scores/LeaderBoardItem.h>
#include "tests/game/OnlineScene.h"
#include "tests/game_memory/CountingAllocator.h"

namespace {

using namespace tarnel::game;
using online_test::Saved;

constexpr size_t kMiB = 1024 * 1024;

// A score server on 127.0.0.1 whose ranking answer is `bytes` bytes of JSON holding rows of
// six bytes each ("a#1" and the escaped separator), made as they are sent: the peer itself
// holds one chunk. It serves one connection and stops when the client hangs up.
class RankingFlood {
 public:
  explicit RankingFlood(size_t bytes) : m_bytes(bytes) {
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port is left at zero, so the system picks a free one and getsockname reads it back. If
    // any step fails, no thread starts and m_port stays 0.
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(m_listener, 4) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return;
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Serve(); });
  }
  // The thread polls the listener, so it has to be joined before the listener is closed. It
  // notices m_stop within one 20 ms poll.
  ~RankingFlood() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    if (m_listener >= 0) ::close(m_listener);
  }
  RankingFlood(const RankingFlood&) = delete;
  RankingFlood& operator=(const RankingFlood&) = delete;

  std::u16string Address() const {
    return tarnel::ToUtf16("http://127.0.0.1:" + std::to_string(m_port));
  }
  // Counts the response headers as well as the body. It is atomic because the test reads it while
  // the server thread may still be sending.
  size_t sent() const { return m_sent; }

 private:
  // Polls in short slices so that m_stop is seen quickly. False means stopped, 60 seconds without
  // readiness, or a poll error.
  bool WaitFor(int fd, short events) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!m_stop && std::chrono::steady_clock::now() < deadline) {
      pollfd p{fd, events, 0};
      const int ready = ::poll(&p, 1, 20);
      if (ready != 0) return ready > 0;
    }
    return false;
  }
  bool Send(int fd, std::string_view data) {
    while (!data.empty()) {
      if (!WaitFor(fd, POLLOUT)) return false;
      // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that has
      // hung up into an error return, where SIGPIPE would otherwise end the whole test program.
      const ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
      if (n <= 0) return false;
      data.remove_prefix(static_cast<size_t>(n));
      m_sent += static_cast<size_t>(n);
    }
    return true;
  }
  void Serve() {
    if (!WaitFor(m_listener, POLLIN)) return;
    const int connection = ::accept(m_listener, nullptr, nullptr);
    if (connection < 0) return;
    std::string request;
    char buffer[4096];
    // Reads up to the blank line that ends the request headers. What was asked for is not looked
    // at, so any path gets the ranking.
    while (request.find("\r\n\r\n") == std::string::npos && WaitFor(connection, POLLIN)) {
      const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      request.append(buffer, static_cast<size_t>(n));
    }
    const std::string head = R"({"code":0,"data":"true01)";
    const std::string tail = R"(a#1"})";
    // In this raw string both backslashes are sent. JSON decodes them to one, so the game receives
    // a backslash and an n, not a line break.
    const std::string row = R"(a#1\\n)";
    // Filled with whole rows only: 10922 of them make 65532 bytes, the most that fit in 64 KiB.
    std::string chunk;
    while (chunk.size() + row.size() <= 64 * 1024) chunk += row;
    // Rounds down to whole rows, and the length header is computed from the result. For 31 MiB,
    // less 24 bytes of head and 5 of tail, that is 5417637 rows and a body of 32505851 bytes.
    const size_t rows = (m_bytes - head.size() - tail.size()) / row.size();
    bool ok = Send(connection,
                   "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                   "Content-Length: " +
                       std::to_string(head.size() + rows * row.size() + tail.size()) +
                       "\r\nConnection: close\r\n\r\n") &&
              Send(connection, head);
    // Sends 496 full chunks and then 325 rows for the 31 MiB answer. A client that hangs up makes
    // Send fail, which ends the loop and skips the tail.
    for (size_t left = rows; ok && left > 0;) {
      const size_t n = std::min(left, chunk.size() / row.size());
      ok = Send(connection, std::string_view(chunk).substr(0, n * row.size()));
      left -= n;
    }
    if (ok) Send(connection, tail);
    ::close(connection);
  }

  size_t m_bytes;
  int m_listener = -1;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  std::atomic<size_t> m_sent{0};
  std::thread m_thread;
};

class RankingMemoryTest : public online_test::OnlineScene {
 protected:
  void SetUp() override {
    VelGlobals::ch = 0;
    StartEngine();
    tarnel::SceneObject* view = engine().CreateSceneObject("ScrollView");
    view->AddComponent<tarnel::ScrollRect>();
    tarnel::SceneObject* list = view->CreateChild("List");
    board = list->AddComponent<LeaderBoard>();
    // Builds one row for each rank the test expects, with its name and score texts wired by hand
    // as no scene file is loaded.
    for (int i = 0; i < 100; ++i) {
      tarnel::SceneObject* row = list->CreateChild("Row");
      auto* item = row->AddComponent<LeaderBoardItem>();
      item->Name = row->CreateChild("Name")->AddComponent<tarnel::Text>();
      item->Score = row->CreateChild("Score")->AddComponent<tarnel::Text>();
      board->items.push_back(item);
    }
    info = view->CreateChild("Info")->AddComponent<tarnel::Text>();
    menu = engine().CreateSceneObject("Menu")->AddComponent<Menu2D>();
    menu->leaderboard = list;
  }

  Saved<std::u16string> m_show{VelGlobals::ShowUserStats};
  Saved<int32_t> m_ch{VelGlobals::ch};
  LeaderBoard* board = nullptr;
  tarnel::Text* info = nullptr;
  Menu2D* menu = nullptr;
};

// An answer of 31 MiB in 5.4 million rows, where the board shows 100: the game reads the rows
// it shows and a margin, stops the transfer there, and holds a small part of the answer.
TEST_F(RankingMemoryTest, AHugeRankingAnswerCostsWhatTheRowsShownDo) {
  RankingFlood server(31 * kMiB);
  VelGlobals::ShowUserStats = server.Address() + u"/score/showuserstats.php";
  // Taken once the scene and the server exist, so neither counts towards the result. Resetting the
  // peak drops any higher mark left by the set-up.
  const size_t before = tarnel::test::LiveBytes();
  tarnel::test::ResetPeak();

  menu->GetScoresDataUI(u"alltime");
  ASSERT_TRUE(RunUntil([&] { return info->text != Lang::strLoading; }, 120));

  const size_t peak = tarnel::test::PeakBytes() - before;
  RecordProperty("peak_bytes", std::to_string(peak));
  std::printf("peak above the start: %zu bytes; the server sent %zu bytes\n", peak, server.sent());
  // The limit is about twice the size of the full answer.
  EXPECT_LT(peak, 64 * kMiB);
  EXPECT_EQ(info->text, u"");
  // All rows carry the same name and score, so the rank is what tells them apart. It is padded on
  // the left: five spaces before 1, none before 100.
  EXPECT_EQ(board->items[0]->Name->text, u"     1.  a");
  EXPECT_EQ(board->items[99]->Name->text, u"100.  a");
  EXPECT_EQ(board->items[99]->Score->text, u"1");
}

}  // namespace

// What clients that do not read cost the server: a fixed buffer per connection, never a copy
// of the file they asked for. The server runs in this process, so its memory is this
// process's resident set (VmRSS and its peak VmHWM in /proc/self/status).
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/server/RawClient.h"
#include "tests/server/ServerFixture.h"

namespace tarnel::server::test {
namespace {

using namespace std::chrono_literals;

constexpr size_t kMiB = 1024 * 1024;

// A line of /proc/self/status ("VmRSS:", "VmHWM:") in bytes; 0 when missing.
size_t StatusBytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::stoul(line.substr(field.size())) * 1024;
  return 0;
}

// `bytes` of a repeating pattern, written a mebibyte at a time so that the test itself never
// holds the file.
void WriteLargeFile(const std::filesystem::path& file, size_t bytes) {
  std::string block(kMiB, '\0');
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>('a' + i % 26);
  std::ofstream out(file, std::ios::binary);
  for (size_t written = 0; written < bytes; written += block.size()) out << block;
}

class HttpMemoryTest : public ServerFixture {
 protected:
  void SetUp() override {
    WriteLargeFile(m_static.Path() / "large.bin", 30 * kMiB);
    StartServer([](ServerOptions& options) { options.writeTimeoutSeconds = 1; });
  }
};

TEST_F(HttpMemoryTest, ClientsThatNeverReadHoldAFixedBufferEach) {
  StartServer();  // the default write timeout: the clients stay for the whole test
  const size_t before = StatusBytes("VmRSS:");
  std::vector<std::unique_ptr<RawClient>> stalled;
  for (int i = 0; i < 128; ++i) {
    stalled.push_back(std::make_unique<RawClient>(m_server->Port()));
    ASSERT_TRUE(stalled.back()->Send("GET /large.bin HTTP/1.1\r\nHost: x\r\n\r\n"));
  }
  // The kernel's socket buffers fill within moments; then every answer waits on its client.
  size_t most = 0;
  for (int i = 0; i < 15; ++i) {
    std::this_thread::sleep_for(100ms);
    most = std::max(most, StatusBytes("VmRSS:"));
  }
  RawClient honest(m_server->Port());
  ASSERT_TRUE(honest.Send("GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n"));
  std::vector<RawAnswer> answers = SplitAnswers(honest.ReceiveAnswers(1, 5s));
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].status, 200);
  EXPECT_EQ(m_server->OpenConnections(), 129u);

#ifndef __SANITIZE_ADDRESS__
  // The whole process, as an operator sees it; under the address sanitizer its own shadow and
  // quarantine come on top, so there only the growth below is judged.
  EXPECT_LT(StatusBytes("VmHWM:"), 100 * kMiB);
#endif
  // 128 copies of the file would be 3.75 GiB; a 64 KiB chunk and a few kilobytes of input each
  // are about 9 MiB.
  EXPECT_LT(most - std::min(most, before), 32 * kMiB)
      << "before " << before / kMiB << " MiB, most " << most / kMiB << " MiB";
}

// The write timeout is for a write making no progress, so a large file read slowly still
// arrives whole, however long the whole takes.
TEST_F(HttpMemoryTest, ASlowReaderGetsTheWholeFile) {
  RawClient client(m_server->Port());
  ASSERT_TRUE(client.Send("GET /large.bin HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"));
  size_t received = 0;
  auto start = std::chrono::steady_clock::now();
  // About 3 s at a mebibyte every 100 ms, three times the write timeout.
  while (std::chrono::steady_clock::now() - start < 20s) {
    std::string piece = client.Receive(200ms, kMiB);
    if (piece.empty()) break;
    received += piece.size();
    std::this_thread::sleep_for(100ms);
  }
  EXPECT_GT(std::chrono::steady_clock::now() - start, 2s);
  const size_t head = std::string_view(
                          "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                          "Content-Length: 31457280\r\nAccept-Ranges: bytes\r\n"
                          "Connection: close\r\n\r\n")
                          .size();
  EXPECT_EQ(received, head + 30 * kMiB);
}

}  // namespace
}  // namespace tarnel::server::test

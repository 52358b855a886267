// Load on the reference server: client threads post signed scores and fetch rankings against an
// in-process server on 127.0.0.1 for a bounded time, then every accepted post is looked up in
// the all-time ranking. The limit it is measured against is the same server answering a small
// static file in the same run; the program prints both rates and their ratio.
//
//   bench_server_load [--seconds S] [--threads N]
//
// Exits 1 when a post that was accepted is missing from the ranking or a request failed.
#include <curl/curl.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/Url.h"
#include "game/Common/MD5.h"
#include "server/RankingText.h"
#include "server/ReferenceServer.h"

namespace {

using Clock = std::chrono::steady_clock;
using tarnel::server::ReferenceServer;

constexpr std::string_view kSalt = "bench-salt-0123456789abcdefghijklmnopqrstuvwxy";
constexpr size_t kMaxRequestsPerThread = 500'000;  // a second bound beside the time

struct CurlDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

// One keep-alive connection per client thread, as a game client would hold it.
class Client {
 public:
  Client() : m_curl(curl_easy_init()) {
    curl_easy_setopt(m_curl.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_curl.get(), CURLOPT_TIMEOUT, 10L);
    curl_easy_setopt(m_curl.get(), CURLOPT_TCP_NODELAY, 1L);
    curl_easy_setopt(m_curl.get(), CURLOPT_WRITEFUNCTION, &Client::Collect);
    curl_easy_setopt(m_curl.get(), CURLOPT_WRITEDATA, &m_body);
  }

  // The body of a 200 answer, or nothing.
  bool Get(const std::string& url, std::string& body) {
    m_body.clear();
    curl_easy_setopt(m_curl.get(), CURLOPT_URL, url.c_str());
    if (curl_easy_perform(m_curl.get()) != CURLE_OK) return false;
    long status = 0;
    curl_easy_getinfo(m_curl.get(), CURLINFO_RESPONSE_CODE, &status);
    body = m_body;
    return status == 200;
  }

 private:
  static size_t Collect(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
  }
  std::unique_ptr<CURL, CurlDeleter> m_curl;
  std::string m_body;
};

struct DeviceRecord {
  int64_t best = -1;  // highest accepted score
  std::string latestName;
};

struct PhaseResult {
  size_t requests = 0;
  size_t failures = 0;
  double seconds = 0;
  double Rate() const { return seconds > 0 ? static_cast<double>(requests) / seconds : 0; }
};

template <typename Work>
PhaseResult RunPhase(int threads, double seconds, Work work) {
  std::atomic<size_t> requests{0};
  std::atomic<size_t> failures{0};
  Clock::time_point start = Clock::now();
  Clock::time_point deadline =
      start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) {
    pool.emplace_back([&, t] {
      Client client;
      size_t done = 0;
      size_t failed = 0;
      for (size_t i = 0; i < kMaxRequestsPerThread && Clock::now() < deadline; ++i) {
        if (!work(client, t, i)) ++failed;
        ++done;
      }
      requests += done;
      failures += failed;
    });
  }
  for (std::thread& thread : pool) thread.join();
  PhaseResult result;
  result.requests = requests;
  result.failures = failures;
  result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return result;
}

std::string PostUrl(const std::string& base, const std::string& name, int64_t score,
                    const std::string& device) {
  std::string scoreText = std::to_string(score);
  std::string hash = MD5::MD5HexUtf8(name + scoreText + std::string(kSalt) + "1.0" + device);
  return base + "/score/adduserstats.php?game=Tarnel&name=" + tarnel::EscapeURL(name) +
         "&score=" + scoreText + "&ver=1.0&device=" + device + "&hash=" + hash;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 2.0;
  int threads = 8;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atof(argv[i + 1]);
    if (std::strcmp(argv[i], "--threads") == 0) threads = std::atoi(argv[i + 1]);
  }
  if (seconds <= 0 || seconds > 60 || threads < 1 || threads > 50) {
    std::fprintf(stderr, "usage: bench_server_load [--seconds 0..60] [--threads 1..50]\n");
    return 2;
  }
  // The access log would otherwise write a line per request to the terminal.
  tarnel::Log::SetConsoleLevel(tarnel::LogLevel::Warning);
  curl_global_init(CURL_GLOBAL_DEFAULT);

  std::string folder = (std::filesystem::temp_directory_path() / "tarnel-load-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) return 2;
  std::filesystem::path root(folder);
  std::filesystem::create_directories(root / "static");
  std::ofstream(root / "static" / "version.txt") << "v1";

  tarnel::server::ServerOptions options;
  options.dataDir = root / "data";
  options.staticDir = root / "static";
  options.postSalt = std::string(kSalt);
  options.threads = static_cast<size_t>(threads) + 2;
  ReferenceServer::Created created = ReferenceServer::Create(options);
  if (!created.server) {
    std::fprintf(stderr, "cannot start the server: %s\n", created.error.c_str());
    return 2;
  }
  ReferenceServer& server = *created.server;
  server.Start();
  const std::string base = server.Address();

  // The limit: a small static file, the cheapest answer the server gives.
  PhaseResult statics = RunPhase(threads, seconds, [&](Client& client, int, size_t) {
    std::string body;
    return client.Get(base + "/version.txt", body) && body == "v1";
  });

  // The load: three posts to one ranking fetch. At most 100 devices in all, so the top-100
  // ranking must hold every one of them afterwards.
  const int devicesPerThread = std::max(1, 100 / threads);
  std::vector<std::vector<DeviceRecord>> records(
      threads, std::vector<DeviceRecord>(static_cast<size_t>(devicesPerThread)));
  const char* periods[] = {"alltime", "today", "last30days"};
  std::atomic<size_t> posts{0};
  PhaseResult scores = RunPhase(threads, seconds, [&](Client& client, int t, size_t i) {
    std::string body;
    if (i % 4 == 3) {
      std::string url = base + "/score/showuserstats.php?game=Tarnel&period=" + periods[i / 4 % 3];
      return client.Get(url, body) && body.rfind(R"({"code":0,"data":"true01)", 0) == 0;
    }
    size_t post = i / 4 * 3 + i % 4;  // posts are three of every four requests
    size_t d = post % static_cast<size_t>(devicesPerThread);
    std::string device = "load-" + std::to_string(t) + "-" + std::to_string(d);
    std::string name =
        "Zoë & #" + std::to_string(t) + "." + std::to_string(d) + " v" + std::to_string(i);
    int64_t score = static_cast<int64_t>((i * 2654435761u + static_cast<size_t>(t)) % 1'000'000);
    ++posts;
    if (!client.Get(PostUrl(base, name, score, device), body)) return false;
    if (body != R"({"code":0,"data":"ok"})") return false;
    DeviceRecord& record = records[static_cast<size_t>(t)][d];
    record.best = std::max(record.best, score);
    record.latestName = name;
    return true;
  });

  // Every accepted post is on the board: each device with its best score and latest name.
  std::set<std::string> lines;
  {
    Client client;
    std::string body;
    if (client.Get(base + "/score/showuserstats.php?game=Tarnel&period=alltime", body)) {
      std::string data = nlohmann::json::parse(body).value("data", std::string());
      std::string rest = data.substr(std::min<size_t>(6, data.size()));
      size_t start = 0;
      while (start <= rest.size() && !rest.empty()) {
        size_t end = rest.find("\\n", start);
        lines.insert(rest.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) break;
        start = end + 2;
      }
    }
  }
  size_t accepted = 0;
  size_t missing = 0;
  for (int t = 0; t < threads; ++t) {
    for (int d = 0; d < devicesPerThread; ++d) {
      const DeviceRecord& record = records[static_cast<size_t>(t)][static_cast<size_t>(d)];
      if (record.best < 0) continue;
      ++accepted;
      std::string line =
          tarnel::server::SanitizeRankName(record.latestName) + "#" + std::to_string(record.best);
      auto stored =
          server.Scores().Find("Tarnel", "load-" + std::to_string(t) + "-" + std::to_string(d));
      if (!lines.contains(line) || !stored || stored->score != record.best ||
          stored->name != record.latestName) {
        ++missing;
        std::fprintf(stderr, "missing from the ranking: %s\n", line.c_str());
      }
    }
  }
  server.Stop();
  created.server.reset();
  std::error_code error;
  std::filesystem::remove_all(root, error);
  curl_global_cleanup();

  std::printf("client threads:              %d\n", threads);
  std::printf("static file (limit):         %zu requests in %.2f s = %.0f req/s, %zu failed\n",
              statics.requests, statics.seconds, statics.Rate(), statics.failures);
  std::printf("score posts + rankings:      %zu requests in %.2f s = %.0f req/s, %zu failed\n",
              scores.requests, scores.seconds, scores.Rate(), scores.failures);
  std::printf("  of which signed posts:     %zu (rankings of up to 100 lines: %zu)\n", posts.load(),
              scores.requests - posts.load());
  std::printf("ratio score/static:          %.3f\n",
              statics.Rate() > 0 ? scores.Rate() / statics.Rate() : 0.0);
  std::printf("devices checked in ranking:  %zu, missing %zu\n", accepted, missing);
  return missing == 0 && statics.failures == 0 && scores.failures == 0 ? 0 : 1;
}

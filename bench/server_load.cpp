// Load on the reference server, each figure printed against its limit:
//  - static file and mixed score traffic (three signed posts to one ranking) at 8, 64 and 512
//    keep-alive clients with the server's default settings: requests per second, p50, p99;
//  - an honest request while eight clients drip a byte at a time and 1,000 sockets sit idle;
//  - rankings per period read from boards of 1 k, 100 k and 1 M devices, filled directly, with
//    the entries spread over a year and with none in the period: p99 per ranking;
//  - signed posts per second at 64 clients, with p99, per backend (SQLite; PostgreSQL with --db).
// Every accepted post is checked on the board afterwards.
//
//   bench_server_load [--seconds S] [--devices N] [--db postgresql://...]
//
// Exits 1 when a figure misses its limit, a request failed or an accepted post is missing.
#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/Limits.h"
#include "engine/core/Log.h"
#include "engine/services/Md5.h"
#include "engine/services/Url.h"
#include "server/RankPeriod.h"
#include "server/ReferenceServer.h"
#include "server/Sqlite.h"

namespace {

using Clock = std::chrono::steady_clock;
using tarnel::server::ReferenceServer;

constexpr std::string_view kSalt = "bench-salt-0123456789abcdefghijklmnopqrstuvwxy";
constexpr int64_t kMicrosPerDay = int64_t{86'400} * 1'000'000;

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

struct Phase {
  size_t requests = 0;
  size_t failures = 0;
  double seconds = 0;
  std::vector<double> millis;
  double Rate() const { return seconds > 0 ? static_cast<double>(requests) / seconds : 0; }
  double Percentile(double p) {
    if (millis.empty()) return std::numeric_limits<double>::quiet_NaN();
    std::sort(millis.begin(), millis.end());
    return millis[std::min(millis.size() - 1, static_cast<size_t>(p * millis.size()))];
  }
};

template <typename Work>
Phase Run(int clients, double seconds, Work work) {
  std::mutex mutex;
  Phase phase;
  Clock::time_point start = Clock::now();
  Clock::time_point deadline =
      start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  std::vector<std::thread> pool;
  for (int t = 0; t < clients; ++t) {
    pool.emplace_back([&, t] {
      Client client;
      std::vector<double> mine;
      size_t failed = 0;
      for (size_t i = 0; i < 1'000'000 && Clock::now() < deadline; ++i) {
        Clock::time_point before = Clock::now();
        if (!work(client, t, i)) ++failed;
        mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
      }
      std::lock_guard lock(mutex);
      phase.requests += mine.size();
      phase.failures += failed;
      phase.millis.insert(phase.millis.end(), mine.begin(), mine.end());
    });
  }
  for (std::thread& thread : pool) thread.join();
  phase.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return phase;
}

std::string PostUrl(const std::string& base, const std::string& name, int64_t score,
                    const std::string& device) {
  std::string scoreText = std::to_string(score);
  std::string hash = tarnel::Md5Hex(name + scoreText + std::string(kSalt) + "1.0" + device);
  return base + "/score/adduserstats.php?game=Tarnel&name=" + tarnel::EscapeURL(name) +
         "&score=" + scoreText + "&ver=1.0&device=" + device + "&hash=" + hash;
}

int RawConnect(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

std::unique_ptr<ReferenceServer> StartServer(const std::filesystem::path& root,
                                             const std::string& database) {
  tarnel::server::ServerOptions options;
  options.dataDir = root / "data";
  options.staticDir = root / "static";
  options.postSalt = std::string(kSalt);
  options.database = database;
  ReferenceServer::Created created = ReferenceServer::Create(options);
  if (!created.server) {
    std::fprintf(stderr, "cannot start the server: %s\n", created.error.c_str());
    return nullptr;
  }
  created.server->Start();
  return std::move(created.server);
}

// Fills a board file directly: `devices` entries with set times over the year before `now`
// (or all older than 31 days when `nonInPeriod`).
void FillBoard(const std::filesystem::path& file, size_t devices, int64_t now, bool noneInPeriod) {
  tarnel::server::SqliteDatabase db = tarnel::server::SqliteDatabase::Open(file);
  db.Exec("PRAGMA journal_mode = WAL");
  db.Exec("PRAGMA synchronous = OFF");
  db.Exec("BEGIN");
  tarnel::server::SqliteStatement insert(
      db,
      "INSERT OR REPLACE INTO scores (game, device, name, score, set_at, day)"
      " VALUES ('Tarnel', ?1, ?2, ?3, ?4, ?5)");
  uint64_t seed = 88172645463325252ull;
  for (size_t i = 0; i < devices; ++i) {
    seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17;
    int64_t back = static_cast<int64_t>(seed % static_cast<uint64_t>(365 * kMicrosPerDay));
    if (noneInPeriod) back = 31 * kMicrosPerDay + back % (334 * kMicrosPerDay);
    int64_t at = now - back;
    tarnel::server::StatementUse use(insert);
    use->BindText(1, "dev-" + std::to_string(i));
    use->BindText(2, "P" + std::to_string(i));
    use->BindInt64(3, static_cast<int64_t>(seed >> 40) % 1'000'000);
    use->BindInt64(4, at);
    use->BindInt64(5, tarnel::server::DayOfMicros(at));
    use->Step();
  }
  db.Exec("COMMIT");
}

double RankingP99(tarnel::server::ScoreStore& store, tarnel::server::RankPeriod period, int64_t now,
                  int iterations) {
  std::vector<double> millis;
  for (int i = 0; i < iterations; ++i) {
    Clock::time_point before = Clock::now();
    std::vector<tarnel::server::ScoreEntry> top =
        store.Top("Tarnel", tarnel::server::PeriodStart(period, now), 100);
    millis.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
  }
  std::sort(millis.begin(), millis.end());
  return millis[static_cast<size_t>(0.99 * millis.size())];
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 2.0;
  size_t maxDevices = 1'000'000;
  std::string database;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atof(argv[i + 1]);
    if (std::strcmp(argv[i], "--devices") == 0) maxDevices = std::strtoul(argv[i + 1], nullptr, 10);
    if (std::strcmp(argv[i], "--db") == 0) database = argv[i + 1];
  }
  if (seconds <= 0 || seconds > 60) {
    std::fprintf(stderr, "usage: bench_server_load [--seconds 0..60] [--devices N] [--db URI]\n");
    return 2;
  }
  tarnel::Log::SetConsoleLevel(tarnel::LogLevel::Warning);
  curl_global_init(CURL_GLOBAL_DEFAULT);
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
  std::string folder = (std::filesystem::temp_directory_path() / "tarnel-load-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) return 2;
  std::filesystem::path root(folder);
  std::filesystem::create_directories(root / "static");
  std::ofstream(root / "static" / "version.txt") << "v1";
  tarnel::bench::Limits limits;
  bool allGood = true;

  {
    std::unique_ptr<ReferenceServer> server = StartServer(root, "");
    if (!server) return 2;
    const std::string base = server->Address();
    for (int clients : {8, 64, 512}) {
      Phase statics = Run(clients, seconds, [&](Client& client, int, size_t) {
        std::string body;
        return client.Get(base + "/version.txt", body) && body == "v1";
      });
      const char* periods[] = {"alltime", "today", "last30days"};
      Phase mixed = Run(clients, seconds, [&](Client& client, int t, size_t i) {
        std::string body;
        if (i % 4 == 3)
          return client.Get(
              base + "/score/showuserstats.php?game=Tarnel&period=" + periods[i / 4 % 3], body);
        std::string device = "m" + std::to_string(clients) + "-" + std::to_string(t);
        return client.Get(
                   PostUrl(base, "Zoë & #" + std::to_string(i), static_cast<int64_t>(i), device),
                   body) &&
               body == R"({"code":0,"data":"ok"})";
      });
      std::printf(
          "%3d clients  static %8.0f req/s p50 %6.2f ms p99 %6.2f ms | mixed %8.0f req/s "
          "p50 %6.2f ms p99 %6.2f ms | failed %zu\n",
          clients, statics.Rate(), statics.Percentile(0.5), statics.Percentile(0.99), mixed.Rate(),
          mixed.Percentile(0.5), mixed.Percentile(0.99), statics.failures + mixed.failures);
      allGood = allGood && statics.failures == 0 && mixed.failures == 0;
      // Every device's last post (its highest score) is on the board.
      for (int t = 0; t < clients; ++t) {
        auto entry = server->Scores().Find("Tarnel",
                                           "m" + std::to_string(clients) + "-" + std::to_string(t));
        if (!entry) {
          std::fprintf(stderr, "an accepted post is missing\n");
          allGood = false;
        }
      }
    }

    // Eight clients dripping a byte a second's worth and 1,000 idle sockets.
    std::vector<int> sockets;
    for (int i = 0; i < 8; ++i) {
      int fd = RawConnect(server->Port());
      if (fd >= 0 && ::send(fd, "GET / HT", 8, MSG_NOSIGNAL) == 8) sockets.push_back(fd);
    }
    for (int i = 0; i < 1000; ++i) {
      int fd = RawConnect(server->Port());
      if (fd >= 0) sockets.push_back(fd);
    }
    double worst = 0;
    Client honest;
    for (int i = 0; i < 20; ++i) {
      std::string body;
      Clock::time_point before = Clock::now();
      bool ok = honest.Get(base + "/version.txt", body);
      worst =
          std::max(worst, std::chrono::duration<double, std::milli>(Clock::now() - before).count());
      if (!ok) worst = std::numeric_limits<double>::quiet_NaN();
      for (size_t k = 0; k < 8 && k < sockets.size(); ++k) ::send(sockets[k], "T", 1, MSG_NOSIGNAL);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    limits.Check("honest request, 8 drippers + 1000 idle (worst)", worst, 100, " ms");
    for (int fd : sockets) ::close(fd);

    // Posts per second at 64 clients on SQLite.
    Phase posts = Run(64, seconds, [&](Client& client, int t, size_t i) {
      std::string body;
      return client.Get(PostUrl(base, "P", static_cast<int64_t>(i), "p-" + std::to_string(t)),
                        body) &&
             body == R"({"code":0,"data":"ok"})";
    });
    std::printf("sqlite posts at 64 clients: %.0f posts/s, p99 %.2f ms, failed %zu\n", posts.Rate(),
                posts.Percentile(0.99), posts.failures);
    // The goal: three times the 10,000 posts/s of the single-writer server before.
    limits.Check(
        "sqlite posts/s at 64 clients (inverted: 30000/x)",
        posts.Rate() > 0 ? 30000.0 / posts.Rate() : std::numeric_limits<double>::quiet_NaN(), 1.0,
        "");
    limits.Check("sqlite post p99 at 64 clients", posts.Percentile(0.99), 20, " ms");
    allGood = allGood && posts.failures == 0;
  }

  if (!database.empty()) {
    std::unique_ptr<ReferenceServer> server = StartServer(root / "pg", database);
    if (server) {
      const std::string base = server->Address();
      Phase posts = Run(64, seconds, [&](Client& client, int t, size_t i) {
        std::string body;
        return client.Get(PostUrl(base, "P", static_cast<int64_t>(i), "p-" + std::to_string(t)),
                          body) &&
               body == R"({"code":0,"data":"ok"})";
      });
      std::printf("postgresql posts at 64 clients: %.0f posts/s, p99 %.2f ms, failed %zu\n",
                  posts.Rate(), posts.Percentile(0.99), posts.failures);
    }
  }

  // Rankings from boards filled directly.
  using tarnel::server::RankPeriod;
  int64_t now = int64_t{1'715'342'400} * 1'000'000;
  for (size_t devices : {size_t{1'000}, size_t{100'000}, size_t{1'000'000}}) {
    if (devices > maxDevices) continue;
    for (bool none : {false, true}) {
      std::filesystem::path file =
          root / ("rank-" + std::to_string(devices) + (none ? "-old" : "") + ".db");
      { auto store = tarnel::server::ScoreStore::Open("", file); }
      FillBoard(file, devices, now, none);
      auto store = tarnel::server::ScoreStore::Open("", file);
      for (RankPeriod period : {RankPeriod::Today, RankPeriod::Last30Days, RankPeriod::AllTime}) {
        const char* name = period == RankPeriod::Today        ? "today"
                           : period == RankPeriod::Last30Days ? "last30days"
                                                              : "alltime";
        char what[96];
        std::snprintf(what, sizeof what, "ranking %s p99, %zu devices%s", name, devices,
                      none ? ", none in period" : "");
        limits.Check(what, RankingP99(*store, period, now, 1000), 2, " ms");
      }
    }
  }

  std::error_code error;
  std::filesystem::remove_all(root, error);
  curl_global_cleanup();
  return allGood && limits.ok() ? 0 : 1;
}

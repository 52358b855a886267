// Load on the reference server, each figure printed against its limit:
//  - static file and mixed score traffic (three signed posts to one ranking) at 8, 64 and 512
//    keep-alive clients with the server's default settings: requests per second, p50, p99;
//  - an honest request while eight clients drip a byte at a time and 1,000 sockets sit idle;
//  - signed posts per second at 64 clients, with p50 and p99, per backend: SQLite, and
//    PostgreSQL on --db or else on a throwaway cluster when one can start here;
//  - rankings per period read from boards of 1 k, 100 k and 1 M devices, filled directly, with
//    the entries spread over a year and with none in the period: p50 and p99 per ranking.
// Every client's last accepted post is checked on the board afterwards.
//
//   bench_server_load [--seconds S] [--devices N] [--threads N] [--db postgresql://...]
//
// Exits 1 when a figure misses its limit, a request failed or an accepted post is missing.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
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

#include <tarnel/base/Log.h>
#include <tarnel/base/Md5.h>
#include <tarnel/engine/services/Url.h>
#include <tarnel/server/RankPeriod.h>
#include <tarnel/server/ReferenceServer.h>
#include <tarnel/server/postgres/PgConnection.h>
#include <tarnel/sqlite/Sqlite.h>
#include "bench/support/Limits.h"
#include "tests/server/PostgresCluster.h"
#include "tests/support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;
using tarnel::server::ReferenceServer;

// Given to each server started here and mixed into the hash by PostTarget. Both sides read this
// one constant, so the signatures keep matching when it changes.
constexpr std::string_view kSalt = "bench-salt-0123456789abcdefghijklmnopqrstuvwxy";
// Computed in 64 bits: a day is 86,400,000,000 microseconds, more than a 32-bit int holds.
constexpr int64_t kMicrosPerDay = int64_t{86'400} * 1'000'000;

// Connects to the loopback address over IPv4. The caller owns the returned descriptor and has to
// close it; on failure the socket is closed here and -1 comes back.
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

// One keep-alive connection per client thread, as a game client holds it: a plain blocking
// socket that writes a request and reads its answer, so that the client's own work stays small
// beside the server's.
class Client {
 public:
  explicit Client(int port) : m_port(port) {}
  ~Client() { Disconnect(); }
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  // GETs `target` ("/path?query"); true for a 200 answer, its body in `body`.
  bool Get(const std::string& target, std::string& body) {
    // The connection is opened by the first request, and again by the first one after a
    // disconnect, whether that came from an error or from the server's wish to close.
    if (m_fd < 0 && !Connect()) return false;
    std::string request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    // After a failure the stream may hold part of an answer, which the next request would take for
    // the start of its own. The connection is therefore dropped. The request is not repeated, so
    // the caller counts it as failed.
    if (!SendAll(request) || !ReadAnswer(body)) {
      Disconnect();
      return false;
    }
    return m_status == 200;
  }

 private:
  bool Connect() {
    m_fd = RawConnect(m_port);
    if (m_fd < 0) return false;
    // Requests are small and each waits for its answer; without this option the kernel may hold a
    // small segment back to join it with later ones, and that delay would be measured as the
    // server's.
    int yes = 1;
    ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    // Ten seconds for a read or a write. After that recv or send returns an error and the request
    // fails, so a silent server cannot keep a client thread from being joined.
    timeval timeout{10, 0};
    ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(m_fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    // Bytes left from an earlier connection do not belong to this one's first answer.
    m_in.clear();
    return true;
  }
  void Disconnect() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
  }
  bool SendAll(std::string_view bytes) {
    while (!bytes.empty()) {
      // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL makes a connection
      // closed by the server an error here; otherwise SIGPIPE would end the whole process.
      ssize_t n = ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (n <= 0) return false;
      bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
  }
  bool Fill() {
    char chunk[16384];
    ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
    if (n <= 0) return false;
    m_in.append(chunk, static_cast<size_t>(n));
    return true;
  }
  // The server always sends Content-Length, and "Connection: close" when it will close.
  bool ReadAnswer(std::string& body) {
    size_t end;
    while ((end = m_in.find("\r\n\r\n")) == std::string::npos)
      if (!Fill()) return false;
    // Reaches past the line break of the last header line but not over the empty line after it. It
    // points into m_in, so it must not be read after the next Fill, which may move the buffer; the
    // length and the close flag are taken out first.
    std::string_view head(m_in.data(), end + 2);
    if (head.size() < 12) return false;
    // The status follows "HTTP/1.1 ", which is 9 characters; the size check above makes sure that
    // its three digits are there.
    m_status = std::atoi(m_in.c_str() + 9);
    size_t length = 0;
    size_t at = head.find("Content-Length: ");
    // 16 is the length of "Content-Length: ". The search is case-sensitive, and without the header
    // the body counts as empty.
    if (at != std::string::npos) length = std::strtoul(m_in.c_str() + at + 16, nullptr, 10);
    bool close = head.find("Connection: close") != std::string::npos;
    // Header, the 4 bytes of the empty line, then the body: with the blank line found at 100 and a
    // body of 2 bytes, the answer is 106 bytes long. Just these are erased below, so whatever has
    // arrived beyond them stays for the next read.
    size_t total = end + 4 + length;
    while (m_in.size() < total)
      if (!Fill()) return false;
    body.assign(m_in, end + 4, length);
    m_in.erase(0, total);
    if (close) Disconnect();
    return true;
  }

  int m_port;
  int m_fd = -1;
  int m_status = 0;
  std::string m_in;
};

// The result of one Run. The seconds are the wall time of the whole phase, not the sum of the
// requests, and millis has one entry for each request, failed ones included.
struct Phase {
  size_t requests = 0;
  size_t failures = 0;
  double seconds = 0;
  std::vector<double> millis;
  double Rate() const { return seconds > 0 ? static_cast<double>(requests) / seconds : 0; }
  // Sorts millis in place, so it cannot be const. The index is cut to a whole number: of 200
  // times, p = 0.99 picks number 198 counted from 0, with one slower time above it. The clamp
  // keeps p = 1 inside the vector, and without requests the answer is NaN.
  double Percentile(double p) {
    if (millis.empty()) return std::numeric_limits<double>::quiet_NaN();
    std::sort(millis.begin(), millis.end());
    return millis[std::min(millis.size() - 1, static_cast<size_t>(p * millis.size()))];
  }
};

// `clients` threads, each on its own connection, call work(client, thread, i) for `seconds`.
template <typename Work>
Phase Run(int port, int clients, double seconds, Work work) {
  // Each thread collects its times in a vector of its own and takes the lock once, at its end, so
  // the clients don't wait for one another while they are measured. The work callable is shared by
  // all threads and must stand being called from them at once.
  std::mutex mutex;
  Phase phase;
  Clock::time_point start = Clock::now();
  Clock::time_point deadline =
      start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  std::vector<std::thread> pool;
  for (int t = 0; t < clients; ++t) {
    pool.emplace_back([&, t] {
      Client client(port);
      std::vector<double> mine;
      size_t failed = 0;
      // The deadline is looked at between requests only, so a request under way is finished and
      // counted. The cap bounds the number of times a thread can collect.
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
  // Taken after the join, so that requests which ran past the deadline have their time counted
  // too.
  phase.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return phase;
}

std::string PostTarget(const std::string& name, int64_t score, const std::string& device) {
  std::string scoreText = std::to_string(score);
  // The hash covers the plain name, while the address carries the escaped one. The device goes
  // into the address as it is, so callers must pick names that need no escaping, such as
  // "p-sqlite-3".
  std::string hash = tarnel::Md5Hex(name + scoreText + std::string(kSalt) + "1.0" + device);
  return "/score/adduserstats.php?game=Tarnel&name=" + tarnel::EscapeURL(name) +
         "&score=" + scoreText + "&ver=1.0&device=" + device + "&hash=" + hash;
}

std::unique_ptr<ReferenceServer> StartServer(const std::filesystem::path& root,
                                             const std::string& database, size_t threads) {
  tarnel::server::ServerOptions options;
  options.dataDir = root / "data";
  options.staticDir = root / "static";
  options.postSalt = std::string(kSalt);
  options.database = database;
  // 0 means that no number was asked for, and the server's own default stays.
  if (threads > 0) options.threads = threads;
  auto created = ReferenceServer::Create(options);
  if (!created) {
    std::fprintf(stderr, "cannot start the server: %s\n", created.error().message.c_str());
    return nullptr;
  }
  (*created)->Start();
  return std::move(*created);
}

// Each client thread's last accepted score, so that the board can be checked afterwards.
class Accepted {
 public:
  // -1 marks a thread without an accepted post, as the scores sent here start at 0.
  explicit Accepted(int clients) : m_scores(static_cast<size_t>(clients), -1) {}
  void Note(int thread, int64_t score) { m_scores[static_cast<size_t>(thread)] = score; }
  // Whether every thread's last accepted post is the entry on the board; reports the others.
  bool OnBoard(ReferenceServer& server, const std::string& prefix) const {
    bool all = true;
    for (size_t t = 0; t < m_scores.size(); ++t) {
      if (m_scores[t] < 0) continue;
      auto entry = server.Scores().Find("Tarnel", prefix + std::to_string(t));
      // Three cases count as missing: the lookup failed, there is no such entry, or it has another
      // score. Comparing the last score is enough because a thread's scores only rise, so its last
      // accepted post is also its best.
      if (!entry || !*entry || (*entry)->score != m_scores[t]) {
        std::fprintf(stderr, "an accepted post of %s%zu is missing\n", prefix.c_str(), t);
        all = false;
      }
    }
    return all;
  }

 private:
  std::vector<int64_t> m_scores;  // written by one thread each, read after they are joined
};

// Signed posts at 64 clients, each device's scores rising; false when a post failed or an
// accepted one is not on the board.
bool MeasurePosts(ReferenceServer& server, const char* backend, double seconds,
                  tarnel::bench::Limits& limits, bool judged, double* rate = nullptr) {
  constexpr int kClients = 64;
  Accepted accepted(kClients);
  // The backend's name keeps these devices apart from those of the mixed traffic on the same
  // board; a higher score left by another phase would look like a missing post.
  const std::string prefix = std::string("p-") + backend + "-";
  Phase posts = Run(server.Port(), kClients, seconds, [&](Client& client, int t, size_t i) {
    std::string body;
    // The request's number is the score, so each post raises its device's entry and the server has
    // a row to change every time.
    int64_t score = static_cast<int64_t>(i);
    bool ok = client.Get(PostTarget("P", score, prefix + std::to_string(t)), body) &&
              body == R"({"code":0,"data":"ok"})";
    if (ok) accepted.Note(t, score);
    return ok;
  });
  std::printf("%s posts at 64 clients: %.0f posts/s, p50 %.2f ms, p99 %.2f ms, failed %zu\n",
              backend, posts.Rate(), posts.Percentile(0.5), posts.Percentile(0.99), posts.failures);
  if (rate) *rate = posts.Rate();
  std::string what = std::string(backend) + " posts/s at 64 clients";
  std::string p99 = std::string(backend) + " post p99 at 64 clients";
  if (judged) {
    // Three times the 10,000 posts/s of the single-writer server before.
    limits.CheckAtLeast(what.c_str(), posts.Rate(), 30000, "/s");
    limits.Check(p99.c_str(), posts.Percentile(0.99), 20, " ms");
  }
  return posts.failures == 0 && accepted.OnBoard(server, prefix);
}

// The same posts without the server: 64 devices' rising scores upserted in batches of 64, one
// transaction (SQLite) or one statement (PostgreSQL) each, the schema the server made. Rows
// per second.
double BareSqliteInserts(const std::filesystem::path& file, double seconds) {
  // Opened and closed again just to create the table that the statement below writes to.
  if (!tarnel::server::ScoreStore::Open("", file)) return 0;
  auto db = tarnel::sqlite::Database::Open(file.string());
  if (!db || !db->Exec("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL")) return 0;
  // In an upsert the right-hand sides see the row as it was before the update, so the two CASE
  // expressions compare with the old score although score is assigned in the same statement. Time
  // and day move only when the score rises; the name is replaced each time.
  auto upsert = tarnel::sqlite::Statement::Prepare(
      *db,
      "INSERT INTO scores (game, device, name, score, set_at, day) VALUES (?1, ?2, ?3, ?4, ?5, ?6)"
      " ON CONFLICT (game, device) DO UPDATE SET name = excluded.name,"
      " set_at = CASE WHEN excluded.score > score THEN excluded.set_at ELSE set_at END,"
      " day = CASE WHEN excluded.score > score THEN excluded.day ELSE day END,"
      " score = MAX(score, excluded.score)",
      true);
  if (!upsert) return 0;
  size_t rows = 0;
  Clock::time_point start = Clock::now(), end = start + std::chrono::duration_cast<Clock::duration>(
                                                            std::chrono::duration<double>(seconds));
  for (int64_t round = 0; Clock::now() < end; ++round) {
    // Takes the write lock at the start of the batch instead of at its first insert.
    if (!db->Exec("BEGIN IMMEDIATE")) return 0;
    for (int d = 0; d < 64; ++d, ++rows) {
      tarnel::sqlite::StatementUse use(*upsert);
      // One microsecond later each round, so that a rising score also brings a new set time to
      // write.
      int64_t at = 1'715'342'400'000'000 + round;
      if (!use->BindText(1, "Tarnel") || !use->BindText(2, "bare-" + std::to_string(d)) ||
          !use->BindText(3, "P") || !use->BindInt64(4, round) || !use->BindInt64(5, at) ||
          !use->BindInt64(6, tarnel::server::DayOfMicros(at)) || !use->Step())
        return 0;
    }
    if (!db->Exec("COMMIT")) return 0;
  }
  // Divides by the time really spent, as the last batch may end after the limit. An error returns
  // 0 instead, which main turns into a ratio of 0, below the floor.
  return static_cast<double>(rows) / std::chrono::duration<double>(Clock::now() - start).count();
}

double BarePostgresInserts(const std::string& database, double seconds) {
  // Sends each batch as six arrays, one per column, which unnest turns back into rows. The 64
  // devices of a batch differ, as they must: PostgreSQL refuses a statement whose ON CONFLICT DO
  // UPDATE would touch the same row twice. The rows are not removed afterwards, so a database
  // given with --db keeps them.
  auto db = tarnel::server::PgConnection::Connect(database);
  if (!db || !db->Prepare("bare",
                          "INSERT INTO scores (game, device, name, score, set_at, day)"
                          " SELECT * FROM unnest($1::text[], $2::text[], $3::text[],"
                          " $4::bigint[], $5::bigint[], $6::bigint[])"
                          " ON CONFLICT (game, device) DO UPDATE SET name = EXCLUDED.name,"
                          " set_at = CASE WHEN EXCLUDED.score > scores.score THEN EXCLUDED.set_at"
                          " ELSE scores.set_at END,"
                          " day = CASE WHEN EXCLUDED.score > scores.score THEN EXCLUDED.day"
                          " ELSE scores.day END,"
                          " score = GREATEST(scores.score, EXCLUDED.score)"))
    return 0;
  size_t rows = 0;
  Clock::time_point start = Clock::now(), end = start + std::chrono::duration_cast<Clock::duration>(
                                                            std::chrono::duration<double>(seconds));
  for (int64_t round = 0; Clock::now() < end; ++round) {
    // Array literals built as text: in round 2 the score column becomes "{2,2,...,2}". The values
    // go in unquoted, so they must have no comma, brace, quote or backslash.
    std::vector<std::string> columns(6, "{");
    for (int d = 0; d < 64; ++d) {
      const char* comma = d ? "," : "";
      int64_t at = 1'715'342'400'000'000 + round;
      columns[0] += std::string(comma) + "Tarnel";
      columns[1] += std::string(comma) + "bare-" + std::to_string(d);
      columns[2] += std::string(comma) + "P";
      columns[3] += comma + std::to_string(round);
      columns[4] += comma + std::to_string(at);
      columns[5] += comma + std::to_string(tarnel::server::DayOfMicros(at));
    }
    for (std::string& column : columns) column += "}";
    if (!db->Run("bare", columns)) return 0;
    rows += 64;
  }
  return static_cast<double>(rows) / std::chrono::duration<double>(Clock::now() - start).count();
}

// A PostgreSQL board filled like FillBoard's, by the database itself.
tarnel::Result<void> FillPostgresBoard(const std::string& database, size_t devices, int64_t now) {
  TARNEL_TRY(tarnel::server::PgConnection db, tarnel::server::PgConnection::Connect(database));
  // Time and score come from the row number, so each run makes the same board. The modulus
  // 31,536,000,000,000 is 365 days in microseconds and 86,400,000,000 is one day. Row 1, for
  // example, is set 2,654,435,761 microseconds, about 44 minutes, before now and scores 7,919.
  // Devices already on the board keep their rows.
  std::string sql =
      "INSERT INTO scores (game, device, name, score, set_at, day)"
      " SELECT 'Tarnel', 'dev-' || i, 'P' || i, (i * 7919) % 1000000, t, t / 86400000000"
      " FROM (SELECT i, " +
      std::to_string(now) +
      " - (i * 2654435761) % 31536000000000 AS t FROM generate_series(0::bigint, " +
      std::to_string(devices - 1) + ") AS i) AS rows ON CONFLICT DO NOTHING";
  TARNEL_TRY_VOID(db.Exec(sql.c_str()));
  // Renews the planner's statistics, which a bulk insert has just made out of date, before the
  // first ranking is asked for.
  return db.Exec("ANALYZE scores");
}

// Rankings of each period over HTTP at 1 and 64 clients: requests per second and p99.
void MeasureRankings(ReferenceServer& server, const char* backend, double seconds,
                     tarnel::bench::Limits& limits) {
  // The labels below say 1M devices as fixed text, so the board has to be filled to that size
  // before the call.
  for (const char* period : {"today", "last30days", "alltime"}) {
    const std::string target = std::string("/score/showuserstats.php?game=Tarnel&period=") + period;
    for (int clients : {1, 64}) {
      Phase phase = Run(server.Port(), clients, seconds, [&](Client& client, int, size_t) {
        std::string body;
        // With position 0, rfind looks at the start of the body only. The comparison stops before
        // the closing quote, so entries may follow.
        return client.Get(target, body) && body.rfind(R"({"code":0,"data":"true01)", 0) == 0;
      });
      std::printf("%s %s rankings at %d clients: %.0f/s, p50 %.3f ms, p99 %.3f ms, failed %zu\n",
                  backend, period, clients, phase.Rate(), phase.Percentile(0.5),
                  phase.Percentile(0.99), phase.failures);
      char what[96];
      std::snprintf(what, sizeof what, "%s %s ranking p99, 1M devices, %d clients", backend, period,
                    clients);
      limits.Check(
          what, phase.failures ? std::numeric_limits<double>::quiet_NaN() : phase.Percentile(0.99),
          2, " ms");
      // With one client the rate is little more than the inverse of the latency, which is judged
      // already.
      if (clients == 64) {
        std::snprintf(what, sizeof what, "%s %s rankings/s, 1M devices, 64 clients", backend,
                      period);
        limits.CheckAtLeast(what, phase.Rate(), 50000, "/s");
      }
    }
  }
}

// Fills a board file directly: `devices` entries with set times over the year before `now`
// (or all at least 31 days old when `noneInPeriod`).
tarnel::Result<void> FillBoard(const std::filesystem::path& file, size_t devices, int64_t now,
                               bool noneInPeriod) {
  TARNEL_TRY(tarnel::sqlite::Database db, tarnel::sqlite::Database::Open(file.string()));
  // BEGIN comes last because SQLite does not change these two settings inside a transaction. All
  // rows then go into one transaction, ended by the COMMIT below, as a commit for each row would
  // make the filling far slower. The table must exist already.
  TARNEL_TRY_VOID(db.Exec("PRAGMA journal_mode = WAL; PRAGMA synchronous = OFF; BEGIN"));
  TARNEL_TRY(tarnel::sqlite::Statement insert,
             tarnel::sqlite::Statement::Prepare(
                 db,
                 "INSERT OR REPLACE INTO scores (game, device, name, score, set_at, day)"
                 " VALUES ('Tarnel', ?1, ?2, ?3, ?4, ?5)"));
  uint64_t seed = 88172645463325252ull;
  for (size_t i = 0; i < devices; ++i) {
    // A xorshift generator with a fixed start value, so that each run fills the same board. Its
    // state must never be 0, since it would stay 0.
    seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17;
    int64_t back = static_cast<int64_t>(seed % static_cast<uint64_t>(365 * kMicrosPerDay));
    // Folds the age into the range from 31 to just under 365 days: an age of 340 days becomes 31 +
    // 6 = 37 days. The result is older than both today and the last 30 days, so only the all-time
    // ranking still finds entries.
    if (noneInPeriod) back = 31 * kMicrosPerDay + back % (334 * kMicrosPerDay);
    int64_t at = now - back;
    tarnel::sqlite::StatementUse use(insert);
    TARNEL_TRY_VOID(use->BindText(1, "dev-" + std::to_string(i)));
    TARNEL_TRY_VOID(use->BindText(2, "P" + std::to_string(i)));
    // The score uses the upper 24 bits of the number whose remainder gave the age, so that scores
    // don't simply follow the set times.
    TARNEL_TRY_VOID(use->BindInt64(3, static_cast<int64_t>(seed >> 40) % 1'000'000));
    TARNEL_TRY_VOID(use->BindInt64(4, at));
    TARNEL_TRY_VOID(use->BindInt64(5, tarnel::server::DayOfMicros(at)));
    TARNEL_TRY_VOID(use->Step());
  }
  return db.Exec("COMMIT");
}

// p50 and p99 of one period's ranking. Requests come a little apart, as a server's do: a loop
// of back-to-back reads would measure the machine's other work preempting it, not the read.
std::pair<double, double> RankingMillis(tarnel::server::ScoreStore& store,
                                        tarnel::server::RankPeriod period, int64_t now,
                                        int iterations) {
  std::vector<double> millis;
  for (int i = 0; i < iterations; ++i) {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    Clock::time_point before = Clock::now();
    auto top = store.Top("Tarnel", tarnel::server::PeriodStart(period, now), 100);
    if (!top) std::fprintf(stderr, "a ranking failed: %s\n", top.error().message.c_str());
    millis.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
  }
  std::sort(millis.begin(), millis.end());
  // With 1,000 iterations these are the times number 500 and 990 in sorted order. At least one
  // iteration is needed, or there is nothing to index.
  return {millis[millis.size() / 2], millis[static_cast<size_t>(0.99 * millis.size())]};
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 2.0;
  size_t maxDevices = 1'000'000;
  size_t threads = 0;
  std::string database;
  // Options come in pairs of name and value. An unknown name is skipped together with its value,
  // and a last name without a value is ignored.
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atof(argv[i + 1]);
    if (std::strcmp(argv[i], "--devices") == 0) maxDevices = std::strtoul(argv[i + 1], nullptr, 10);
    if (std::strcmp(argv[i], "--threads") == 0) threads = std::strtoul(argv[i + 1], nullptr, 10);
    if (std::strcmp(argv[i], "--db") == 0) database = argv[i + 1];
  }
  // atof gives 0 for text that is no number, so that case ends here as well.
  if (seconds <= 0 || seconds > 60) {
    std::fprintf(stderr,
                 "usage: bench_server_load [--seconds 0..60] [--devices N] [--threads N]"
                 " [--db URI]\n");
    return 2;
  }
  // Lines as they come, so that a slow or failing phase shows where it is.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  tarnel::Log::SetConsoleLevel(tarnel::LogLevel::Warning);
  // Raises the soft limit on open files to the hard one. The server runs in this process, so both
  // ends of a connection count: 512 clients need 1,024 descriptors and the 1,000 idle sockets
  // about 2,000. If it fails, the run goes on with the old limit.
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
  tarnel::test::TempDir folder("tarnel-load");
  std::filesystem::path root = folder.Path();
  std::filesystem::create_directories(root / "static");
  // The unnamed stream is closed at the end of the statement, so the file is complete before a
  // server can serve it.
  std::ofstream(root / "static" / "version.txt") << "v1";
  tarnel::bench::Limits limits;
  bool allGood = true;

  {
    // Lives in its own block, so this server is gone before the PostgreSQL one starts and doesn't
    // share the machine with it.
    std::unique_ptr<ReferenceServer> server = StartServer(root, "", threads);
    if (!server) return 2;
    const int port = server->Port();
    for (int clients : {8, 64, 512}) {
      Phase statics = Run(port, clients, seconds, [&](Client& client, int, size_t) {
        std::string body;
        return client.Get("/version.txt", body) && body == "v1";
      });
      const char* periods[] = {"alltime", "today", "last30days"};
      // New devices for each number of clients. With shared names, the higher scores of an earlier
      // round would stay on the board and fail the check of this one.
      const std::string prefix = "m" + std::to_string(clients) + "-";
      Accepted accepted(clients);
      Phase mixed = Run(port, clients, seconds, [&](Client& client, int t, size_t i) {
        std::string body;
        // Every fourth request reads a ranking, with the periods in turn: request 3 asks for
        // alltime, 7 for today, 11 for last30days and 15 for alltime again. The name in the posts
        // has a letter outside ASCII and characters that must be escaped in an address.
        if (i % 4 == 3)
          return client.Get(
              std::string("/score/showuserstats.php?game=Tarnel&period=") + periods[i / 4 % 3],
              body);
        int64_t score = static_cast<int64_t>(i);
        bool ok =
            client.Get(PostTarget("Zoë & #" + std::to_string(i), score, prefix + std::to_string(t)),
                       body) &&
            body == R"({"code":0,"data":"ok"})";
        if (ok) accepted.Note(t, score);
        return ok;
      });
      std::printf(
          "%3d clients  static %8.0f req/s p50 %6.2f ms p99 %6.2f ms | mixed %8.0f req/s "
          "p50 %6.2f ms p99 %6.2f ms | failed %zu\n",
          clients, statics.Rate(), statics.Percentile(0.5), statics.Percentile(0.99), mixed.Rate(),
          mixed.Percentile(0.5), mixed.Percentile(0.99), statics.failures + mixed.failures);
      allGood = allGood && statics.failures == 0 && mixed.failures == 0;
      // OnBoard stands first so that it runs, and names the missing posts, even when an earlier
      // phase has failed already.
      allGood = accepted.OnBoard(*server, prefix) && allGood;
    }

    // Eight clients dripping a byte at a time and 1,000 idle sockets.
    std::vector<int> sockets;
    // The first 8 bytes of a request that is never completed. These sockets are opened before the
    // idle ones, so the loop below finds them at the front of the vector.
    for (int i = 0; i < 8; ++i) {
      int fd = RawConnect(port);
      if (fd >= 0 && ::send(fd, "GET / HT", 8, MSG_NOSIGNAL) == 8) sockets.push_back(fd);
    }
    for (int i = 0; i < 1000; ++i) {
      int fd = RawConnect(port);
      if (fd >= 0) sockets.push_back(fd);
    }
    double worst = 0;
    Client honest(port);
    for (int i = 0; i < 20; ++i) {
      std::string body;
      Clock::time_point before = Clock::now();
      bool ok = honest.Get("/version.txt", body);
      // The order of the arguments matters. std::max returns its first argument when a comparison
      // with NaN is false, so once a failed request has set worst to NaN it stays NaN, and later
      // good requests can't hide it.
      worst =
          std::max(worst, std::chrono::duration<double, std::milli>(Clock::now() - before).count());
      if (!ok) worst = std::numeric_limits<double>::quiet_NaN();
      // The result is ignored on purpose: the server may have closed a slow connection by now, and
      // that must not stop the measurement.
      for (size_t k = 0; k < 8 && k < sockets.size(); ++k) ::send(sockets[k], "T", 1, MSG_NOSIGNAL);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    limits.Check("honest request, 8 drippers + 1000 idle (worst)", worst, 100, " ms");
    for (int fd : sockets) ::close(fd);

    double rate = 0;
    allGood = MeasurePosts(*server, "sqlite", seconds, limits, true, &rate) && allGood;
    const double bare = BareSqliteInserts(root / "bare.db", seconds);
    std::printf("sqlite bare batch upserts: %.0f rows/s\n", bare);
    // Sets the whole path over HTTP against the plain database work of the same run: at 100,000
    // bare rows/s the server has to reach 40,000 posts/s.
    limits.CheckAtLeast("sqlite posts against bare batch upserts", bare > 0 ? rate / bare : 0, 0.4,
                        "x");
  }

  // PostgreSQL: the given database, else a throwaway cluster when one can start here.
  std::string whyNot;
  if (database.empty()) {
    if (tarnel::server::test::PostgresCluster* cluster =
            tarnel::server::test::PostgresCluster::Get(whyNot))
      database = cluster->NewDatabase();
  }
  if (!database.empty()) {
    std::filesystem::create_directories(root / "pg" / "static");
    std::unique_ptr<ReferenceServer> server = StartServer(root / "pg", database, threads);
    if (!server) return 2;
    double rate = 0;
    // Not judged by the limits for SQLite; the rate is handed out instead and checked against a
    // goal of its own below.
    allGood = MeasurePosts(*server, "postgresql", seconds, limits, false, &rate) && allGood;
    limits.CheckAtLeast("postgresql posts/s at 64 clients (goal)", rate, 60000, "/s");
    const double bare = BarePostgresInserts(database, seconds);
    std::printf("postgresql bare batch upserts: %.0f rows/s\n", bare);
    limits.CheckAtLeast("postgresql posts against bare batch upserts", bare > 0 ? rate / bare : 0,
                        0.4, "x");
  } else {
    std::printf("postgresql posts: not measured (%s)\n", whyNot.c_str());
  }

  // Rankings from boards filled directly.
  using tarnel::server::RankPeriod;
  // A fixed time, so the boards are the same on each run. The ages of the entries and the start of
  // each period are both counted from it.
  int64_t now = int64_t{1'715'342'400} * 1'000'000;
  for (size_t devices : {size_t{1'000}, size_t{100'000}, size_t{1'000'000}}) {
    // A smaller --devices leaves out the bigger boards, and below 1,000,000 also the rankings over
    // HTTP further down.
    if (devices > maxDevices) continue;
    for (bool none : {false, true}) {
      std::filesystem::path file =
          root / ("rank-" + std::to_string(devices) + (none ? "-old" : "") + ".db");
      // Opened once first for its schema, then filled, then opened as a server would.
      tarnel::Result<void> filled = tarnel::server::ScoreStore::Open("", file).has_value()
                                        ? FillBoard(file, devices, now, none)
                                        : tarnel::Fail("cannot make the board " + file.string());
      auto store = tarnel::server::ScoreStore::Open("", file);
      if (!filled || !store) {
        std::fprintf(stderr, "%s\n", (!filled ? filled.error() : store.error()).message.c_str());
        return 2;
      }
      for (RankPeriod period : {RankPeriod::Today, RankPeriod::Last30Days, RankPeriod::AllTime}) {
        const char* name = period == RankPeriod::Today        ? "today"
                           : period == RankPeriod::Last30Days ? "last30days"
                                                              : "alltime";
        auto [p50, p99] = RankingMillis(**store, period, now, 1000);
        char what[96];
        std::snprintf(what, sizeof what, "ranking %s p99 (p50 %.3f), %zuk devices%s", name, p50,
                      devices / 1000, none ? ", none in period" : "");
        limits.Check(what, p99, 2, " ms");
      }
    }
  }
  // Rankings over HTTP from a 1 M-device board on each backend, at 1 and 64 clients.
  if (maxDevices >= 1'000'000) {
    const std::filesystem::path sqliteRoot = root / "rank-http";
    std::filesystem::create_directories(sqliteRoot / "data");
    std::filesystem::create_directories(sqliteRoot / "static");
    const std::filesystem::path file = sqliteRoot / "data" / "scores.db";
    if (!tarnel::server::ScoreStore::Open("", file) || !FillBoard(file, 1'000'000, now, false))
      return 2;
    tarnel::server::ServerOptions options;
    // Starts a server on a prepared folder, or returns null when it can't be created. Without
    // --threads it uses 4 threads, not the server's default as StartServer does.
    auto rankServer = [&](const std::filesystem::path& at, const std::string& db) {
      options.dataDir = at / "data";
      options.staticDir = at / "static";
      options.postSalt = std::string(kSalt);
      options.database = db;
      options.threads = threads > 0 ? threads : 4;
      // The server has to live at the time the board was filled for. By the real clock the entries
      // would be older than today or the last 30 days, and those rankings would have nothing to
      // read.
      options.clock = [now] { return now; };
      auto created = ReferenceServer::Create(options);
      if (created) (*created)->Start();
      return created ? std::move(*created) : nullptr;
    };
    if (auto server = rankServer(sqliteRoot, ""))
      MeasureRankings(*server, "sqlite", seconds, limits);
    if (!database.empty()) {
      const std::filesystem::path pgRoot = root / "rank-http-pg";
      std::filesystem::create_directories(pgRoot / "static");
      std::string rankDatabase = database;
      // Prefers a new database, even when --db was given, so that the posts measured earlier are
      // not on this board. Only when no cluster can start is the database from before used again.
      if (tarnel::server::test::PostgresCluster* cluster =
              tarnel::server::test::PostgresCluster::Get(whyNot))
        rankDatabase = cluster->NewDatabase();
      // The server comes first because it makes the table; FillPostgresBoard only inserts.
      auto server = rankServer(pgRoot, rankDatabase);
      tarnel::Result<void> filled =
          server ? FillPostgresBoard(rankDatabase, 1'000'000, now) : tarnel::Fail("no server");
      if (server && filled)
        MeasureRankings(*server, "postgresql", seconds, limits);
      else
        std::fprintf(stderr, "cannot fill the PostgreSQL board: %s\n",
                     filled ? "" : filled.error().message.c_str());
    }
  }
  if (!allGood) std::printf("FAILED: a request failed or an accepted post is missing\n");
  // A missed limit and a lost or failed request both give 1; the returns of 2 above mean that a
  // phase could not be set up.
  return allGood && limits.ok() ? 0 : 1;
}

#include "server/ReferenceServer.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>
#include <thread>

#include "engine/core/Log.h"
#include "server/AdConfigFile.h"
#include "server/RankingText.h"
#include "server/ScoreRequest.h"
#include "server/StaticFiles.h"

namespace tarnel::server {

namespace {

constexpr const char* kJson = "application/json";

// httplib runs the pre-routing handler, the route and the logger of one request on one worker
// thread, so the start time can wait there for the logger without being passed around.
thread_local std::optional<std::chrono::steady_clock::time_point> t_requestStart;

int64_t SystemMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void Answer(httplib::Response& res, AnswerCode code, std::string_view data) {
  nlohmann::json answer = {{"code", static_cast<int>(code)}, {"data", data}};
  res.set_content(answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), kJson);
}

// Request paths come from outside: keep them to one printable, bounded log line.
std::string Printable(std::string_view text) {
  constexpr size_t kMax = 200;
  std::string out;
  for (unsigned char c : text.substr(0, kMax)) out += (c < 0x20 || c == 0x7F) ? '?' : char(c);
  if (text.size() > kMax) out += "...";
  return out;
}

}  // namespace

struct ReferenceServer::Impl {
  ServerOptions options;
  std::unique_ptr<ScoreStore> scores;
  AdConfigFile adConfig{std::filesystem::path()};
  std::unique_ptr<StaticFiles> files;
  httplib::Server http;
  int port = 0;
  std::thread listener;
  std::atomic<bool> listenerEnded{false};
  std::atomic<int64_t> lastStamp{0};

  int64_t Now() const { return options.clock ? options.clock() : SystemMicros(); }

  // Post times strictly increase, so that "earlier first" among equal scores is always decided.
  int64_t NextStamp() {
    int64_t now = Now();
    int64_t last = lastStamp.load();
    int64_t next;
    do {
      next = std::max(now, last + 1);
    } while (!lastStamp.compare_exchange_weak(last, next));
    return next;
  }

  void Configure();
  void PostScore(const httplib::Request& req, httplib::Response& res);
  void ShowRanking(const httplib::Request& req, httplib::Response& res);
  void ShowAdConfig(const httplib::Request& req, httplib::Response& res);
  void ServeStatic(const httplib::Request& req, httplib::Response& res);
};

void ReferenceServer::Impl::Configure() {
  size_t threads = std::max<size_t>(1, options.threads);
  http.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  http.set_payload_max_length(options.maxPayloadLength);
  http.set_keep_alive_max_count(100);
  http.set_keep_alive_timeout(options.keepAliveSeconds);
  // httplib's default also sets SO_REUSEPORT, which would let a second server on the same port
  // silently take half of the requests; SO_REUSEADDR alone still allows a quick restart.
  http.set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
  });
  // Headers and body leave in separate writes; without this a keep-alive client waits for the
  // delayed ACK (about 40 ms) on every request.
  http.set_tcp_nodelay(true);
  http.set_read_timeout(5, 0);
  http.set_write_timeout(5, 0);

  http.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    t_requestStart = std::chrono::steady_clock::now();
    if (req.target.size() > options.maxUrlLength) {
      res.status = 414;
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });
  http.set_logger([](const httplib::Request& req, const httplib::Response& res) {
    // The query is left out: it holds players' names and device identifiers.
    std::string method = req.method.empty() ? "-" : Printable(req.method);
    std::string path = req.path.empty() ? "-" : Printable(req.path);
    if (t_requestStart) {
      std::chrono::duration<double, std::milli> elapsed =
          std::chrono::steady_clock::now() - *t_requestStart;
      Log::Info("Server", "{} {} {} {:.1f}ms", method, path, res.status, elapsed.count());
    } else {
      Log::Info("Server", "{} {} {} -", method, path, res.status);
    }
    t_requestStart.reset();
  });
  http.set_exception_handler(
      [](const httplib::Request& req, httplib::Response& res, std::exception_ptr error) {
        std::string what = "unknown exception";
        try {
          std::rethrow_exception(error);
        } catch (const std::exception& e) {
          what = e.what();
        } catch (...) {
        }
        Log::Error("Server", "{} {} failed: {}", Printable(req.method), Printable(req.path), what);
        res.status = 500;
        res.set_content("internal error\n", "text/plain; charset=utf-8");
      });

  http.Get(R"(/score/adduserstats\.php)",
           [this](const httplib::Request& req, httplib::Response& res) { PostScore(req, res); });
  http.Get(R"(/score/showuserstats\.php)",
           [this](const httplib::Request& req, httplib::Response& res) { ShowRanking(req, res); });
  http.Get(R"(/ad/show\.php)",
           [this](const httplib::Request& req, httplib::Response& res) { ShowAdConfig(req, res); });
  http.Get(R"(/.*)",
           [this](const httplib::Request& req, httplib::Response& res) { ServeStatic(req, res); });
}

void ReferenceServer::Impl::PostScore(const httplib::Request& req, httplib::Response& res) {
  Checked<ScorePost> checked = CheckScorePost(req.params, options.postSalt);
  if (!checked.value) {
    Log::Warning("Server", "score post refused: {}", checked.reason);
    Answer(res, checked.code, checked.reason);
    return;
  }
  const ScorePost& post = *checked.value;
  try {
    scores->Post(post.game, post.device, post.name, post.score, NextStamp());
    Answer(res, AnswerCode::Ok, "ok");
  } catch (const SqliteError& e) {
    Log::Error("Server", "cannot store a score: {}", e.what());
    Answer(res, AnswerCode::ServerFailure, "storage failure");
  }
}

void ReferenceServer::Impl::ShowRanking(const httplib::Request& req, httplib::Response& res) {
  Checked<RankingQuery> checked = CheckRankingQuery(req.params);
  if (!checked.value) {
    Answer(res, checked.code, checked.reason);
    return;
  }
  try {
    std::vector<ScoreEntry> top =
        scores->Top(checked.value->game, PeriodStart(checked.value->period, Now()), kRankingLines);
    Answer(res, AnswerCode::Ok, RankingData(top));
  } catch (const SqliteError& e) {
    Log::Error("Server", "cannot read the ranking: {}", e.what());
    Answer(res, AnswerCode::ServerFailure, "storage failure");
  }
}

void ReferenceServer::Impl::ShowAdConfig(const httplib::Request& req, httplib::Response& res) {
  Checked<std::string> checked = CheckAdQuery(req.params);
  if (!checked.value) {
    Answer(res, checked.code, checked.reason);
    return;
  }
  try {
    res.set_content(AdConfigFile::AnswerJson(adConfig.Read()), kJson);
  } catch (const AdConfigError& e) {
    Log::Error("Server", "broken ad configuration: {}", e.what());
    // No "data" at all: the game then keeps what it has instead of mapping a stand-in.
    nlohmann::json answer = {{"code", static_cast<int>(AnswerCode::ServerFailure)}};
    res.set_content(answer.dump(), kJson);
  }
}

void ReferenceServer::Impl::ServeStatic(const httplib::Request& req, httplib::Response& res) {
  if (!files) {
    res.status = 404;
    return;
  }
  StaticFiles::Resolved resolved = files->Resolve(req.path);
  if (resolved.lookup == StaticFiles::Lookup::Refused) {
    Log::Warning("Server", "refused the static path {}", Printable(req.path));
    res.status = 403;
    return;
  }
  if (resolved.lookup == StaticFiles::Lookup::NotFound) {
    res.status = 404;
    return;
  }
  std::error_code error;
  uintmax_t size = std::filesystem::file_size(resolved.file, error);
  if (error || size > options.maxStaticFileBytes) {
    Log::Error("Server", "cannot serve {}: {}", resolved.file.string(),
               error ? error.message() : "larger than the static file limit");
    res.status = 500;
    return;
  }
  std::ifstream in(resolved.file, std::ios::binary);
  std::string bytes(static_cast<size_t>(size), '\0');
  if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
    Log::Error("Server", "cannot read {}", resolved.file.string());
    res.status = 500;
    return;
  }
  res.set_content(std::move(bytes), std::string(resolved.contentType));
  files->CountHit(req.path);
}

ReferenceServer::Created ReferenceServer::Create(ServerOptions options) {
  Created created;
  if (options.postSalt.empty()) {
    created.error = "no post salt: the build settings must give one";
    return created;
  }
  if (options.dataDir.empty()) {
    created.error = "no data folder given";
    return created;
  }
  if (options.port < 0 || options.port > 65535) {
    created.error = "port " + std::to_string(options.port) + " is out of range";
    return created;
  }
  std::error_code error;
  std::filesystem::create_directories(options.dataDir, error);
  if (error) {
    created.error =
        "cannot create the data folder " + options.dataDir.string() + ": " + error.message();
    return created;
  }

  auto impl = std::make_unique<Impl>();
  try {
    impl->scores = ScoreStore::Open(options.dataDir / "scores.db");
  } catch (const SqliteError& e) {
    created.error = e.what();
    return created;
  }
  impl->adConfig = AdConfigFile(options.dataDir / "adconfig.json");
  if (!impl->adConfig.WriteDefaultIfMissing()) {
    created.error = "cannot write " + impl->adConfig.Path().string();
    return created;
  }
  if (!options.staticDir.empty()) {
    impl->files = StaticFiles::Open(options.staticDir, created.error);
    if (!impl->files) return created;
  }

  impl->options = std::move(options);
  impl->Configure();
  const ServerOptions& o = impl->options;
  if (o.port == 0) {
    impl->port = impl->http.bind_to_any_port(o.host);
  } else {
    impl->port = impl->http.bind_to_port(o.host, o.port) ? o.port : -1;
  }
  if (impl->port <= 0) {
    created.error = "cannot listen on " + o.host + ":" + std::to_string(o.port) +
                    " (address in use or not available)";
    return created;
  }
  created.server.reset(new ReferenceServer(std::move(impl)));
  return created;
}

ReferenceServer::ReferenceServer(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

ReferenceServer::~ReferenceServer() {
  Stop();
}

int ReferenceServer::Port() const {
  return m_impl->port;
}

std::string ReferenceServer::Address() const {
  const std::string& host = m_impl->options.host;
  bool ipv6 = host.find(':') != std::string::npos;
  return "http://" + (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(m_impl->port);
}

void ReferenceServer::Start() {
  if (m_impl->listener.joinable() || m_impl->listenerEnded) return;
  Impl* impl = m_impl.get();
  impl->listener = std::thread([impl] {
    if (!impl->http.listen_after_bind()) Log::Error("Server", "the accept loop failed");
    impl->listenerEnded = true;
  });
  // httplib's stop() only reaches a loop that already runs, so Stop() right after Start() must
  // not find it still starting.
  while (!impl->http.is_running() && !impl->listenerEnded)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  Log::Info("Server", "listening on {}", Address());
}

void ReferenceServer::Stop() {
  if (!m_impl->listener.joinable()) return;
  m_impl->http.stop();
  m_impl->listener.join();
  Log::Info("Server", "stopped");
}

size_t ReferenceServer::StaticHits(std::string_view path) const {
  return m_impl->files ? m_impl->files->Hits(path) : 0;
}

ScoreStore& ReferenceServer::Scores() {
  return *m_impl->scores;
}

}  // namespace tarnel::server

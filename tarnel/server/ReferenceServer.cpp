#include <tarnel/server/ReferenceServer.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <system_error>

#include <tarnel/base/Log.h>
#include <tarnel/server/AccessLog.h>
#include <tarnel/server/AdConfigFile.h>
#include <tarnel/server/BoundedFile.h>
#include <tarnel/server/RankingText.h>
#include <tarnel/server/ScoreRequest.h>
#include <tarnel/server/StaticFiles.h>
#include <tarnel/server/http/ByteRange.h>
#include <tarnel/server/http/HttpServer.h>

namespace tarnel::server {

namespace {

using http::HttpRequest;
using http::HttpResponder;
using http::HttpResponse;

constexpr const char* kJson = "application/json";

int64_t SystemMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

HttpResponse Json(std::string body) {
  HttpResponse response;
  response.contentType = kJson;
  response.body = std::move(body);
  return response;
}

HttpResponse Answer(AnswerCode code, std::string_view data) {
  nlohmann::json answer = {{"code", static_cast<int>(code)}, {"data", data}};
  return Json(answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace

struct ReferenceServer::Impl {
  ServerOptions options;
  std::unique_ptr<AccessLog> accessLog;
  // The HTTP server goes after the store: a post still queued at shutdown answers into the
  // server's loops, which must exist until the store's writer has finished.
  std::unique_ptr<http::HttpServer> http;
  std::unique_ptr<ScoreStore> scores;
  AdConfigFile adConfig{std::filesystem::path()};
  std::unique_ptr<StaticFiles> files;
  std::atomic<int64_t> lastStamp{0};
  bool started = false;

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

  void Route(HttpRequest& request, HttpResponder respond);
  void PostScore(const HttpRequest& request, HttpResponder respond);
  HttpResponse ShowRanking(const HttpRequest& request);
  HttpResponse ShowAdConfig(const HttpRequest& request);
  HttpResponse Health();
  HttpResponse ServeStatic(const HttpRequest& request);
};

void ReferenceServer::Impl::Route(HttpRequest& request, HttpResponder respond) {
  if (request.method != "GET" && request.method != "HEAD") {
    HttpResponse refused = HttpResponse::Status(405);
    refused.headers.emplace_back("Allow", "GET, HEAD");
    respond(std::move(refused));
    return;
  }
  const std::string& path = request.path;
  if (path == "/score/adduserstats.php") {
    PostScore(request, std::move(respond));
  } else if (path == "/score/showuserstats.php") {
    respond(ShowRanking(request));
  } else if (path == "/ad/show.php") {
    respond(ShowAdConfig(request));
  } else if (path == "/healthz") {
    respond(Health());
  } else {
    respond(ServeStatic(request));
  }
}

void ReferenceServer::Impl::PostScore(const HttpRequest& request, HttpResponder respond) {
  Checked<ScorePost> checked = CheckScorePost(request.query, options.postSalt);
  if (!checked.value) {
    Log::Warning("Server", "score post refused: {}", checked.reason);
    respond(Answer(checked.code, checked.reason));
    return;
  }
  ScorePost& post = *checked.value;
  // The answer waits for the batch holding this post to be durable; the loop serves others
  // meanwhile. std::function wants a copyable callable, hence the shared responder.
  auto shared = std::make_shared<HttpResponder>(std::move(respond));
  scores->Submit(ScorePostRecord{std::move(post.game), std::move(post.device), std::move(post.name),
                                 post.score, NextStamp()},
                 [shared](bool stored) {
                   (*shared)(stored ? Answer(AnswerCode::Ok, "ok")
                                    : Answer(AnswerCode::ServerFailure, "storage failure"));
                 });
}

HttpResponse ReferenceServer::Impl::ShowRanking(const HttpRequest& request) {
  Checked<RankingQuery> checked = CheckRankingQuery(request.query);
  if (!checked.value) return Answer(checked.code, checked.reason);
  try {
    std::vector<ScoreEntry> top =
        scores->Top(checked.value->game, PeriodStart(checked.value->period, Now()), kRankingLines);
    return Answer(AnswerCode::Ok, RankingData(top));
  } catch (const StoreError& e) {
    Log::Error("Server", "cannot read the ranking: {}", e.what());
    return Answer(AnswerCode::ServerFailure, "storage failure");
  }
}

HttpResponse ReferenceServer::Impl::ShowAdConfig(const HttpRequest& request) {
  Checked<std::string> checked = CheckAdQuery(request.query);
  if (!checked.value) return Answer(checked.code, checked.reason);
  try {
    return Json(AdConfigFile::AnswerJson(adConfig.Read(options.maxAdConfigBytes)));
  } catch (const AdConfigError& e) {
    Log::Error("Server", "broken ad configuration: {}", e.what());
    // No "data" at all: the game then keeps what it has instead of mapping a stand-in.
    nlohmann::json answer = {{"code", static_cast<int>(AnswerCode::ServerFailure)}};
    return Json(answer.dump());
  }
}

HttpResponse ReferenceServer::Impl::Health() {
  HttpResponse response;
  response.contentType = "text/plain; charset=utf-8";
  try {
    scores->Check();
    response.body = "ok\n";
  } catch (const StoreError& e) {
    Log::Error("Server", "health check: the storage cannot be read: {}", e.what());
    response.status = 503;
    response.body = "storage unavailable\n";
  }
  return response;
}

HttpResponse ReferenceServer::Impl::ServeStatic(const HttpRequest& request) {
  if (!files) return HttpResponse::Status(404);
  StaticFiles::Resolved resolved = files->Resolve(request.path);
  if (resolved.lookup == StaticFiles::Lookup::Refused) {
    Log::Warning("Server", "refused the static path {}", EscapeForLog(request.path));
    return HttpResponse::Status(403);
  }
  if (resolved.lookup == StaticFiles::Lookup::NotFound) return HttpResponse::Status(404);
  std::string bytes;
  std::string error;
  if (!ReadBoundedFile(resolved.file, options.maxStaticFileBytes, bytes, error)) {
    Log::Error("Server", "cannot serve {}: {}", EscapeForLog(resolved.file.string()), error);
    return HttpResponse::Status(500);
  }
  files->CountHit(request.path);

  HttpResponse response;
  response.contentType = std::string(resolved.contentType);
  response.headers.emplace_back("Accept-Ranges", "bytes");
  http::ByteRange range;
  if (request.range) range = http::ParseByteRange(*request.range, bytes.size());
  switch (range.kind) {
    case http::ByteRange::Kind::Whole:
      response.body = std::move(bytes);
      break;
    case http::ByteRange::Kind::Unsatisfiable:
      response.status = 416;
      response.contentType.clear();
      response.headers.emplace_back("Content-Range", "bytes */" + std::to_string(bytes.size()));
      break;
    case http::ByteRange::Kind::Part:
      response.status = 206;
      response.headers.emplace_back("Content-Range", "bytes " + std::to_string(range.first) + "-" +
                                                         std::to_string(range.last) + "/" +
                                                         std::to_string(bytes.size()));
      response.body = bytes.substr(range.first, range.last - range.first + 1);
      break;
  }
  return response;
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
  impl->accessLog = AccessLog::Open(options.accessLog, options.accessLogFile, created.error);
  if (!impl->accessLog) return created;
  try {
    impl->scores = ScoreStore::Open(options.database, options.dataDir / "scores.db");
  } catch (const StoreError& e) {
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
  const ServerOptions& o = impl->options;
  http::HttpServerOptions httpOptions;
  httpOptions.host = o.host;
  httpOptions.port = o.port;
  httpOptions.threads = o.threads;
  httpOptions.limits.maxTargetBytes = o.maxUrlLength;
  httpOptions.limits.maxHeaderBytes = std::max(o.maxHeaderBytes, o.maxUrlLength + 1024);
  httpOptions.limits.maxHeaderCount = o.maxHeaderCount;
  httpOptions.limits.maxBodyBytes = o.maxPayloadLength;
  httpOptions.idleTimeout = std::chrono::seconds(std::max(1, o.keepAliveSeconds));
  httpOptions.requestTimeout = std::chrono::seconds(std::max(1, o.requestTimeoutSeconds));
  httpOptions.writeTimeout = std::chrono::seconds(std::max(1, o.writeTimeoutSeconds));
  httpOptions.shutdownGrace = std::chrono::milliseconds(std::max(0, o.shutdownGraceMillis));
  httpOptions.maxConnections = o.maxConnections;
  Impl* self = impl.get();
  impl->http = http::HttpServer::Create(
      std::move(httpOptions),
      [self](HttpRequest& request, HttpResponder respond) {
        self->Route(request, std::move(respond));
      },
      [self](const HttpRequest& request, int status, double millis) {
        // The query is left out: it holds players' names and device identifiers.
        std::string_view path = request.path;
        if (path.empty())
          path = std::string_view(request.target).substr(0, request.target.find('?'));
        self->accessLog->Write(request.method, path, status, millis);
      },
      created.error);
  if (!impl->http) return created;
  created.server.reset(new ReferenceServer(std::move(impl)));
  return created;
}

ReferenceServer::ReferenceServer(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

ReferenceServer::~ReferenceServer() {
  Stop();
  // Queued posts are committed (or failed) and answered into the stopped loops first.
  m_impl->scores.reset();
  m_impl->http.reset();
}

int ReferenceServer::Port() const {
  return m_impl->http->Port();
}

std::string ReferenceServer::Address() const {
  const std::string& host = m_impl->options.host;
  bool ipv6 = host.find(':') != std::string::npos;
  return "http://" + (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(Port());
}

void ReferenceServer::Start() {
  if (m_impl->started) return;
  m_impl->started = true;
  m_impl->http->Start();
  Log::Info("Server", "listening on {}", Address());
}

void ReferenceServer::Stop() {
  if (m_impl->http) m_impl->http->Stop();
}

bool ReferenceServer::ReopenAccessLog() {
  std::string error;
  if (m_impl->accessLog->Reopen(error)) return true;
  Log::Error("Server", "{}", error);
  return false;
}

size_t ReferenceServer::StaticHits(std::string_view path) const {
  return m_impl->files ? m_impl->files->Hits(path) : 0;
}

size_t ReferenceServer::OpenConnections() const {
  return m_impl->http->OpenConnections();
}

ScoreStore& ReferenceServer::Scores() {
  return *m_impl->scores;
}

}  // namespace tarnel::server

#include <tarnel/server/ReferenceServer.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <optional>
#include <system_error>

#include <tarnel/base/Log.h>
#include <tarnel/server/AccessLog.h>
#include <tarnel/server/AdConfigFile.h>
#include <tarnel/server/BoundedFile.h>
#include <tarnel/server/DatabaseWorkers.h>
#include <tarnel/server/Metrics.h>
#include <tarnel/server/MetricsEndpoint.h>
#include <tarnel/server/RankingCache.h>
#include <tarnel/server/RankingText.h>
#include <tarnel/server/RateLimits.h>
#include <tarnel/server/ScoreRequest.h>
#include <tarnel/server/StaticCache.h>
#include <tarnel/server/StaticFiles.h>
#include <tarnel/server/http/ByteRange.h>
#include <tarnel/server/http/HttpResponse.h>
#include <tarnel/server/http/HttpServer.h>

namespace tarnel::server {

namespace {

using boost::beast::http::field;
using http::HttpRequest;
using http::HttpResponder;
using http::HttpResponse;
using http::TextResponse;

constexpr const char* kJson = "application/json";

int64_t SystemMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

TextResponse Json(std::string body) {
  return http::Text(200, kJson, std::move(body));
}

std::string AnswerText(AnswerCode code, std::string_view data) {
  nlohmann::json answer = {{"code", static_cast<int>(code)}, {"data", data}};
  return answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

TextResponse Answer(AnswerCode code, std::string_view data) {
  return Json(AnswerText(code, data));
}

// The storage is behind: the client should come back in a moment.
TextResponse Busy() {
  TextResponse busy = http::Text(503, "text/plain; charset=utf-8", "busy, try again\n");
  busy.set(field::retry_after, "1");
  return busy;
}

int64_t SteadyMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The health check probes the storage at most this often, and calls it failing when a probe
// has not come back within the second figure.
constexpr int64_t kProbeEveryMillis = 1000;
constexpr int64_t kProbeLateMillis = 2000;

// A refused query: its code and reason.
TextResponse Answer(const Error& refusal) {
  return Answer(AnswerCodeOf(refusal), refusal.message);
}

// The answer to a GET of a file of `size` bytes: the whole (200), the one range asked for
// (206) or 416 for a range past the end; `make(status, first, length)` builds the answer.
template <typename Make>
HttpResponse RangeAnswer(const HttpRequest& request, uint64_t size, Make make) {
  http::ByteRange range;
  if (request.range) range = http::ParseByteRange(*request.range, size);
  if (range.kind == http::ByteRange::Kind::Unsatisfiable) {
    TextResponse response = http::Status(416);
    response.set(field::accept_ranges, "bytes");
    response.set(field::content_range, "bytes */" + std::to_string(size));
    return response;
  }
  const bool part = range.kind == http::ByteRange::Kind::Part;
  auto response =
      make(part ? 206 : 200, part ? range.first : 0, part ? range.last - range.first + 1 : size);
  response.set(field::accept_ranges, "bytes");
  if (part)
    response.set(field::content_range, "bytes " + std::to_string(range.first) + "-" +
                                           std::to_string(range.last) + "/" + std::to_string(size));
  return response;
}

// The lines that say which coding a static answer has and that it depends on Accept-Encoding.
template <typename Response>
void SetCoding(const HttpRequest& request, bool gzipped, Response& response) {
  if (gzipped) response.set(field::content_encoding, "gzip");
  if (request.acceptsGzip || gzipped) response.set(field::vary, "Accept-Encoding");
}

// The route a request took, for the metrics: by its path, or refused when it never had one.
Route RouteOf(const HttpRequest& request) {
  const std::string& path = request.path;
  if (path.empty()) return Route::Refused;
  if (path == "/score/adduserstats.php") return Route::Post;
  if (path == "/score/showuserstats.php") return Route::Ranking;
  if (path == "/ad/show.php") return Route::AdConfig;
  if (path == "/healthz") return Route::Health;
  return Route::Static;
}

}  // namespace

struct ReferenceServer::Impl {
  ServerOptions options;
  std::unique_ptr<AccessLog> accessLog;
  // The HTTP server goes after the store: a post still queued at shutdown answers into the
  // server's loops, which must exist until the store's writer has finished.
  std::unique_ptr<http::HttpServer> http;
  std::unique_ptr<ScoreStore> scores;
  // Stopped before the store goes: its jobs read the store and answer into the loops.
  std::unique_ptr<DatabaseWorkers> workers;
  std::unique_ptr<RankingCache> rankings;
  // The health check's view of the storage, kept by probes on the workers.
  std::atomic<bool> storageReadable{true};
  std::atomic<bool> probing{false};
  std::atomic<int64_t> probeStartedMillis{0};
  std::atomic<int64_t> probedAtMillis{0};
  AdConfigFile adConfig{std::filesystem::path()};
  std::unique_ptr<StaticFiles> files;
  std::unique_ptr<StaticCache> staticCache;
  std::unique_ptr<RateLimits> limits;
  ServerMetrics metrics;
  std::unique_ptr<MetricsEndpoint> metricsEndpoint;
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
  std::string RenderMetrics() const;
  // Answers 429 and returns true when `key` is past the limit `kind`.
  bool OverLimit(LimitKind kind, std::string_view key, HttpResponder& respond);
  void PostScore(const HttpRequest& request, HttpResponder respond);
  void ShowRanking(const HttpRequest& request, HttpResponder respond);
  std::optional<RankingCache::Answer> ReadRanking(const std::string& game, int64_t sinceMicros);
  TextResponse ShowAdConfig(const HttpRequest& request);
  TextResponse Health();
  HttpResponse ServeStatic(const HttpRequest& request);
  HttpResponse SharedFileAnswer(const HttpRequest& request, const CachedFile& kept) {
    return RangeAnswer(
        request, kept.bytes->size(), [&](int status, uint64_t first, uint64_t length) {
          return http::SharedSpan(status, kept.contentType, kept.bytes, first, length);
        });
  }
};

void ReferenceServer::Impl::Route(HttpRequest& request, HttpResponder respond) {
  if (request.method != "GET" && request.method != "HEAD") {
    TextResponse refused = http::Status(405);
    refused.set(field::allow, "GET, HEAD");
    respond(std::move(refused));
    return;
  }
  const std::string& path = request.path;
  if (path == "/score/adduserstats.php" && request.IsHead()) {
    // A post stores a score, and HEAD must change nothing.
    TextResponse refused = http::Status(405);
    refused.set(field::allow, "GET");
    respond(std::move(refused));
  } else if (path == "/score/adduserstats.php") {
    if (OverLimit(LimitKind::PostsPerAddress, request.remoteAddress, respond)) return;
    PostScore(request, std::move(respond));
  } else if (path == "/score/showuserstats.php") {
    if (OverLimit(LimitKind::RankingsPerAddress, request.remoteAddress, respond)) return;
    ShowRanking(request, std::move(respond));
  } else if (path == "/ad/show.php") {
    respond(ShowAdConfig(request));
  } else if (path == "/healthz") {
    respond(Health());
  } else {
    respond(ServeStatic(request));
  }
}

bool ReferenceServer::Impl::OverLimit(LimitKind kind, std::string_view key,
                                      HttpResponder& respond) {
  std::optional<int64_t> wait = limits->Admit(kind, key);
  if (!wait) return false;
  TextResponse refused = http::Status(429);
  refused.set(field::retry_after, std::to_string(*wait));
  respond(std::move(refused));
  return true;
}

void ReferenceServer::Impl::PostScore(const HttpRequest& request, HttpResponder respond) {
  Result<ScorePost> checked = CheckScorePost(request.query, options.postSalt);
  if (!checked) {
    Log::Warning("Server", "score post refused: {}", checked.error().message);
    respond(Answer(checked.error()));
    return;
  }
  ScorePost& post = *checked;
  // After the signature check, so that only a client that can sign spends a device's tokens.
  if (OverLimit(LimitKind::PostsPerDevice, post.game + '\n' + post.device, respond)) return;
  // The answer waits for the batch holding this post to be durable; the loop serves others
  // meanwhile. std::function wants a copyable callable, hence the shared responder.
  auto shared = std::make_shared<HttpResponder>(std::move(respond));
  const bool queued =
      scores->Submit(ScorePostRecord{std::move(post.game), std::move(post.device),
                                     std::move(post.name), post.score, NextStamp()},
                     [shared, this](bool stored) {
                       (*shared)(stored ? Answer(AnswerCode::Ok, "ok")
                                        : Answer(AnswerCode::ServerFailure, "storage failure"));
                     });
  if (!queued) {
    Log::Warning("Server", "score post refused: the writer's queue is full");
    (*shared)(Busy());
  }
}

std::optional<RankingCache::Answer> ReferenceServer::Impl::ReadRanking(const std::string& game,
                                                                       int64_t sinceMicros) {
  Result<std::vector<ScoreEntry>> top = scores->Top(game, sinceMicros, kRankingLines);
  if (!top) {
    Log::Error("Server", "cannot read the ranking: {}", top.error().message);
    metrics.CountStoreError();
    return std::nullopt;
  }
  int64_t oldest = std::numeric_limits<int64_t>::max();
  for (const ScoreEntry& entry : *top) oldest = std::min(oldest, entry.setAtMicros);
  return RankingCache::Answer{AnswerText(AnswerCode::Ok, RankingData(*top)), sinceMicros, oldest};
}

void ReferenceServer::Impl::ShowRanking(const HttpRequest& request, HttpResponder respond) {
  Result<RankingQuery> checked = CheckRankingQuery(request.query);
  if (!checked) {
    respond(Answer(checked.error()));
    return;
  }
  const int64_t since = PeriodStart(checked->period, Now());
  std::string key = checked->game;
  key += '\n';
  key += std::to_string(static_cast<int>(checked->period));
  // Taken before any read, so that an answer is never kept as newer than what it saw.
  const uint64_t generation = scores->Generation();
  if (std::shared_ptr<const std::string> body = rankings->Find(key, since, generation)) {
    respond(Json(*body));
    return;
  }
  auto shared = std::make_shared<HttpResponder>(std::move(respond));
  const bool first =
      rankings->Join(key, generation, [shared](const std::string* body, bool refused) {
        (*shared)(body      ? Json(*body)
                  : refused ? Busy()
                            : Answer(AnswerCode::ServerFailure, "storage failure"));
      });
  if (!first) return;
  // The read runs off the event loop: a slow database then delays only the rankings.
  auto read = [this, key, game = checked->game, since, generation](bool run) {
    std::optional<RankingCache::Answer> answer;
    if (run) answer = ReadRanking(game, since);
    rankings->Finish(key, generation, std::move(answer), !run);
  };
  if (!workers->TryRun(read)) {
    Log::Warning("Server", "ranking refused: {} reads are already waiting", options.maxQueuedReads);
    // The waiters of this read, the caller among them, hear "busy" rather than a failure.
    rankings->Finish(key, generation, std::nullopt, /*refused=*/true);
  }
}

TextResponse ReferenceServer::Impl::ShowAdConfig(const HttpRequest& request) {
  Result<std::string> checked = CheckAdQuery(request.query);
  if (!checked) return Answer(checked.error());
  Result<AdConfigMsg> config = adConfig.Read(options.maxAdConfigBytes);
  if (!config) {
    Log::Error("Server", "broken ad configuration: {}", config.error().message);
    // No "data" at all: the game then keeps what it has instead of mapping a stand-in.
    nlohmann::json answer = {{"code", static_cast<int>(AnswerCode::ServerFailure)}};
    return Json(answer.dump());
  }
  return Json(AdConfigFile::AnswerJson(*config));
}

TextResponse ReferenceServer::Impl::Health() {
  constexpr std::string_view kText = "text/plain; charset=utf-8";
  // Answered at once from the last probe, which runs on the workers: a locked database must
  // not hold the check (nor the loop it runs on). A probe that does not come back in time
  // counts as a failure.
  const int64_t now = SteadyMillis();
  if (!probing.load() && now - probedAtMillis.load() >= kProbeEveryMillis) {
    bool expected = false;
    if (probing.compare_exchange_strong(expected, true)) {
      probeStartedMillis = now;
      const bool queued = workers->TryRun([this](bool run) {
        if (run) {
          Result<void> readable = scores->Check();
          if (!readable) {
            Log::Error("Server", "health check: the storage cannot be read: {}",
                       readable.error().message);
            metrics.CountStoreError();
          }
          storageReadable = readable.has_value();
        }
        probedAtMillis = SteadyMillis();
        probing = false;
      });
      if (!queued) {
        storageReadable = false;
        probing = false;
      }
    }
  }
  const bool late = probing.load() && now - probeStartedMillis.load() > kProbeLateMillis;
  if (!storageReadable.load() || late) return http::Text(503, kText, "storage unavailable\n");
  return http::Text(200, kText, "ok\n");
}

std::string ReferenceServer::Impl::RenderMetrics() const {
  std::string extra;
  MetricHeader(extra, "tarnel_http_open_connections", "gauge", "Open client connections.");
  extra += "tarnel_http_open_connections " + std::to_string(http->OpenConnections()) + "\n";
  MetricHeader(extra, "tarnel_rate_limited_total", "counter",
               "Requests refused with 429, by rate limit.");
  for (LimitKind kind : kLimitKinds)
    extra += "tarnel_rate_limited_total{limit=\"" + std::string(LimitLabel(kind)) + "\"} " +
             std::to_string(limits->Refused(kind)) + "\n";
  return metrics.Render(extra);
}

HttpResponse ReferenceServer::Impl::ServeStatic(const HttpRequest& request) {
  if (!files) return http::Status(404);
  // A folder's page is its index.html.
  const std::string path = request.path.ends_with('/') ? request.path + "index.html" : request.path;
  // A gzip copy beside the file (NAME.gz) is sent instead to a client that takes gzip, whole:
  // a range of the compressed bytes is no range of the file. Such clients have kept answers
  // of their own, so the key says which.
  const bool gzipWanted = request.acceptsGzip && !request.range;
  const std::string key = (gzipWanted ? "gzip\n" : "\n") + path;
  if (std::shared_ptr<const CachedFile> kept = staticCache->Find(key)) {
    files->CountHit(path);
    return SharedFileAnswer(request, *kept);
  }
  StaticFiles::Resolved resolved = files->Resolve(path);
  if (resolved.lookup == StaticFiles::Lookup::Refused) {
    Log::Warning("Server", "refused the static path {}", LogExcerpt(request.path, 200));
    return http::Status(403);
  }
  if (resolved.lookup == StaticFiles::Lookup::NotFound) return http::Status(404);
  bool gzipped = false;
  std::filesystem::path noGzip;  // the copy whose coming would change the answer
  if (gzipWanted) {
    StaticFiles::Resolved packed = files->Resolve(path + ".gz");
    if (packed.lookup == StaticFiles::Lookup::Found) {
      resolved.file = packed.file;
      gzipped = true;
    } else {
      noGzip = resolved.file.string() + ".gz";
    }
  }
  Result<std::shared_ptr<const CachedFile>> loaded =
      staticCache->Load(key, resolved.file, resolved.contentType, gzipped, noGzip);
  if (!loaded) {
    Log::Error("Server", "cannot serve {}: {}", resolved.file.string(), loaded.error().message);
    return http::Status(500);
  }
  if (*loaded) {
    files->CountHit(path);
    return SharedFileAnswer(request, **loaded);
  }
  Result<OpenFile> file = OpenBoundedFile(resolved.file, options.maxStaticFileBytes);
  if (!file) {
    Log::Error("Server", "cannot serve {}: {}", resolved.file.string(), file.error().message);
    return http::Status(500);
  }
  files->CountHit(path);
  // The bytes are read from the open file while the answer is written, a chunk at a time; a
  // file replaced by renaming another over it meanwhile is still served whole from the old one.
  return RangeAnswer(request, file->size, [&](int status, uint64_t first, uint64_t length) {
    http::FileResponse response =
        http::FileSpan(status, resolved.contentType, std::move(file->fd), first, length);
    SetCoding(request, gzipped, response);
    return response;
  });
}

Result<std::unique_ptr<ReferenceServer>> ReferenceServer::Create(ServerOptions options) {
  if (options.postSalt.empty()) return Fail("no post salt: the build settings must give one");
  if (options.dataDir.empty()) return Fail("no data folder given");
  if (options.port < 0 || options.port > 65535)
    return Fail("port " + std::to_string(options.port) + " is out of range");
  std::error_code error;
  std::filesystem::create_directories(options.dataDir, error);
  if (error)
    return Fail("cannot create the data folder " + options.dataDir.string() + ": " +
                error.message());

  auto impl = std::make_unique<Impl>();
  TARNEL_TRY(impl->accessLog, AccessLog::Open(options.accessLog, options.accessLogFile));
  TARNEL_TRY(impl->scores, ScoreStore::Open(options.database, options.dataDir / "scores.db"));
  impl->adConfig = AdConfigFile(options.dataDir / "adconfig.json");
  TARNEL_TRY_VOID(impl->adConfig.WriteDefaultIfMissing());
  if (!options.staticDir.empty()) {
    TARNEL_TRY(impl->files, StaticFiles::Open(options.staticDir));
  }

  impl->scores->SetMaxQueued(options.maxQueuedPosts);
  impl->rankings = std::make_unique<RankingCache>(
      std::chrono::milliseconds(std::max(0, options.rankingMaxAgeMillis)));
  impl->workers =
      std::make_unique<DatabaseWorkers>(options.databaseThreads, options.maxQueuedReads);
  impl->probedAtMillis = SteadyMillis();

  impl->limits = std::make_unique<RateLimits>(options.rateLimits);
  impl->staticCache = std::make_unique<StaticCache>(
      std::min(options.maxCachedFileBytes, options.maxStaticFileBytes), options.staticCacheBytes);
  impl->scores->SetMetrics(&impl->metrics);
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
  TARNEL_TRY(impl->http,
             http::HttpServer::Create(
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
                   self->metrics.CountRequest(RouteOf(request), status, millis / 1000);
                 }));
  if (!impl->options.metricsAddress.empty()) {
    TARNEL_TRY(impl->metricsEndpoint, MetricsEndpoint::Create(impl->options.metricsAddress, [self] {
                 return self->RenderMetrics();
               }));
  }
  return std::unique_ptr<ReferenceServer>(new ReferenceServer(std::move(impl)));
}

ReferenceServer::ReferenceServer(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

ReferenceServer::~ReferenceServer() {
  Stop();
  m_impl->metricsEndpoint.reset();
  // Reads still waiting are answered, then queued posts are committed (or failed) and
  // answered, into the stopped loops first.
  m_impl->workers.reset();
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
  if (m_impl->metricsEndpoint) {
    m_impl->metricsEndpoint->Start();
    Log::Info("Server", "metrics on {}", MetricsAddress());
  }
}

void ReferenceServer::Stop() {
  if (m_impl->http) m_impl->http->Stop();
  if (m_impl->metricsEndpoint) m_impl->metricsEndpoint->Stop();
}

std::string ReferenceServer::MetricsAddress() const {
  const MetricsEndpoint* endpoint = m_impl->metricsEndpoint.get();
  if (!endpoint) return {};
  const std::string& host = endpoint->Host();
  bool ipv6 = host.find(':') != std::string::npos;
  return "http://" + (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(endpoint->Port()) +
         "/metrics";
}

ServerMetrics& ReferenceServer::Metrics() {
  return m_impl->metrics;
}

Result<void> ReferenceServer::ReopenAccessLog() {
  return m_impl->accessLog->Reopen();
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

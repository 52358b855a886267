#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include <tarnel/server/AccessLog.h>
#include <tarnel/server/RateLimits.h>

namespace tarnel::server {

// How a ReferenceServer is set up. Only dataDir and postSalt have no usable default.
struct ServerOptions {
  std::string host = "127.0.0.1";   // loopback unless the operator asks for more
  int port = 0;                     // 0: the system picks a free port
  std::filesystem::path dataDir;    // adconfig.json (and scores.db); created when missing
  std::filesystem::path staticDir;  // served under "/"; empty: no static files
  // Where the score board lives: empty for SQLite in dataDir/scores.db, or a PostgreSQL
  // connection URI ("postgresql://user@host:5432/db") for several servers sharing one board.
  std::string database;
  std::string postSalt;  // the score signature's salt, from the build settings
  size_t threads = 4;    // event loops; each serves any number of connections
  // Reads of the score board run on threads of their own, never on the event loops; beyond
  // this many waiting, a ranking is answered 503 with Retry-After.
  size_t databaseThreads = 8;
  size_t maxQueuedReads = 1024;
  size_t maxQueuedPosts = 65'536;  // posts waiting for the writer; beyond, 503 with Retry-After
  // A ranking answer is kept until the next committed batch, and this long at most so that
  // servers sharing a database show each other's posts.
  int rankingMaxAgeMillis = 1000;
  size_t maxUrlLength = 8 * 1024;       // longer request targets get 414
  size_t maxHeaderBytes = 16 * 1024;    // request line and header lines: 431
  size_t maxHeaderCount = 100;          // header lines: 431
  size_t maxPayloadLength = 64 * 1024;  // longer request bodies get 413
  size_t maxStaticFileBytes = 32 * 1024 * 1024;
  // Static files up to this size are kept in memory once for every connection (checked with
  // one stat() per request, so an edit shows at once), up to staticCacheBytes in all.
  size_t maxCachedFileBytes = 128 * 1024;
  size_t staticCacheBytes = 32 * 1024 * 1024;
  size_t maxAdConfigBytes = 64 * 1024;  // a larger ad configuration file is an operator error
  int keepAliveSeconds = 5;             // an idle connection is closed after this long
  int requestTimeoutSeconds = 10;       // from a request's first byte to its last
  int writeTimeoutSeconds = 10;         // a write making no progress (a client not reading)
  int shutdownGraceMillis = 2000;       // Stop() closes what is still open after this long
  size_t maxConnections = 10000;        // at the cap, the longest-waiting connection goes
  // Token buckets on posts (per device and per client address) and rankings (per address);
  // a request past one is answered 429 with Retry-After.
  RateLimitSettings rateLimits;
  // "HOST:PORT" ("127.0.0.1:9100", "[::1]:9100"; port 0 picks a free one) where GET /metrics
  // answers in the Prometheus text format, apart from the players' port; empty: no metrics.
  std::string metricsAddress;
  AccessLogTarget accessLog = AccessLogTarget::EngineLog;
  std::filesystem::path accessLogFile;  // for AccessLogTarget::File
  // Wall-clock time in microseconds since the Unix epoch; the system clock when empty.
  // Tests set it to move through the ranking periods.
  std::function<int64_t()> clock;
};

}  // namespace tarnel::server

#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace tarnel::server {

// How a ReferenceServer is set up. Only dataDir and postSalt have no usable default.
struct ServerOptions {
  std::string host = "127.0.0.1";       // loopback unless the operator asks for more
  int port = 0;                         // 0: the system picks a free port
  std::filesystem::path dataDir;        // scores.db and adconfig.json; created when missing
  std::filesystem::path staticDir;      // served under "/"; empty: no static files
  std::string postSalt;                 // the score signature's salt, from the build settings
  size_t threads = 8;                   // worker threads, one per open connection
  size_t maxUrlLength = 8 * 1024;       // longer request targets get 414
  size_t maxPayloadLength = 64 * 1024;  // longer request bodies get 413
  size_t maxStaticFileBytes = 32 * 1024 * 1024;
  int keepAliveSeconds = 3;  // an idle connection delays Stop() by at most this long
  // Wall-clock time in microseconds since the Unix epoch; the system clock when empty.
  // Tests set it to move through the ranking periods.
  std::function<int64_t()> clock;
};

}  // namespace tarnel::server

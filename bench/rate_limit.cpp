// What the rate limits cost a request, against the request itself in the same run:
//  - RateLimits::Admit per call, on one thread over 100,000 addresses and on eight threads all
//    on one address (a carrier's shared address, the worst contention), against the time of
//    one ranking request answered by the server in this process;
//  - rankings per second at 64 keep-alive clients with the limits on (too high to refuse) and
//    off, taking turns.
//
//   bench_rate_limit [--seconds S]
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <tarnel/base/Log.h>
#include <tarnel/server/RateLimits.h>
#include <tarnel/server/ReferenceServer.h>
#include "bench/support/HttpLoad.h"
#include "bench/support/Limits.h"
#include "tests/support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;
using tarnel::server::LimitKind;
using tarnel::server::RateLimit;
using tarnel::server::RateLimits;
using tarnel::server::RateLimitSettings;

constexpr RateLimit kNeverRefuses{1e9, 1e9};
const std::string kRanking = "/score/showuserstats.php?game=Tarnel&period=alltime";

// Nanoseconds per Admit with `threads` threads, each cycling through `keys` addresses.
double AdmitNanos(int threads, int keys, int callsPerThread) {
  RateLimitSettings settings;
  settings.rankingsPerAddress = kNeverRefuses;
  RateLimits limits(settings);
  std::vector<std::string> addresses;
  for (int i = 0; i < keys; ++i)
    addresses.push_back("10." + std::to_string(i / 65536) + "." + std::to_string(i / 256 % 256) +
                        "." + std::to_string(i % 256));
  Clock::time_point start = Clock::now();
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t)
    pool.emplace_back([&, t] {
      for (int i = 0; i < callsPerThread; ++i)
        limits.Admit(LimitKind::RankingsPerAddress,
                     addresses[static_cast<size_t>((i + t * 7919) % keys)]);
    });
  for (std::thread& thread : pool) thread.join();
  std::chrono::duration<double, std::nano> elapsed = Clock::now() - start;
  // Wall time per call on each thread: what one request waits for.
  return elapsed.count() / callsPerThread;
}

std::unique_ptr<tarnel::server::ReferenceServer> StartServer(const std::filesystem::path& dir,
                                                             bool limited) {
  tarnel::server::ServerOptions options;
  options.dataDir = dir;
  options.postSalt = "bench-salt-0123456789abcdefghijklmnopqrstuvwxy";
  if (limited) {
    options.rateLimits = {kNeverRefuses, kNeverRefuses, kNeverRefuses};
  } else {
    options.rateLimits = {RateLimit{}, RateLimit{}, RateLimit{}};
  }
  auto created = tarnel::server::ReferenceServer::Create(std::move(options));
  if (!created) return nullptr;
  (*created)->Start();
  return std::move(*created);
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 2;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--seconds") seconds = std::stod(argv[++i]);
  tarnel::Log::SetConsoleLevel(tarnel::LogLevel::Warning);  // no access log lines on screen
  tarnel::bench::Limits limits;
  tarnel::test::TempDir temp;

  auto on = StartServer(temp.Path() / "on", true);
  auto off = StartServer(temp.Path() / "off", false);
  if (!on || !off) {
    std::printf("the server did not start\n");
    return 1;
  }
  // One client, one request at a time: the time of a ranking request from end to end.
  tarnel::bench::LoadFigures single = tarnel::bench::RunLoad(
      off->Port(), 1, seconds / 2, kRanking, std::string(R"({"code":0,"data":"true01"})").size());
  double requestNanos = single.requests ? single.seconds * 1e9 / single.requests : 0;

  double spread = AdmitNanos(1, 100'000, 2'000'000);
  double shared = AdmitNanos(4, 1, 500'000);
  std::printf(
      "one ranking request: %.1f us; Admit: %.0f ns (100,000 addresses), %.0f ns "
      "(4 threads, one address)\n",
      requestNanos / 1000, spread, shared);
  limits.Check("Admit / ranking request, 100k addresses", spread / requestNanos, 0.02, "x");
  limits.Check("Admit / ranking request, 4 threads 1 address", shared / requestNanos, 0.05, "x");

  const size_t bodyBytes = std::string(R"({"code":0,"data":"true01"})").size();
  tarnel::bench::LoadFigures limited, unlimited;
  for (int round = 0; round < 2; ++round) {
    for (bool withLimits : {round == 0, round != 0}) {
      auto figures = tarnel::bench::RunLoad((withLimits ? on : off)->Port(), 64, seconds / 2,
                                            kRanking, bodyBytes);
      tarnel::bench::LoadFigures& into = withLimits ? limited : unlimited;
      into.requests += figures.requests;
      into.failures += figures.failures;
      into.seconds += figures.seconds;
    }
  }
  std::printf("rankings at 64 clients: %.0f req/s with the limits, %.0f without (%zu/%zu failed)\n",
              limited.Rate(), unlimited.Rate(), limited.failures, unlimited.failures);
  double ratio = limited.failures == 0 && unlimited.failures == 0 && unlimited.Rate() > 0
                     ? limited.Rate() / unlimited.Rate()
                     : std::numeric_limits<double>::quiet_NaN();
  limits.CheckAtLeast("rankings/s with limits / without, 64 clients", ratio, 0.9, "x");
  return limits.ExitCode();
}

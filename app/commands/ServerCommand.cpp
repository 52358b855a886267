/*
 * Runs the reference server in the foreground until a stop signal arrives. The options are parsed
 * into one ServerArgs, and RunServer joins them with the build settings into the server's options.
 * The order in RunServer matters: the signals are blocked before the server is created, so its
 * threads inherit the mask, and the main thread then takes them one at a time with sigwait. SIGHUP
 * reopens the access log and keeps the loop going, while SIGINT and SIGTERM end it and stop the
 * server.
 */
#include <signal.h>
#include <sys/resource.h>

#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include <tarnel/base/BuildSettings.h>
#include <tarnel/base/Log.h>
#include <tarnel/server/ReferenceServer.h>
#include "app/commands/Commands.h"

namespace tarnel::app {

namespace {

// The initial values are the command's defaults, and the help text takes many of them from here,
// so changing one here changes both.
struct ServerArgs {
  int port = 8787;
  std::string host = "127.0.0.1";
  std::string dataDir;
  std::string staticDir;
  std::string configFile;
  std::string database;
  std::string accessLogFile;
  size_t threads = 4;
  size_t maxConnections = 10000;
  server::RateLimitSettings limits;
  std::string metricsAddress;
};

// Writes a limit in the form that ParseRateLimit reads, for the default shown in the help.
std::string FormatRateLimit(const server::RateLimit& limit) {
  if (!limit.On()) return "off";
  auto number = [](double value) {
    std::string text = std::to_string(value);
    // std::to_string gives six decimals: 0.5 becomes "0.500000" and is cut to "0.5". For 10 the
    // cut stops at the point, "10.", which the next line removes, so the zero of the whole part
    // stays.
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
  };
  return number(limit.perSecond) + "," + number(limit.burst);
}

// "PER_SECOND,BURST" ("1,60", "0.5,10") or "off" as a token bucket; nullopt when malformed.
std::optional<server::RateLimit> ParseRateLimit(const std::string& text) {
  if (text == "off") return server::RateLimit{};
  size_t comma = text.find(',');
  if (comma == std::string::npos) return std::nullopt;
  try {
    size_t rateEnd = 0;
    size_t burstEnd = 0;
    std::string rateText = text.substr(0, comma);
    std::string burstText = text.substr(comma + 1);
    double perSecond = std::stod(rateText, &rateEnd);
    double burst = std::stod(burstText, &burstEnd);
    // std::stod stops at the first character it cannot use, so "1x" reads as 1 with an end of 1
    // against a length of 2 and is refused. An empty half, as in "1,", makes it throw, which is
    // caught below.
    if (rateEnd != rateText.size() || burstEnd != burstText.size()) return std::nullopt;
    // Written as negated comparisons so that "nan", which std::stod accepts, is refused too;
    // `perSecond <= 0` would let it pass. The upper bounds also catch "inf".
    if (!(perSecond > 0) || !(burst >= 1) || perSecond > 1e9 || burst > 1e9) return std::nullopt;
    return server::RateLimit{perSecond, burst};
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Keeps a reference to `limit` until parsing, so the caller's object must live that long;
// AddServerCommand passes fields of the ServerArgs that its callback owns. The default in the help
// is read from `limit` here, before any parsing changes it.
void AddRateLimitOption(CLI::App& command, const std::string& name, server::RateLimit& limit,
                        const std::string& what) {
  command
      .add_option_function<std::string>(
          name,
          [&limit](const std::string& text) {
            // CLI11 runs the check below first, so malformed text is reported as a usage error and
            // does not get here.
            if (std::optional<server::RateLimit> parsed = ParseRateLimit(text)) limit = *parsed;
          },
          what + ": PER_SECOND,BURST or off (default " + FormatRateLimit(limit) + ")")
      ->check([](const std::string& text) {
        return ParseRateLimit(text) ? std::string()
                                    : "a rate limit is PER_SECOND,BURST (\"1,60\") or off";
      });
}

// Room for many connections: the soft descriptor limit (often 1,024) is raised to the hard one.
void RaiseDescriptorLimit() {
  rlimit limit{};
  // A failure is ignored: the server then runs with the limit it has. Raising the soft limit as
  // far as the hard one needs no privilege.
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

// Returns 1 when the settings cannot be loaded or the server cannot be created, and 0 after a stop
// by signal. It blocks for as long as the server runs.
int RunServer(const ServerArgs& args) {
  BuildSettings settings;
  try {
    settings = args.configFile.empty() ? BuildSettings::Current()
                                       : BuildSettings::LoadFile(args.configFile);
  } catch (const BuildSettingsError& e) {
    std::cerr << "tarnel server: " << e.what() << "\n";
    return 1;
  }

  // The stop signals are taken by sigwait below, never by a handler: blocked here, before any
  // server thread exists, so that every thread inherits the mask and none is interrupted.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // SIGHUP reopens the access log, for rotation.
  sigaddset(&stopSignals, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  RaiseDescriptorLimit();

  server::ServerOptions options;
  options.host = args.host;
  options.port = args.port;
  options.dataDir = args.dataDir;
  options.staticDir = args.staticDir;
  // The one value taken from the build settings; the other options come from the command line.
  options.postSalt = settings.postSalt;
  options.threads = args.threads;
  options.database = args.database;
  options.maxConnections = args.maxConnections;
  options.rateLimits = args.limits;
  options.metricsAddress = args.metricsAddress;
  if (args.accessLogFile.empty()) {
    options.accessLog = server::AccessLogTarget::StandardError;
  } else {
    options.accessLog = server::AccessLogTarget::File;
    options.accessLogFile = args.accessLogFile;
  }
  auto created = server::ReferenceServer::Create(std::move(options));
  if (!created) {
    std::cerr << "tarnel server: " << created.error().message << "\n";
    // Puts the signals back before returning to the caller; one that arrived in the meantime takes
    // effect now.
    pthread_sigmask(SIG_UNBLOCK, &stopSignals, nullptr);
    return 1;
  }
  server::ReferenceServer& server = **created;
  server.Start();
  // The address is asked of the server, not taken from the options, because port 0 picks a free
  // port. std::endl flushes, so a program reading this through a pipe sees the line at once.
  std::cout << "listening on " << server.Address() << std::endl;
  if (!args.metricsAddress.empty())
    std::cout << "metrics on " << server.MetricsAddress() << std::endl;

  int signal = 0;
  // The loop goes round again only for SIGHUP. Another signal of the set, or a failing sigwait,
  // ends it.
  while (sigwait(&stopSignals, &signal) == 0 && signal == SIGHUP) {
    // A log that cannot be reopened keeps going to the old file.
    if (Result<void> reopened = server.ReopenAccessLog(); !reopened)
      Log::Error("Server", "{}", reopened.error().message);
  }
  Log::Info("Server", "stopping on signal {}", signal);
  // The signals are still blocked here, so a second SIGINT does not cut the shutdown short.
  server.Stop();
  return 0;
}

}  // namespace

void AddServerCommand(CLI::App& app, int& exitCode) {
  auto args = std::make_shared<ServerArgs>();
  CLI::App* command = app.add_subcommand(
      "server", "Run the reference server: score board, ad configuration and static files");
  command->add_option("--port", args->port, "TCP port; 0 picks a free one")
      ->check(CLI::Range(0, 65535))
      ->capture_default_str();
  command->add_option("--host", args->host, "address to listen on")->capture_default_str();
  command->add_option("--data", args->dataDir, "folder of scores.db and adconfig.json")->required();
  command
      ->add_option("--static", args->staticDir,
                   "folder served under / (more-games catalogue, version text, icons)")
      ->check(CLI::ExistingDirectory);
  command
      ->add_option("--config", args->configFile,
                   "build settings file (default: $TARNEL_CONFIG or the built-in one)")
      ->check(CLI::ExistingFile);
  command->add_option("--threads", args->threads, "event loop threads")
      ->check(CLI::Range(1, 256))
      ->capture_default_str();
  // Only the scheme is checked, by looking for the prefix at position 0; both of its spellings
  // pass.
  command
      ->add_option("--db", args->database,
                   "score board database: a postgresql:// URI (default: SQLite in --data)")
      ->check([](const std::string& uri) {
        return uri.rfind("postgresql://", 0) == 0 || uri.rfind("postgres://", 0) == 0
                   ? std::string()
                   : std::string("--db takes a postgresql:// URI");
      });
  command->add_option(
      "--access-log", args->accessLogFile,
      "append the access log to FILE (reopened on SIGHUP; default: standard error)");
  command->add_option("--max-connections", args->maxConnections, "open connections at most")
      ->check(CLI::Range(16, 1'000'000))
      ->capture_default_str();
  command->add_option("--metrics", args->metricsAddress,
                      "serve GET /metrics (Prometheus text) on HOST:PORT, e.g. 127.0.0.1:9100; "
                      "off by default");
  AddRateLimitOption(*command, "--limit-device-posts", args->limits.postsPerDevice,
                     "score posts per device");
  AddRateLimitOption(*command, "--limit-address-posts", args->limits.postsPerAddress,
                     "score posts per client address");
  AddRateLimitOption(*command, "--limit-address-rankings", args->limits.rankingsPerAddress,
                     "ranking requests per client address");
  // Holding args here keeps alive the fields that the options above write to.
  command->callback([args, &exitCode] { exitCode = RunServer(*args); });
}

}  // namespace tarnel::app

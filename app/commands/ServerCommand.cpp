#include <signal.h>

#include <iostream>
#include <memory>
#include <string>

#include "app/commands/Commands.h"
#include "engine/core/Log.h"
#include "game/Common/BuildSettings.h"
#include "server/ReferenceServer.h"

namespace tarnel::app {

namespace {

struct ServerArgs {
  int port = 8787;
  std::string host = "127.0.0.1";
  std::string dataDir;
  std::string staticDir;
  std::string configFile;
  size_t threads = 8;
};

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
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  server::ServerOptions options;
  options.host = args.host;
  options.port = args.port;
  options.dataDir = args.dataDir;
  options.staticDir = args.staticDir;
  options.postSalt = settings.postSalt;
  options.threads = args.threads;
  server::ReferenceServer::Created created = server::ReferenceServer::Create(std::move(options));
  if (!created.server) {
    std::cerr << "tarnel server: " << created.error << "\n";
    pthread_sigmask(SIG_UNBLOCK, &stopSignals, nullptr);
    return 1;
  }
  created.server->Start();
  std::cout << "listening on " << created.server->Address() << std::endl;

  int signal = 0;
  sigwait(&stopSignals, &signal);
  Log::Info("Server", "stopping on signal {}", signal);
  created.server->Stop();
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
  command->add_option("--threads", args->threads, "worker threads")
      ->check(CLI::Range(1, 256))
      ->capture_default_str();
  command->callback([args, &exitCode] { exitCode = RunServer(*args); });
}

}  // namespace tarnel::app

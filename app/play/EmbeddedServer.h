#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace tarnel::server {
class ReferenceServer;
}

namespace tarnel::app {

// The reference server that `tarnel play` runs inside its own process, so that a fresh
// checkout has a score board, an ad configuration and a catalogue with nothing set up.
//
// Its data lives beside the player's: `<data>/server/` holds the score board and the ad
// configuration, `<data>/server/static/` is served under "/". At every start the sample
// catalogue (`<assets>/moregame/`) is copied into `static/moregame/`, with the configured server
// address in its text files replaced by the address this server really has, so that its
// links point here. It listens on loopback only, on the configured address's port when that
// is free (the links in a catalogue cached by an earlier run stay valid), else on any free port.
class EmbeddedServer {
 public:
  struct Options {
    std::filesystem::path dataFolder;    // the player's data folder
    std::filesystem::path assetsFolder;  // where the sample catalogue is looked for
    std::string configuredAddress;       // the build settings' server address
    std::string postSalt;
  };

  // Null when the server could not start; the reason is logged.
  static std::unique_ptr<EmbeddedServer> Start(const Options& options);
  ~EmbeddedServer();
  EmbeddedServer(const EmbeddedServer&) = delete;
  EmbeddedServer& operator=(const EmbeddedServer&) = delete;

  // "http://127.0.0.1:PORT".
  const std::string& address() const { return m_address; }
  server::ReferenceServer& server() { return *m_server; }

  // The loopback port of an "http://127.0.0.1:PORT" or "http://localhost:PORT" address;
  // 0 for any other address.
  static int LoopbackPort(const std::string& address);

 private:
  EmbeddedServer(std::unique_ptr<server::ReferenceServer> server);

  std::unique_ptr<server::ReferenceServer> m_server;
  std::string m_address;
};

}  // namespace tarnel::app

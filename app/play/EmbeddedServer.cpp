/*
 * Starts a reference server inside the player's process and fills its static folder with the
 * sample catalogue. Start makes the folders, creates the server on the preferred port or on a free
 * one, copies the catalogue, and only then starts the server. The copy comes after creation
 * because the catalogue's text files must carry the server's real address, which is read from the
 * created server. Trouble with the folders or the server gives null, while a failed copy is only
 * logged.
 */
#include "app/play/EmbeddedServer.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <system_error>

#include <tarnel/base/Log.h>
#include <tarnel/server/ReferenceServer.h>

namespace tarnel::app {

namespace fs = std::filesystem;

namespace {

constexpr const char* kModule = "Play";

bool IsTextFile(const fs::path& file) {
  const std::string extension = file.extension().string();
  return extension == ".json" || extension == ".txt" || extension == ".ver";
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  if (from.empty() || from == to) return text;
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Copies the sample catalogue over the served one. Failures are logged: the game then simply
// finds no catalogue, as it would with an empty server.
void CopyCatalogue(const fs::path& from, const fs::path& to, const std::string& configured,
                   const std::string& actual) {
  std::error_code error;
  if (!fs::is_directory(from, error)) {
    Log::Info(kModule, "no sample catalogue at {}", from.string());
    return;
  }
  // One error code serves the whole walk: a failed file system call ends it and is logged after
  // the loop, whereas a text file that cannot be written is logged on the spot and the walk goes
  // on.
  for (fs::recursive_directory_iterator it(from, error), end; !error && it != end;
       it.increment(error)) {
    const fs::path target = to / fs::relative(it->path(), from, error);
    if (error) break;
    if (it->is_directory(error)) {
      fs::create_directories(target, error);
    } else if (it->is_regular_file(error)) {
      fs::create_directories(target.parent_path(), error);
      if (IsTextFile(it->path())) {
        std::ifstream in(it->path(), std::ios::binary);
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out << ReplaceAll(std::move(text), configured, actual);
        if (!out) Log::Error(kModule, "cannot write {}", target.string());
      } else {
        fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing, error);
      }
    }
    if (error) break;
  }
  if (error) Log::Error(kModule, "cannot copy the sample catalogue: {}", error.message());
}

}  // namespace

int EmbeddedServer::LoopbackPort(const std::string& address) {
  for (const std::string_view prefix : {"http://127.0.0.1:", "http://localhost:"}) {
    if (!address.starts_with(prefix)) continue;
    const std::string_view digits = std::string_view(address).substr(prefix.size());
    int port = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    if (ec == std::errc() && end == digits.data() + digits.size() && port > 0 && port < 65536)
      return port;
  }
  return 0;
}

EmbeddedServer::EmbeddedServer(std::unique_ptr<server::ReferenceServer> server)
    : m_server(std::move(server)), m_address(m_server->Address()) {}

EmbeddedServer::~EmbeddedServer() = default;

std::unique_ptr<EmbeddedServer> EmbeddedServer::Start(const Options& options) {
  const fs::path root = options.dataFolder / "server";
  server::ServerOptions serverOptions;
  serverOptions.dataDir = root;
  serverOptions.staticDir = root / "static";
  serverOptions.postSalt = options.postSalt;
  serverOptions.threads = 2;
  std::error_code error;
  fs::create_directories(serverOptions.staticDir, error);
  if (error) {
    Log::Error(kModule, "the embedded server cannot use {}: {}", root.string(), error.message());
    return nullptr;
  }

  // Starting out as a failure makes the second attempt run both when there is no preferred port
  // and when that port could not be used.
  Result<std::unique_ptr<server::ReferenceServer>> created = Fail("no port tried");
  if (const int preferred = LoopbackPort(options.configuredAddress); preferred > 0) {
    serverOptions.port = preferred;
    created = server::ReferenceServer::Create(serverOptions);
  }
  if (!created) {
    serverOptions.port = 0;
    created = server::ReferenceServer::Create(serverOptions);
  }
  if (!created) {
    Log::Error(kModule, "the embedded server did not start: {}", created.error().message);
    return nullptr;
  }
  std::unique_ptr<EmbeddedServer> embedded(new EmbeddedServer(std::move(*created)));
  CopyCatalogue(options.assetsFolder / "moregame", serverOptions.staticDir / "moregame",
                options.configuredAddress, embedded->m_address);
  embedded->m_server->Start();
  Log::Info(kModule, "embedded server on {} (data in {})", embedded->m_address, root.string());
  return embedded;
}

}  // namespace tarnel::app

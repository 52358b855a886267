#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <tarnel/base/BuildSettings.h>
#include <tarnel/engine/core/HeadlessHost.h>
#include <tarnel/engine/services/WebRequests.h>
#include <tarnel/game/Common/VelGlobals.h>
#include <tarnel/game/PluginsExt/Globals.h>
#include <tarnel/game/Scr_MoreGame/MoreGameChecker.h>
#include <tarnel/server/ReferenceServer.h>
#include "tests/support/TempDir.h"

// Support for the tests of the game's online parts: a headless engine with its own data
// folder, the real reference server on 127.0.0.1 with a free port, and class-wide fields put
// back as they were after each test.
namespace online_test {

// Saves a class-wide field and restores it when the test is over.
template <typename T>
class Saved {
 public:
  explicit Saved(T& field) : m_field(field), m_value(field) {}
  ~Saved() { m_field = std::move(m_value); }
  Saved(const Saved&) = delete;
  Saved& operator=(const Saved&) = delete;

 private:
  T& m_field;
  T m_value;
};

inline std::filesystem::path TestFolder(std::string_view what) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name)
    if (c == '/') c = '_';
  return tarnel::test::ProcessTempDir() / name / what;
}

inline void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
}

inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A reference server with a data folder and a static folder of its own.
class LoopbackServer {
 public:
  explicit LoopbackServer(std::filesystem::path root, std::string postSalt = {})
      : m_root(std::move(root)) {
    std::filesystem::create_directories(StaticDir());
    tarnel::server::ServerOptions options;
    options.dataDir = m_root / "data";
    options.staticDir = StaticDir();
    options.postSalt =
        postSalt.empty() ? tarnel::BuildSettings::Current().postSalt : std::move(postSalt);
    options.threads = 2;
    options.keepAliveSeconds = 1;
    auto created = tarnel::server::ReferenceServer::Create(std::move(options));
    if (!created) {
      ADD_FAILURE() << "the reference server did not start: " << created.error().message;
      return;
    }
    m_server = std::move(*created);
    m_server->Start();
  }

  tarnel::server::ReferenceServer& operator*() { return *m_server; }
  tarnel::server::ReferenceServer* operator->() { return m_server.get(); }
  std::u16string Address() const {
    const std::string address = m_server ? m_server->Address() : "http://127.0.0.1:1";
    return {address.begin(), address.end()};
  }
  std::filesystem::path StaticDir() const { return m_root / "static"; }
  std::filesystem::path DataDir() const { return m_root / "data"; }
  void Stop() {
    if (m_server) m_server->Stop();
  }

 private:
  std::filesystem::path m_root;
  std::unique_ptr<tarnel::server::ReferenceServer> m_server;
};

// A headless engine on the virtual clock with its own empty data folder. Transfers run in
// real time, so the waits below step frames until a condition holds or a real-time bound
// passes; they never hang.
class OnlineScene : public ::testing::Test {
 protected:
  // The class-wide fields that come from the build settings are filled here, before a test's
  // Saved members take their values: restoring must not undo the filling.
  OnlineScene() {
    std::filesystem::remove_all(TestFolder(""));
    tarnel::game::VelGlobals::Init();
    tarnel::game::Globals::AD_SERVER();
    tarnel::game::MoreGameChecker::Init();
  }

  // An engine on `dataFolder` (the test's own by default); a second call replaces the first,
  // as a new start of the game on the same device would.
  tarnel::HeadlessHost& StartEngine(std::optional<std::filesystem::path> dataFolder = {}) {
    m_host.reset();
    tarnel::EngineOptions options;
    options.dataFolder = dataFolder.value_or(TestFolder("device"));
    m_host = std::make_unique<tarnel::HeadlessHost>(options);
    return *m_host;
  }
  void StopEngine() { m_host.reset(); }

  // The reference server of this test. It outlives the engine, so that the engine's idle
  // connections are closed before the server waits for them to end.
  LoopbackServer& StartServer(std::string postSalt = {}) {
    m_server = std::make_unique<LoopbackServer>(TestFolder("server"), std::move(postSalt));
    return *m_server;
  }

  tarnel::Engine& engine() { return m_host->engine(); }
  tarnel::WebRequestSettings& webSettings() {
    return engine().Service<tarnel::WebRequests>().settings();
  }

  bool RunUntil(const std::function<bool()>& done, double realSeconds = 10) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      engine().Service<tarnel::WebRequests>().WaitForActivity(5);
      m_host->Step();
    }
    return true;
  }
  // Steps until no transfer is in flight (and one more frame, for the routines to resume).
  bool RunUntilIdle(double realSeconds = 10) {
    const bool idle = RunUntil(
        [&] { return engine().Service<tarnel::WebRequests>().activeCount() == 0; }, realSeconds);
    m_host->StepFrames(2);
    return idle;
  }

  std::unique_ptr<LoopbackServer> m_server;
  std::unique_ptr<tarnel::HeadlessHost> m_host;
};

}  // namespace online_test

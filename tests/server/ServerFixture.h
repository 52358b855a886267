#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <tarnel/server/ReferenceServer.h>
#include "tests/server/HttpTestClient.h"
#include "tests/server/PostgresCluster.h"

namespace tarnel::server::test {

// A real ReferenceServer on 127.0.0.1 with a free port, a fresh data folder, a static folder
// and a clock the test moves by hand.
class ServerFixture : public ::testing::Test {
 protected:
  static constexpr int64_t kSecond = 1'000'000;
  static constexpr int64_t kDay = 86'400 * kSecond;
  // 2024-05-10 12:00:00 UTC.
  static constexpr int64_t kNoon = int64_t{1'715'342'400} * kSecond;

  void SetUp() override { StartServer(); }
  void TearDown() override { m_server.reset(); }

  void StartServer(const std::function<void(ServerOptions&)>& adjust = {}) {
    m_server.reset();
    ServerOptions options;
    options.dataDir = m_data.Path() / "data";
    options.staticDir = m_static.Path();
    options.postSalt = std::string(kTestSalt);
    options.threads = 4;
    options.clock = [this] { return m_now.load(); };
    options.database = m_database;
    if (adjust) adjust(options);
    auto created = ReferenceServer::Create(std::move(options));
    ASSERT_TRUE(created) << created.error().message;
    m_server = std::move(*created);
    m_server->Start();
  }

  std::string Base() const { return m_server->Address(); }

  // The JSON answer of a GET that must succeed at the HTTP level.
  nlohmann::json GetJson(const std::string& url) {
    HttpReply reply = HttpGet(url);
    EXPECT_EQ(reply.status, 200) << url << " " << reply.error;
    EXPECT_EQ(reply.contentType, "application/json");
    nlohmann::json json = nlohmann::json::parse(reply.body, nullptr, false);
    EXPECT_TRUE(json.is_object()) << reply.body;
    return json;
  }

  int Post(std::string_view name, int64_t score, std::string_view device,
           std::string_view game = "Tarnel") {
    nlohmann::json answer = GetJson(SignedPostUrl(Base(), game, name, score, "1.0", device));
    return answer.value("code", -1);
  }

  // The ranking lines as the game reads them: the "true01" prefix dropped, every backslash-n
  // pair turned into a line feed, split at line feeds.
  std::vector<std::string> Ranking(std::string_view period, std::string_view game = "Tarnel") {
    nlohmann::json answer = GetJson(RankingUrl(Base(), game, period));
    EXPECT_EQ(answer.value("code", -1), 0);
    std::string data = answer.value("data", std::string());
    EXPECT_EQ(data.substr(0, 6), "true01") << data;
    if (data.size() < 6) return {};
    std::string rest = data.substr(6);
    std::string text;
    for (size_t i = 0; i < rest.size(); ++i) {
      if (rest[i] == '\\' && i + 1 < rest.size() && rest[i + 1] == 'n') {
        text += '\n';
        ++i;
      } else {
        text += rest[i];
      }
    }
    std::vector<std::string> lines;
    if (text.empty()) return lines;
    size_t start = 0;
    while (true) {
      size_t end = text.find('\n', start);
      lines.push_back(text.substr(start, end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    return lines;
  }

  TempDir m_data;
  std::string m_database;  // empty: SQLite in the data folder
  TempDir m_static;
  std::atomic<int64_t> m_now{kNoon};
  std::unique_ptr<ReferenceServer> m_server;
};

enum class Backend { Sqlite, Postgres };

// The same tests on each storage backend. Where PostgreSQL cannot start, its cases say why and
// are skipped; the SQLite ones run in any case.
class BackendFixture : public ServerFixture, public ::testing::WithParamInterface<Backend> {
 protected:
  void SetUp() override {
    if (GetParam() == Backend::Postgres) {
      std::string whyNot;
      PostgresCluster* cluster = PostgresCluster::Get(whyNot);
      if (cluster == nullptr) GTEST_SKIP() << "PostgreSQL unavailable: " << whyNot;
      m_database = cluster->NewDatabase();
      ASSERT_FALSE(m_database.empty()) << "cannot make a test database";
    }
    StartServer();
  }

 public:
  static std::string Name(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
  }
};

#define TARNEL_ON_EVERY_BACKEND(Fixture)      \
  INSTANTIATE_TEST_SUITE_P(Backends, Fixture, \
                           ::testing::Values(Backend::Sqlite, Backend::Postgres), Fixture::Name)

}  // namespace tarnel::server::test

// GET /metrics on its own address, in the Prometheus text exposition format: every sample
// belongs to a family announced by HELP and TYPE, names and labels are well formed, and the
// histograms are cumulative with the +Inf bucket equal to the count.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "tests/server/RawClient.h"
#include "tests/server/ServerFixture.h"

namespace tarnel::server::test {
namespace {

using namespace std::chrono_literals;

class MetricsTest : public ServerFixture {
 protected:
  void SetUp() override {
    StartServer([](ServerOptions& options) {
      options.metricsAddress = "127.0.0.1:0";
      options.rateLimits.rankingsPerAddress = {0.001, 2};
    });
  }

  std::string Scrape() {
    HttpReply reply = HttpGet(m_server->MetricsAddress());
    EXPECT_EQ(reply.status, 200) << reply.error;
    EXPECT_EQ(reply.contentType, "text/plain; version=0.0.4; charset=utf-8");
    return reply.body;
  }
};

// The samples of `text` by their full name with labels ("name{a=\"b\"}"), checking the format.
std::map<std::string, double> ParseExposition(const std::string& text) {
  static const std::regex kHelp(R"(# HELP ([a-zA-Z_:][a-zA-Z0-9_:]*) .+)");
  static const std::regex kType(R"(# TYPE ([a-zA-Z_:][a-zA-Z0-9_:]*) (counter|gauge|histogram))");
  static const std::regex kSample(
      R"(([a-zA-Z_:][a-zA-Z0-9_:]*)(\{[a-zA-Z_][a-zA-Z0-9_]*="[^"\\\n]*"(,[a-zA-Z_][a-zA-Z0-9_]*="[^"\\\n]*")*\})? ([-+]?[0-9.eE+-]+|\+Inf))");
  std::map<std::string, double> samples;
  std::set<std::string> helped;
  std::map<std::string, std::string> types;
  std::istringstream lines(text);
  std::string line;
  EXPECT_EQ(text.back(), '\n');
  while (std::getline(lines, line)) {
    std::smatch match;
    if (std::regex_match(line, match, kHelp)) {
      EXPECT_TRUE(helped.insert(match[1]).second) << "HELP twice: " << line;
    } else if (std::regex_match(line, match, kType)) {
      EXPECT_TRUE(helped.count(match[1])) << "TYPE before HELP: " << line;
      EXPECT_TRUE(types.emplace(match[1], match[2]).second) << "TYPE twice: " << line;
    } else if (std::regex_match(line, match, kSample)) {
      std::string name = match[1];
      std::string family = name;
      for (const char* suffix : {"_bucket", "_sum", "_count"})
        if (!types.count(family) && family.size() > std::strlen(suffix) && family.ends_with(suffix))
          family.resize(family.size() - std::strlen(suffix));
      EXPECT_TRUE(types.count(family)) << "a sample of no announced family: " << line;
      EXPECT_TRUE(samples.emplace(name + std::string(match[2]), std::stod(match[4])).second)
          << "sample twice: " << line;
    } else {
      ADD_FAILURE() << "not a line of the text format: " << line;
    }
  }
  return samples;
}

TEST_F(MetricsTest, ScrapesAreInTheTextFormatAndCountWhatHappened) {
  WriteFile(m_static.Path() / "games.json", "[]");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(HttpGet(Base() + "/healthz").status, 200);
  EXPECT_EQ(HttpGet(Base() + "/games.json").status, 200);
  EXPECT_EQ(HttpGet(Base() + "/missing.json").status, 404);
  EXPECT_EQ(Post("Metric", 5, "metric-device"), 0);
  for (int i = 0; i < 3; ++i) HttpGet(RankingUrl(Base(), "Tarnel", "alltime"));  // 2 pass
  {
    RawClient client(m_server->Port());
    client.Send("GET /x HTTP/1.1\r\n\r\n");  // refused before routing: no Host
    client.Receive(2s);
  }
  // The access log line, and so the count, follows the answer: let the last one land.
  std::map<std::string, double> samples;
  for (int i = 0; i < 100; ++i) {
    samples = ParseExposition(Scrape());
    if (samples["tarnel_http_requests_total{route=\"refused\",code=\"400\"}"] == 1) break;
    std::this_thread::sleep_for(10ms);
  }
  EXPECT_EQ(samples["tarnel_http_requests_total{route=\"health\",code=\"200\"}"], 3);
  EXPECT_EQ(samples["tarnel_http_requests_total{route=\"static\",code=\"200\"}"], 1);
  EXPECT_EQ(samples["tarnel_http_requests_total{route=\"static\",code=\"404\"}"], 1);
  EXPECT_EQ(samples["tarnel_http_requests_total{route=\"post\",code=\"200\"}"], 1);
  EXPECT_EQ(samples["tarnel_http_requests_total{route=\"ranking\",code=\"200\"}"], 2);
  EXPECT_EQ(samples["tarnel_http_requests_total{route=\"ranking\",code=\"429\"}"], 1);
  EXPECT_EQ(samples["tarnel_http_requests_total{route=\"refused\",code=\"400\"}"], 1);
  EXPECT_EQ(samples["tarnel_rate_limited_total{limit=\"rankings_per_address\"}"], 1);
  EXPECT_EQ(samples["tarnel_rate_limited_total{limit=\"posts_per_device\"}"], 0);
  EXPECT_EQ(samples["tarnel_store_errors_total"], 0);
  // The one post went to the board in one batch of one.
  EXPECT_EQ(samples["tarnel_store_batch_posts_count"], 1);
  EXPECT_EQ(samples["tarnel_store_batch_posts_sum"], 1);
  EXPECT_EQ(samples["tarnel_store_commit_duration_seconds_count"], 1);
  EXPECT_TRUE(samples.count("tarnel_http_open_connections"));
  EXPECT_EQ(samples["tarnel_http_request_duration_seconds_count{route=\"health\"}"], 3);

  // Every histogram: buckets cumulative in the order of their bounds, +Inf equal to the count.
  std::map<std::string, std::vector<std::pair<double, double>>> buckets;  // series -> (le, n)
  static const std::regex kBucket(R"re((.+)_bucket\{(.*?)le="([^"]+)"\})re");
  for (const auto& [series, value] : samples) {
    std::smatch match;
    if (!std::regex_match(series, match, kBucket)) continue;
    double le = match[3] == "+Inf" ? INFINITY : std::stod(match[3]);
    buckets[std::string(match[1]) + "{" + std::string(match[2]) + "}"].emplace_back(le, value);
  }
  EXPECT_GE(buckets.size(), 8u);  // a latency histogram per route, batch size, commit time
  for (auto& [series, points] : buckets) {
    std::sort(points.begin(), points.end());
    for (size_t i = 1; i < points.size(); ++i)
      EXPECT_LE(points[i - 1].second, points[i].second) << series;
    ASSERT_TRUE(std::isinf(points.back().first)) << series;
    std::string labels = series.substr(series.find('{'));
    if (labels.size() > 2 && labels[labels.size() - 2] == ',') labels.erase(labels.size() - 2, 1);
    std::string count =
        series.substr(0, series.find('{')) + "_count" + (labels == "{}" ? "" : labels);
    EXPECT_EQ(points.back().second, samples[count]) << series;
  }
}

TEST_F(MetricsTest, TheMetricsAreOffThePlayersPortAndOffByDefault) {
  EXPECT_EQ(HttpGet(Base() + "/metrics").status, 404);
  EXPECT_EQ(HttpGet(m_server->MetricsAddress().substr(0, m_server->MetricsAddress().size() - 8) +
                    "/other")
                .status,
            404);
  StartServer();
  EXPECT_EQ(m_server->MetricsAddress(), "");
}

}  // namespace
}  // namespace tarnel::server::test

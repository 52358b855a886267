/*
 * Checks the advertising settings a server hands out from a JSON file in its data folder. Most
 * tests change that file and ask over HTTP, so they cover reading, validation and the answer code
 * together; the last two call AdConfigFile directly, without a server. The file is the only state:
 * an edit shows in the next answer, and writing the defaults must leave an existing file alone.
 */
#include <tarnel/server/AdConfigFile.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <tarnel/base/Log.h>
#include <tarnel/server/ScoreRequest.h>
#include "tests/server/ServerFixture.h"

namespace tarnel::server::test {
namespace {

using AdConfigServerTest = ServerFixture;

std::string AdUrl(const std::string& base) {
  return base + "/ad/show.php?game=Tarnel_g&ver=1.0";
}

TEST_F(AdConfigServerTest, DefaultIsWrittenOnFirstStartAndServed) {
  std::filesystem::path file = m_data.Path() / "data" / "adconfig.json";
  ASSERT_TRUE(std::filesystem::exists(file));
  nlohmann::json answer = GetJson(AdUrl(Base()));
  EXPECT_EQ(answer["code"], 0);
  EXPECT_EQ(answer["data"], nlohmann::json::parse(R"({"showAdBar":100,"showInterstitial":50,
      "noAdCount":0,"opAdMode":0,"showVideo":30,"devId":"","reserved":""})"));
}

TEST_F(AdConfigServerTest, OperatorEditsApplyAtOnceAndSurviveARestart) {
  std::filesystem::path file = m_data.Path() / "data" / "adconfig.json";
  // The file carries an extra key and a devId with spaces around it: the unknown key must not
  // reach the client, while the string must arrive untrimmed.
  WriteFile(file, R"({"_note":"kept","showAdBar":7,"showInterstitial":8,"noAdCount":9,
      "opAdMode":1,"showVideo":2,"devId":" dev ","reserved":"native_on"})");
  nlohmann::json answer = GetJson(AdUrl(Base()));
  EXPECT_EQ(answer["code"], 0);
  EXPECT_EQ(answer["data"]["showAdBar"], 7);
  EXPECT_EQ(answer["data"]["devId"], " dev ");
  EXPECT_EQ(answer["data"]["reserved"], "native_on");
  EXPECT_FALSE(answer["data"].contains("_note"));

  StartServer();  // an existing file is never replaced by the defaults
  EXPECT_EQ(GetJson(AdUrl(Base()))["data"]["showAdBar"], 7);
}

TEST_F(AdConfigServerTest, BrokenFileAnswersANonZeroCodeAndLogs) {
  std::filesystem::path file = m_data.Path() / "data" / "adconfig.json";
  // In order: not JSON, not an object, a number given as a string, showVideo absent, a fraction,
  // 4294967296 (2 to the 32nd, one more than 32 bits can hold), and a devId that is not a string.
  // One bad field spoils the whole answer; no default fills in for it.
  const char* broken[] = {
      "{ not json",
      "[1, 2]",
      R"({"showAdBar":"100","showInterstitial":50,"noAdCount":0,"opAdMode":0,"showVideo":30,"devId":"","reserved":""})",
      R"({"showAdBar":100,"showInterstitial":50,"noAdCount":0,"opAdMode":0,"devId":"","reserved":""})",
      R"({"showAdBar":100.5,"showInterstitial":50,"noAdCount":0,"opAdMode":0,"showVideo":30,"devId":"","reserved":""})",
      R"({"showAdBar":4294967296,"showInterstitial":50,"noAdCount":0,"opAdMode":0,"showVideo":30,"devId":"","reserved":""})",
      R"({"showAdBar":100,"showInterstitial":50,"noAdCount":0,"opAdMode":0,"showVideo":30,"devId":1,"reserved":""})",
  };
  for (const char* text : broken) {
    WriteFile(file, text);
    // A new capture for each text, so a message logged for an earlier one cannot satisfy the
    // check.
    LogCapture capture;
    nlohmann::json answer = GetJson(AdUrl(Base()));
    EXPECT_EQ(answer["code"], static_cast<int>(AnswerCode::ServerFailure)) << text;
    EXPECT_FALSE(answer.contains("data")) << text;
    EXPECT_TRUE(capture.Contains("[Server] broken ad configuration")) << text;
  }
  // A file removed while the server runs counts as a failure too; the request does not bring the
  // defaults back.
  std::filesystem::remove(file);
  EXPECT_EQ(GetJson(AdUrl(Base()))["code"], static_cast<int>(AnswerCode::ServerFailure));
}

// Each request leaves out one of the two parameters, so each is shown to be required by itself.
TEST_F(AdConfigServerTest, RequestWithoutGameOrVersionIsRefused) {
  EXPECT_EQ(GetJson(Base() + "/ad/show.php?ver=1.0")["code"],
            static_cast<int>(AnswerCode::BadParameter));
  EXPECT_EQ(GetJson(Base() + "/ad/show.php?game=Tarnel_g")["code"],
            static_cast<int>(AnswerCode::BadParameter));
}

TEST(AdConfigFile, DefaultIsNotWrittenOverAnExistingFile) {
  TempDir dir;
  AdConfigFile config(dir.Path() / "adconfig.json");
  // The content is not even JSON, yet the call succeeds and keeps it: existence alone decides, not
  // validity.
  WriteFile(config.Path(), "operator's own");
  ASSERT_TRUE(config.WriteDefaultIfMissing());
  std::ifstream in(config.Path());
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "operator's own");
}

// The parent folder is not created on the way; the call fails and its message says what could not
// be written.
TEST(AdConfigFile, UnwritableFolderIsReported) {
  TempDir dir;
  AdConfigFile config(dir.Path() / "missing-folder" / "adconfig.json");
  Result<void> written = config.WriteDefaultIfMissing();
  ASSERT_FALSE(written);
  EXPECT_NE(written.error().message.find("cannot write the default ad configuration"),
            std::string::npos);
}

}  // namespace
}  // namespace tarnel::server::test

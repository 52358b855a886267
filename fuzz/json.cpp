// Fuzzes the JSON readers that take server answers: JsonRecords::FromJson into the ad
// configuration (AdConfig with its AdConfigMsg) and the score board answer (ScoreResponse),
// and JsonList::Parse, which reads the more-games catalogue. Each is compared with what a
// plain document parse of the same text says it should give, so a reader that drops, invents
// or mistypes a member is caught, not only one that crashes. Only the readers' own error
// types may leave them; anything else escapes and ends the run.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include <tarnel/base/Log.h>
#include <tarnel/base/Utf.h>
#include <tarnel/engine/services/Json.h>
#include <tarnel/game/Common/ScoreResponse.h>
#include <tarnel/game/PluginsExt/AdConfig.h>
#include <tarnel/game/PluginsExt/AdConfigMsg.h>
#include <tarnel/platform/json/JsonList.h>

namespace {

using nlohmann::json;
using tarnel::JsonRecords;

// Broken invariants abort, so that libFuzzer keeps the input.
void Require(bool condition) {
  if (!condition) std::abort();
}

// What a mapped int32 field holds after reading `object`: the member when it is an integral
// number that fits, else the default.
int32_t ExpectedInt(const json& object, const char* name, int32_t fallback) {
  const auto member = object.find(name);
  if (member == object.end() || !member->is_number()) return fallback;
  constexpr auto kMin = std::numeric_limits<int32_t>::min();
  constexpr auto kMax = std::numeric_limits<int32_t>::max();
  if (member->is_number_unsigned()) {
    const auto value = member->get<uint64_t>();
    return value <= uint64_t{kMax} ? static_cast<int32_t>(value) : fallback;
  }
  if (member->is_number_integer()) {
    const auto value = member->get<int64_t>();
    return value >= kMin && value <= kMax ? static_cast<int32_t>(value) : fallback;
  }
  const double value = member->get<double>();
  const bool fits = value >= double{kMin} && value <= double{kMax} && std::trunc(value) == value;
  return fits ? static_cast<int32_t>(value) : fallback;
}

std::u16string ExpectedText(const json& object, const char* name, std::u16string fallback) {
  const auto member = object.find(name);
  if (member == object.end() || !member->is_string()) return fallback;
  return tarnel::ToUtf16(member->get<std::string>());
}

bool Same(const tarnel::game::AdConfigMsg& a, const tarnel::game::AdConfigMsg& b) {
  return a.showAdBar == b.showAdBar && a.showInterstitial == b.showInterstitial &&
         a.noAdCount == b.noAdCount && a.opAdMode == b.opAdMode && a.showVideo == b.showVideo &&
         a.devId == b.devId && a.reserved == b.reserved;
}

bool Same(const tarnel::game::AdConfig& a, const tarnel::game::AdConfig& b) {
  if (a.code != b.code || a.data.has_value() != b.data.has_value()) return false;
  return !a.data || Same(*a.data, *b.data);
}

tarnel::game::AdConfig ExpectedAdConfig(const json& object) {
  tarnel::game::AdConfig config;
  config.code = ExpectedInt(object, "code", -1);
  const auto data = object.find("data");
  if (data != object.end() && data->is_object()) {
    tarnel::game::AdConfigMsg msg;
    msg.showAdBar = ExpectedInt(*data, "showAdBar", 0);
    msg.showInterstitial = ExpectedInt(*data, "showInterstitial", 0);
    msg.noAdCount = ExpectedInt(*data, "noAdCount", 0);
    msg.opAdMode = ExpectedInt(*data, "opAdMode", 0);
    msg.showVideo = ExpectedInt(*data, "showVideo", 0);
    msg.devId = ExpectedText(*data, "devId", u"");
    msg.reserved = ExpectedText(*data, "reserved", u"");
    config.data = msg;
  }
  return config;
}

json ToJson(const tarnel::game::AdConfig& config) {
  json object = {{"code", config.code}};
  if (config.data) {
    const tarnel::game::AdConfigMsg& msg = *config.data;
    object["data"] = {{"showAdBar", msg.showAdBar},
                      {"showInterstitial", msg.showInterstitial},
                      {"noAdCount", msg.noAdCount},
                      {"opAdMode", msg.opAdMode},
                      {"showVideo", msg.showVideo},
                      {"devId", tarnel::ToUtf8(msg.devId)},
                      {"reserved", tarnel::ToUtf8(msg.reserved)}};
  }
  return object;
}

// Reads `text` as T; empty when the reader refused it with its own error.
template <typename T>
std::optional<T> Read(std::string_view text) {
  try {
    return JsonRecords::FromJson<T>(text);
  } catch (const tarnel::JsonMappingError&) {
    return std::nullopt;
  }
}

void Records(std::string_view text, const json& document) {
  const bool isObject = !document.is_discarded() && document.is_object();
  const std::optional<tarnel::game::AdConfig> config = Read<tarnel::game::AdConfig>(text);
  const std::optional<tarnel::game::ScoreResponse> response =
      Read<tarnel::game::ScoreResponse>(text);
  Require(config.has_value() == isObject && response.has_value() == isObject);
  if (!isObject) return;

  Require(Same(*config, ExpectedAdConfig(document)));
  Require(response->code == ExpectedInt(document, "code", -1));
  Require(response->data == ExpectedText(document, "data", u""));

  // What was read is written back and read again unchanged.
  const std::optional<tarnel::game::AdConfig> again =
      Read<tarnel::game::AdConfig>(ToJson(*config).dump());
  Require(again.has_value() && Same(*again, *config));
  const json answer = {{"code", response->code}, {"data", tarnel::ToUtf8(response->data)}};
  const std::optional<tarnel::game::ScoreResponse> answerAgain =
      Read<tarnel::game::ScoreResponse>(answer.dump());
  Require(answerAgain && answerAgain->code == response->code &&
          answerAgain->data == response->data);
}

// The list the catalogue reader must give for `document`, or none when it must refuse it.
bool IsList(const json& document) {
  if (document.is_discarded() || !document.is_array()) return false;
  for (const json& element : document) {
    if (!element.is_object()) return false;
    for (const auto& [name, value] : element.items())
      if (value.is_object() || value.is_array() || value.is_binary()) return false;
  }
  return true;
}

void List(std::string_view text, const json& document) {
  const tarnel::Result<std::vector<tarnel::JsonListRecord>> list = tarnel::JsonList::Parse(text);
  if (!list) Require(!list.error().message.empty());
  Require(list.has_value() == IsList(document));
  if (!list) return;

  Require(list->size() == document.size());
  for (size_t i = 0; i < list->size(); ++i) {
    const tarnel::JsonListRecord& record = (*list)[i];
    size_t present = 0;
    for (const auto& [name, value] : document[i].items()) {
      const auto found = record.find(tarnel::ToUtf16(name));
      if (value.is_null()) {
        Require(found == record.end());  // a null member is as good as a missing one
        continue;
      }
      ++present;
      Require(found != record.end());
      const std::string got = tarnel::ToUtf8(found->second);
      if (value.is_string())
        Require(got == value.get<std::string>());
      else if (value.is_boolean())
        Require(got == (value.get<bool>() ? "true" : "false"));
      else if (value.is_number_unsigned())
        Require(got == std::to_string(value.get<uint64_t>()));
      else if (value.is_number_integer())
        Require(got == std::to_string(value.get<int64_t>()));
      else  // a float keeps its own spelling, which must still read as the same number
        Require(json::parse(got, nullptr, false) == value);
    }
    Require(record.size() == present);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tarnel::Log::SetConsoleLevel(tarnel::LogLevel::Error);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const json document = json::parse(text, nullptr, false);
  Records(text, document);
  List(text, document);
  return 0;
}

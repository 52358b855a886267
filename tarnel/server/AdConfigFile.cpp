/*
 * Keeps the ad configuration in a JSON file and turns it into the answer for the game.
 * WriteDefaultIfMissing creates the file, Read loads and checks it, and ToJson and AnswerJson
 * format the result. All writing goes through MsgObject, so file and answers share one member
 * order; the names there must match those in ReadMembers, or the default file would not read back.
 */
#include <tarnel/server/AdConfigFile.h>

#include <nlohmann/json.hpp>

#include <limits>
#include <system_error>

#include <tarnel/base/AtomicFile.h>
#include <tarnel/base/Log.h>
#include <tarnel/server/BoundedFile.h>

namespace tarnel::server {

namespace {

// Ordered as the game stores them, which is also the order an operator reads them in.
nlohmann::ordered_json MsgObject(const AdConfigMsg& msg) {
  return nlohmann::ordered_json{
      {"showAdBar", msg.showAdBar}, {"showInterstitial", msg.showInterstitial},
      {"noAdCount", msg.noAdCount}, {"opAdMode", msg.opAdMode},
      {"showVideo", msg.showVideo}, {"devId", msg.devId},
      {"reserved", msg.reserved}};
}

std::string Member(const char* key, const char* problem) {
  return std::string("\"") + key + "\" " + problem;
}

Result<int32_t> RequireInt(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end()) return Fail(Member(key, "is missing"));
  // The JSON type decides, not the value: 1.0 is stored as a floating-point number and refused.
  if (!it->is_number_integer()) return Fail(Member(key, "must be an integer"));
  // The parser keeps non-negative integers as unsigned. Those above INT64_MAX are capped before
  // the cast; otherwise 18446744073709551615 would turn into -1 and pass the range check below,
  // while capped it fails there.
  int64_t value = it->is_number_unsigned()
                      ? static_cast<int64_t>(std::min<uint64_t>(it->get<uint64_t>(), INT64_MAX))
                      : it->get<int64_t>();
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
    return Fail(Member(key, "does not fit in 32 bits"));
  return static_cast<int32_t>(value);
}

Result<std::string> RequireText(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end()) return Fail(Member(key, "is missing"));
  if (!it->is_string()) return Fail(Member(key, "must be a text"));
  return it->get<std::string>();
}

Result<AdConfigMsg> ReadMembers(const nlohmann::json& json) {
  // The struct's defaults never stand in for a member absent from the file, since each one is
  // required below.
  AdConfigMsg msg;
  TARNEL_TRY(msg.showAdBar, RequireInt(json, "showAdBar"));
  TARNEL_TRY(msg.showInterstitial, RequireInt(json, "showInterstitial"));
  TARNEL_TRY(msg.noAdCount, RequireInt(json, "noAdCount"));
  TARNEL_TRY(msg.opAdMode, RequireInt(json, "opAdMode"));
  TARNEL_TRY(msg.showVideo, RequireInt(json, "showVideo"));
  TARNEL_TRY(msg.devId, RequireText(json, "devId"));
  TARNEL_TRY(msg.reserved, RequireText(json, "reserved"));
  return msg;
}

}  // namespace

Result<void> AdConfigFile::WriteDefaultIfMissing() const {
  std::error_code error;
  if (std::filesystem::exists(m_file, error)) return Ok();
  // Written beside the target and renamed, so a crash never leaves half a file to be served.
  const auto written = WriteFileAtomically(m_file, MsgObject(AdConfigMsg{}).dump(2) + "\n");
  if (!written)
    return Fail("cannot write the default ad configuration: " + written.error().message);
  Log::Info("Server", "wrote the default ad configuration {}", m_file.string());
  return Ok();
}

Result<AdConfigMsg> AdConfigFile::Read(size_t maxBytes) const {
  Result<std::string> text = ReadBoundedFile(m_file, maxBytes);
  if (!text) return Fail(std::move(text.error()).In(m_file.string()));
  // The `false` turns exceptions off: malformed text gives a discarded value, tested next. An
  // array or a bare number is valid JSON and gets past that test, hence the separate check for an
  // object.
  nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
  if (json.is_discarded()) return Fail(m_file.string() + ": not JSON");
  if (!json.is_object()) return Fail(m_file.string() + ": not a JSON object");
  Result<AdConfigMsg> msg = ReadMembers(json);
  // ReadMembers knows only the member at fault, so the file's name is added here.
  if (!msg) return Fail(std::move(msg.error()).In(m_file.string()));
  return msg;
}

std::string AdConfigFile::ToJson(const AdConfigMsg& msg) {
  return MsgObject(msg).dump();
}

std::string AdConfigFile::AnswerJson(const AdConfigMsg& msg) {
  // A list of pairs that each start with a text becomes a JSON object, and the ordered type keeps
  // "code" in front of "data".
  nlohmann::ordered_json answer = {{"code", 0}, {"data", MsgObject(msg)}};
  return answer.dump();
}

}  // namespace tarnel::server

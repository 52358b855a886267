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

int32_t RequireInt(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end()) throw AdConfigError(std::string("\"") + key + "\" is missing");
  if (!it->is_number_integer())
    throw AdConfigError(std::string("\"") + key + "\" must be an integer");
  int64_t value = it->is_number_unsigned()
                      ? static_cast<int64_t>(std::min<uint64_t>(it->get<uint64_t>(), INT64_MAX))
                      : it->get<int64_t>();
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
    throw AdConfigError(std::string("\"") + key + "\" does not fit in 32 bits");
  return static_cast<int32_t>(value);
}

std::string RequireText(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end()) throw AdConfigError(std::string("\"") + key + "\" is missing");
  if (!it->is_string()) throw AdConfigError(std::string("\"") + key + "\" must be a text");
  return it->get<std::string>();
}

}  // namespace

bool AdConfigFile::WriteDefaultIfMissing() const {
  std::error_code error;
  if (std::filesystem::exists(m_file, error)) return true;
  // Written beside the target and renamed, so a crash never leaves half a file to be served.
  const auto written = WriteFileAtomically(m_file, MsgObject(AdConfigMsg{}).dump(2) + "\n");
  if (!written) {
    Log::Error("Server", "cannot write the default ad configuration: {}", written.error().message);
    return false;
  }
  Log::Info("Server", "wrote the default ad configuration {}", m_file.string());
  return true;
}

AdConfigMsg AdConfigFile::Read(size_t maxBytes) const {
  std::string text;
  std::string error;
  if (!ReadBoundedFile(m_file, maxBytes, text, error))
    throw AdConfigError(m_file.string() + ": " + error);
  nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded()) throw AdConfigError(m_file.string() + ": not JSON");
  if (!json.is_object()) throw AdConfigError(m_file.string() + ": not a JSON object");
  try {
    AdConfigMsg msg;
    msg.showAdBar = RequireInt(json, "showAdBar");
    msg.showInterstitial = RequireInt(json, "showInterstitial");
    msg.noAdCount = RequireInt(json, "noAdCount");
    msg.opAdMode = RequireInt(json, "opAdMode");
    msg.showVideo = RequireInt(json, "showVideo");
    msg.devId = RequireText(json, "devId");
    msg.reserved = RequireText(json, "reserved");
    return msg;
  } catch (const AdConfigError& e) {
    throw AdConfigError(m_file.string() + ": " + e.what());
  }
}

std::string AdConfigFile::ToJson(const AdConfigMsg& msg) {
  return MsgObject(msg).dump();
}

std::string AdConfigFile::AnswerJson(const AdConfigMsg& msg) {
  nlohmann::ordered_json answer = {{"code", 0}, {"data", MsgObject(msg)}};
  return answer.dump();
}

}  // namespace tarnel::server

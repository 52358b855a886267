/*
 * Builds the score board's two request addresses, one that posts a score and one that asks for a
 * ranking. Both run Init before they read their base address, and the posting one ends with a hash
 * over the values it carries.
 */
#include <tarnel/game/Common/ScoreUrls.h>

#include <string>

#include <tarnel/base/BuildSettings.h>
#include <tarnel/base/Utf.h>
#include <tarnel/engine/services/Url.h>
#include <tarnel/game/Common/MD5.h>
#include <tarnel/game/Common/VelGlobals.h>
#include <tarnel/game/Native/PluginScript.h>
#include <tarnel/game/PluginsExt/Globals.h>

namespace tarnel::game {

// The parts are joined without separators, so their order and exact text decide the hash. The name
// goes in as plain UTF-8, not in the escaped form the address carries.
std::u16string ScorePostSignature(std::u16string_view playerName, int32_t score,
                                  std::u16string_view version, std::u16string_view device) {
  std::string message = ToUtf8(playerName);
  message += std::to_string(score);
  message += BuildSettings::Current().postSalt;
  message += ToUtf8(version);
  message += ToUtf8(device);
  return ToUtf16(MD5::MD5HexUtf8(message));
}

std::u16string VelGlobals::GetPostScoreUrl(std::u16string_view playerName,
                                           std::u16string_view title, int32_t score) {
  Init();
  const std::u16string scoreText = ToUtf16(std::to_string(score));
  const std::u16string& device = PluginScript::GetUUID();
  std::u16string url = AddUserStats;
  url += u"?game=";
  url += title;
  url += u"&name=";
  // The player types this name, so a "&" or "#" in it would otherwise end the parameter early.
  url += EscapeURL(playerName);
  url += u"&score=";
  url += scoreText;
  url += u"&ver=";
  url += Globals::version;
  url += u"&device=";
  url += device;
  url += u"&hash=";
  url += ScorePostSignature(playerName, score, Globals::version, device);
  return url;
}

std::u16string VelGlobals::GetScoreRankUrl(std::u16string_view title, std::u16string_view period) {
  Init();
  std::u16string url = ShowUserStats;
  url += u"?game=";
  url += title;
  url += u"&period=";
  url += period;
  return url;
}

}  // namespace tarnel::game

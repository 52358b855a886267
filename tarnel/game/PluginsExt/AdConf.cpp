/*
 * Copies the build's ad identifiers, still scrambled, into a single instance on first access.
 */
#include <tarnel/game/PluginsExt/AdConf.h>

#include <string>

#include <tarnel/base/BuildSettings.h>

namespace tarnel::game {

namespace {

EncryptBytes Scrambled(const BuildSettings& settings, const std::string& field) {
  // The settings loader guarantees every field with its length.
  return EncryptBytes(settings.adIds.at(field), std::nullopt);
}

}  // namespace

AdConf::AdConf() {
  const BuildSettings& settings = BuildSettings::Current();
  appId = Scrambled(settings, "appId");
  adBarUnitId = Scrambled(settings, "adBarUnitId");
  adInterstitialUnitId = Scrambled(settings, "adInterstitialUnitId");
  adRewardVideoUnitId = Scrambled(settings, "adRewardVideoUnitId");
  gameId = Scrambled(settings, "gameId");
}

AdConf& AdConf::Instance() {
  // The constructor is private, so std::make_unique could not call it. Build settings must be
  // loaded before this first call, as the fields are filled only here.
  if (!_Instance) _Instance.reset(new AdConf());
  return *_Instance;
}

}  // namespace tarnel::game

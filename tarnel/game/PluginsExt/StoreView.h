#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/Object.h>
#include <tarnel/engine/core/Routine.h>

namespace tarnel::game {

// Opens the app store on this game's page (to rate it) or on the developer's list of games,
// through the engine's URL opener (tarnel::Application, which records and logs every link).
// The component lives on its own object "#StoreView", made on demand and kept across scene
// loads. Identifiers and names go into the links as they are, neither trimmed nor escaped.
//
// Links: rate on Google Play "market://details?id=<app>", on the Amazon Appstore
// "amzn://apps/android?p=<app>"; the developer's games "market://search?q=pub:<developer>",
// or on Amazon "amzn://apps/android?p=<app>&showAll=1".
class StoreView : public Component {
 public:
  // The current store view; reads as null once its object is gone.
  static inline Ref<StoreView> Instance;

  // The live instance, made (with its object) when there is none.
  static StoreView* GetInstance();
  // Rates this game on Google Play (the build setting "BundleId", its leading blank dropped).
  static void RateGame();
  // Opens a store page and tells the player, on the app-wide notice, whether it is opening,
  // could not be opened or links are switched off (a headless session).
  static void OpenStorePage(const std::u16string& url);
  // The developer's games on Google Play, for the developer name of DeveloperName().
  static void MoreGame();
  // Nothing when either argument is empty; "gp" picks Google Play, any other store Amazon.
  static void RateGame(std::u16string_view appId, std::u16string_view storename);
  // Google Play's search for publisher `devId`; without a developer, Amazon's list for `appId`.
  static void MoreGame(std::u16string_view appId, std::u16string_view devId);
  static void RegisterCallBack(void (*callback)()) { (void)callback; }
  // -1 for an empty text; else the trimmed text as a decimal integer, 0 when it is not one.
  static int32_t StringToInt(std::u16string_view text);

  // The publisher name of the developer's store page: the build setting "developerName".
  static std::u16string DeveloperName();

 protected:
  void OnCreate() override;
  void OnRemove() override;

 private:
  Routine RateGameRoutine(std::u16string appId, std::u16string storename);
  Routine MoreGameRoutine(std::u16string appId, std::u16string devId);
};

}  // namespace tarnel::game

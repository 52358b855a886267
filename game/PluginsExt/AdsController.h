#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

// The ad controller. This file holds its online configuration so far: the class-wide
// percentages that the display rules read, the medium-rectangle flag, and the request that
// fills them from the ad server. The display rules, the mediation start-up and the single
// instance come with the rest of the controller.
//
// The configuration is requested once per process (RequireOnlineConfig). A successful answer
// is applied and stored; when the server cannot be reached or answers something that is not
// a configuration record, the values stored by the last successful run apply. Either way
// s_bRequireFinsihed is set when the request is over. The routine runs on this component: it
// stops (and its request is cancelled) if the controller's object goes away first, leaving
// s_bRequireFinsihed false.
class AdsController : public tarnel::Component {
 public:
  // Percentages: 100 or more means always, below 2 never (see the display rules).
  static inline int32_t s_showAdBar = 101;
  static inline int32_t s_showInterstitial = 101;
  static inline int32_t s_showVideo = 10;
  // Banners are shown as medium rectangles.
  static inline bool s_showNativeAd = false;
  // The configuration request is over, in whatever way.
  static inline bool s_bRequireFinsihed = false;
  // The configuration request has been started.
  static inline bool requireConfig = false;

  // Starts the configuration request on this controller, once per process. A later call
  // changes nothing, so the outcome of the first request stays in force.
  void RequireOnlineConfig();
  // The same as RequireOnlineConfig.
  void CustomizeInit();

  // The configuration request: the server base address + "/ad/show.php?game=" + title + "_g"
  // + "&ver=" + version.
  static std::u16string OnlineConfigUrl();

  // Applies the body of a successful configuration answer. A record with "code" 0 and "data"
  // is applied and stored; any other record changes nothing. Returns false, changing nothing,
  // when the text is not a JSON object (logged with the mapping error).
  static bool ApplyOnlineConfig(std::string_view body);
  // The stored percentages, each with the current value as its default.
  static void ApplyStoredConfig();

 private:
  tarnel::Routine GetOnlineConfig();
};

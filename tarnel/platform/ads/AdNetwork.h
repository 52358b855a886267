#pragma once

#include <functional>
#include <memory>

#include <tarnel/platform/ads/AdFormat.h>
#include <tarnel/platform/ads/AdPlacement.h>
#include <tarnel/platform/ads/ConsentStatus.h>

namespace tarnel {

class Engine;

// What a full-screen ad reports while it shows. `opened` when it is on screen; then exactly
// one of `closed` (the player closed it; `rewarded` when a reward video or rewarded
// interstitial was watched to its end) or `failed` (it could not show).
struct FullScreenListeners {
  std::function<void()> opened;
  std::function<void(bool rewarded)> closed;
  std::function<void()> failed;
};

// The ad network the mediation package loads and shows ads through: an engine service
// interface, chosen by the host or a test with `engine.Provide<AdNetwork>(...)` before first
// use; by default the simulated network (SimulatedAdNetwork, settings from the data folder).
//
// Contract for implementations: every callback runs on the main thread inside a frame step
// (never inside the call that passed it), at most once. A format holds at most one loaded ad;
// showing a full-screen ad uses it up, a banner keeps its ad until it is destroyed.
class AdNetwork {
 public:
  virtual ~AdNetwork() = default;

  static std::shared_ptr<AdNetwork> MakeDefault(Engine& engine);

  // Starts the network; `done(ok)` reports whether ads can be loaded.
  virtual void Initialise(std::function<void(bool ok)> done) = 0;
  // Loads one ad of `format`; `done(filled)` reports whether one is ready now.
  virtual void Load(AdFormat format, std::function<void(bool filled)> done) = 0;
  // Shows the loaded ad of a full-screen format.
  virtual void ShowFullScreen(AdFormat format, FullScreenListeners listeners) = 0;
  // Banners and medium rectangles: show the loaded ad at `placement` (one that is not loaded
  // yet appears when its load completes), hide it (the ad stays loaded), destroy it.
  virtual void ShowBanner(AdFormat format, const AdPlacement& placement) = 0;
  virtual void HideBanner(AdFormat format) = 0;
  virtual void DestroyBanner(AdFormat format) = 0;
  // The privacy options form: whether it can be shown now, and showing it.
  virtual bool ConsentFormAvailable() const = 0;
  virtual void ShowConsentForm(std::function<void(ConsentStatus)> done) = 0;
};

}  // namespace tarnel

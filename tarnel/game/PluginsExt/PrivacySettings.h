#pragma once

#include <cstdint>

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/Object.h>
#include <tarnel/platform/ads/ConsentStatus.h>

namespace tarnel {
class Button;
}

namespace tarnel::game {

// The privacy button of the settings screen: it reopens the ads package's privacy options
// form. The button is interactable only while the package offers the form; from a click
// until the frame after the form has answered it is not (and stays so when there is no live
// controller or package, as the form then never answers).
class PrivacySettings : public Component {
 public:
  Ref<Button> _privacyButton;
  // The button's interactable state is read again in the next frame step.
  bool bRefresh = false;

  static bool privacyButton_interactable();
  void OnBtnPrivacy();

 protected:
  void OnStart() override;
  void OnFrame() override;
  void OnRemove() override;

 private:
  void OnConsentResult(ConsentStatus status);

  uint64_t m_clickToken = 0;
  bool m_listening = false;
};

}  // namespace tarnel::game

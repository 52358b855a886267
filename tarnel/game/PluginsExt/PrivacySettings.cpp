/*
 * Keeps one button in step with the ads package's privacy form by means of the flag bRefresh.
 * OnStart subscribes to the button and raises the flag, OnFrame lowers it and reads the button's
 * state from AdsController, and the form's answer to a click raises it again.
 */
#include <tarnel/game/PluginsExt/PrivacySettings.h>

#include <tarnel/base/Log.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/ui/Button.h>
#include <tarnel/game/PluginsExt/AdsController.h>

namespace tarnel::game {

namespace {
constexpr const char* kModule = "PrivacySettings";
}

TARNEL_COMPONENT(PrivacySettings, Component);
TARNEL_DESCRIBE(
    PrivacySettings,
    "The privacy button of the settings screen: reopens the ads package's privacy form.");
TARNEL_FIELDS(PrivacySettings, _privacyButton, bRefresh);
TARNEL_OPERATIONS(PrivacySettings, OnBtnPrivacy);

bool PrivacySettings::privacyButton_interactable() {
  return AdsController::privacyButton_interactable();
}

void PrivacySettings::OnStart() {
  if (Button* button = _privacyButton.get()) {
    m_clickToken = button->onClick.AddListener([this] { OnBtnPrivacy(); });
    m_listening = true;
  }
  bRefresh = true;
}

void PrivacySettings::OnFrame() {
  if (!bRefresh) return;
  bRefresh = false;
  if (Button* button = _privacyButton.get()) button->interactable = privacyButton_interactable();
}

void PrivacySettings::OnBtnPrivacy() {
  if (Button* button = _privacyButton.get()) button->interactable = false;
  // The screen may be gone when the form answers.
  Ref<PrivacySettings> self(this);
  AdsController::ShowPrivacyOptionsForm([self](ConsentStatus status) {
    if (PrivacySettings* screen = self.get()) screen->OnConsentResult(status);
  });
}

void PrivacySettings::OnConsentResult(ConsentStatus status) {
  // Raised for every status: only the next OnFrame can undo the disabling done in OnBtnPrivacy.
  bRefresh = true;
  Log::Info(kModule, "status{}", ConsentStatusName(status));
}

void PrivacySettings::OnRemove() {
  // Without a button at OnStart, m_clickToken was never handed out, so there is nothing to remove.
  if (!m_listening) return;
  if (Button* button = _privacyButton.get()) button->onClick.RemoveListener(m_clickToken);
  m_listening = false;
}

}  // namespace tarnel::game

#include <tarnel/game/PluginsExt/PrivacySettings.h>

#include <tarnel/base/Log.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/ui/Button.h>
#include <tarnel/game/PluginsExt/AdsController.h>

namespace tarnel::game {

namespace {
constexpr const char* kModule = "PrivacySettings";
}

TARNEL_COMPONENT(PrivacySettings, tarnel::Component);
TARNEL_FIELDS(PrivacySettings, _privacyButton, bRefresh);
TARNEL_OPERATIONS(PrivacySettings, OnBtnPrivacy);

bool PrivacySettings::privacyButton_interactable() {
  return AdsController::privacyButton_interactable();
}

void PrivacySettings::OnStart() {
  if (tarnel::Button* button = _privacyButton.get()) {
    m_clickToken = button->onClick.AddListener([this] { OnBtnPrivacy(); });
    m_listening = true;
  }
  bRefresh = true;
}

void PrivacySettings::OnFrame() {
  if (!bRefresh) return;
  bRefresh = false;
  if (tarnel::Button* button = _privacyButton.get())
    button->interactable = privacyButton_interactable();
}

void PrivacySettings::OnBtnPrivacy() {
  if (tarnel::Button* button = _privacyButton.get()) button->interactable = false;
  // The screen may be gone when the form answers.
  tarnel::Ref<PrivacySettings> self(this);
  AdsController::ShowPrivacyOptionsForm([self](tarnel::ConsentStatus status) {
    if (PrivacySettings* screen = self.get()) screen->OnConsentResult(status);
  });
}

void PrivacySettings::OnConsentResult(tarnel::ConsentStatus status) {
  bRefresh = true;
  tarnel::Log::Info(kModule, "status{}", tarnel::ConsentStatusName(status));
}

void PrivacySettings::OnRemove() {
  if (!m_listening) return;
  if (tarnel::Button* button = _privacyButton.get()) button->onClick.RemoveListener(m_clickToken);
  m_listening = false;
}

}  // namespace tarnel::game

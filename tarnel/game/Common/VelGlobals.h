#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/Object.h>

namespace tarnel::game {

class Menu2D;

// The global player record, shared by every menu through class-wide fields. The component sits
// on the menu scene's main object; the first one created in a process loads the record from
// the stored settings (Sys::Load) and keeps the result in `ch`. Later scene loads reuse the
// loaded values.
class VelGlobals : public Component {
 public:
  // Score board addresses: the server base address + a path. Filled by Init().
  static inline std::u16string ShowUserStats;
  static inline std::u16string AddUserStats;
  // The main menu controller on the same object; reads as null once it is destroyed.
  static inline Ref<Menu2D> menu;
  static inline std::u16string playerName = u"Player";
  // 1 when the last load reset a tampered record on a launch that was not the first, else 0.
  static inline int32_t ch = 0;
  static inline int32_t bestScore = 0;
  static inline int32_t lastSendedScore = 0;
  static inline int32_t nameChanged = 0;
  static inline int32_t rateCounter = 0;
  static inline int32_t launchCounter = 0;
  // Launch counting is already done; it starts true and nothing clears it.
  static inline bool bRateChecked = true;
  static inline bool isLoaded = false;

  // Fills the fields that depend on the build settings (the score board addresses) the first
  // time it runs; later calls do nothing. Creation runs it; code that reads those fields
  // before any VelGlobals exists calls it first.
  static void Init();

  // Null for an empty array; else MD5Encode(MD5Sum(bytes)).
  static std::optional<std::u16string> GetMD5Hash(std::span<const uint8_t> bytes);
  static std::u16string Base64ToString(std::u16string_view text);
  static std::u16string StringToBase64(std::u16string_view text);

  // The score board requests, built from their arguments and the build's settings (see
  // ScoreUrls.cpp). The post carries the name URL-escaped and is signed over the name as typed.
  static std::u16string GetPostScoreUrl(std::u16string_view playerName, std::u16string_view title,
                                        int32_t score);
  static std::u16string GetScoreRankUrl(std::u16string_view title, std::u16string_view period);

 protected:
  void OnCreate() override;

 private:
  static inline bool s_initialised = false;
};

}  // namespace tarnel::game

#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <tarnel/engine/core/Math.h>
#include <tarnel/engine/core/Routine.h>

namespace tarnel {
class SettingsStore;
}

namespace tarnel::game {

// Loading and saving of the player record, and small numeric and text helpers of the game.
// The record lives in VelGlobals' class-wide fields and in the stored settings; each value a
// player could raise by editing the settings is stored with a tamper hash (MD5 hex of the value
// and a salt of the build settings). Every save writes its keys at once.
class Sys {
 public:
  // Loads the record into VelGlobals and counts the load in "counter". A record whose hashes do
  // not match is reset to a consistent zero record. Returns 1 when a record that had been
  // stored before failed its check, else 0 (also on the very first launch).
  static int32_t Load();

  // What Load would load from `settings` now, without counting the load or storing anything:
  // the record (the zero record when a hash does not match) and Load's result in `ch`. For
  // the tools that only look.
  struct StoredRecord {
    std::u16string playerName = u"Player";
    int32_t bestScore = 0;
    int32_t lastSendedScore = 0;
    int32_t nameChanged = 0;
    int32_t ch = 0;
  };
  static StoredRecord Peek(const tarnel::SettingsStore& settings);

  // Stores `value` under `name` unless the key exists: as an integer (type 0), a float (1) or a
  // text (2); any other type stores integer 0. A value that does not parse as the type asked
  // for is logged and nothing is stored.
  static void InitLine(std::string_view name, std::u16string_view value, int32_t type);

  // bestScore = value; stores "Gold" and "SystemHash2".
  static void SaveCoin(int32_t value);
  // lastSendedScore = bestScore; stores "PlayerLastSendedScore" and "SystemHash".
  static void SaveSendScore();
  // Stores "PlayerName", "PlayerNameHash" and "NameChanged" = 1; nameChanged = 1.
  static void SaveName();

  // Digits grouped in threes from the right with single blanks: "1234567" -> "1 234 567".
  static std::u16string NormalizeTextScore(std::u16string_view text);
  // (sin r, cos r) for r = degrees in radians: 0 degrees points along +y.
  static Vector2 AngleToVector2(float degrees);
  static int32_t BoolToInt(bool flag) { return flag ? 1 : 0; }
  // Sine-eased interpolation from a to b; t is clamped to [0, 1].
  static float SmoothLerp(float a, float b, float t);
  // |angle| rounded to a multiple of step (ties to even), less whole turns of |angle|, with
  // the sign of angle (positive for 0).
  static float StepAngle(float angle, float step);

  // Share links: the networks' web share dialogs, opened through the engine's URL opener with
  // every value but the Facebook application id escaped by the engine's URL escaping, and a
  // share picture chosen at random. Nothing is learnt of the outcome.
  static std::u16string GetShareImage();
  static void ShareFacebook(std::u16string_view appId, std::u16string_view url,
                            std::u16string_view title, std::u16string_view caption,
                            std::u16string_view description);
  static void ShareVk(std::u16string_view url, std::u16string_view title,
                      std::u16string_view description);
  // Waits one frame and ends; nothing is shared.
  static Routine ShareTwitter();
  // The addresses those two open, for the picture given.
  static std::u16string FacebookShareUrl(std::u16string_view appId, std::u16string_view url,
                                         std::u16string_view title, std::u16string_view caption,
                                         std::u16string_view description,
                                         std::u16string_view picture);
  static std::u16string VkShareUrl(std::u16string_view url, std::u16string_view title,
                                   std::u16string_view description, std::u16string_view picture);
  // The share pictures (JPEG addresses on the score server).
  static const std::vector<std::u16string>& ShareImages();

  // The tamper hashes, as Load checks them and the saves write them.
  static std::u16string NameHash(std::u16string_view name);
  static std::u16string BestScoreHash(int32_t score);
  static std::u16string SendScoreHash(int32_t score);
};

}  // namespace tarnel::game

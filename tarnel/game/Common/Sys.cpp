/*
 * Reads, checks and writes the player record, and holds small text and angle helpers. Load copies
 * the stored settings into the VelGlobals fields, recomputes the three hashes from what it read,
 * and either keeps the values or writes a fresh record. The save methods go the other way, storing
 * a value from their argument or from VelGlobals beside its hash. Peek applies the same check to a
 * given store and leaves VelGlobals alone. Checking and saving use the same hash functions, so a
 * change to one of those affects both sides.
 */
#include <tarnel/game/Common/Sys.h>

#include <charconv>
#include <cmath>
#include <string>

#include <tarnel/base/BuildSettings.h>
#include <tarnel/base/Log.h>
#include <tarnel/base/Utf.h>
#include <tarnel/engine/services/SettingsStore.h>
#include <tarnel/engine/services/StoredSettings.h>
#include <tarnel/game/Common/MD5.h>
#include <tarnel/game/Common/VelGlobals.h>

namespace tarnel::game {

namespace {

std::u16string Decimal(int32_t value) {
  return ToUtf16(std::to_string(value));
}

// The text comes first and the salt after it. Changing this order, or a salt setting, makes hashes
// already stored stop matching, and the next Load then resets the record.
std::u16string SaltedHash(std::u16string_view text, const std::string& salt) {
  std::u16string input(text);
  input += ToUtf16(salt);
  return MD5::MD5Sum(input);
}

std::string_view TrimBlanks(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n";
  size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

// Whole-text number parsing: surrounding blanks and a leading '+' are accepted, anything else
// after the number is not.
template <typename T>
bool ParseNumber(std::string_view text, T& out) {
  text = TrimBlanks(text);
  // std::from_chars takes a minus sign but no plus, so one plus is dropped here and "+5" parses as
  // 5. "+-5" and a lone "+" keep theirs and are rejected below.
  if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
  if (text.empty()) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  // Requiring the end of the text rejects "12abc", and "1.5" for an integer; a number out of range
  // for T fails through the error code.
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

namespace {

bool HashesMatch(std::u16string_view name, int32_t bestScore, int32_t lastSendedScore,
                 std::u16string_view nameHash, std::u16string_view bestHash,
                 std::u16string_view sendHash) {
  return nameHash == Sys::NameHash(name) && bestHash == Sys::BestScoreHash(bestScore) &&
         sendHash == Sys::SendScoreHash(lastSendedScore);
}

}  // namespace

std::u16string Sys::NameHash(std::u16string_view name) {
  return SaltedHash(name, BuildSettings::Current().nameSalt);
}

std::u16string Sys::BestScoreHash(int32_t score) {
  return SaltedHash(Decimal(score), BuildSettings::Current().bestScoreSalt);
}

std::u16string Sys::SendScoreHash(int32_t score) {
  return SaltedHash(Decimal(score), BuildSettings::Current().postedScoreSalt);
}

int32_t Sys::Load() {
  int32_t c = StoredSettings::GetInt("counter", 0);
  StoredSettings::SetInt("counter", c + 1);

  VelGlobals::bestScore = StoredSettings::GetInt("Gold", 0);
  VelGlobals::lastSendedScore = StoredSettings::GetInt("PlayerLastSendedScore", 0);
  VelGlobals::nameChanged = StoredSettings::GetInt("NameChanged", 0);
  VelGlobals::playerName = StoredSettings::GetString("PlayerName", u"Player");

  std::u16string nameHash = StoredSettings::GetString("PlayerNameHash", u"");
  std::u16string bestHash = StoredSettings::GetString("SystemHash2", u"");
  std::u16string sendHash = StoredSettings::GetString("SystemHash", u"");

  if (HashesMatch(VelGlobals::playerName, VelGlobals::bestScore, VelGlobals::lastSendedScore,
                  nameHash, bestHash, sendHash))
    return 0;

  VelGlobals::playerName = u"Player";
  VelGlobals::lastSendedScore = 0;
  VelGlobals::nameChanged = 0;
  VelGlobals::bestScore = 0;
  StoredSettings::SetString("PlayerName", u"Player");
  StoredSettings::SetString("PlayerNameHash", NameHash(u"Player"));
  StoredSettings::SetInt("NameChanged", 1);
  // bestScore must already be 0 here, because SaveSendScore copies it into lastSendedScore and
  // stores that.
  SaveSendScore();
  SaveCoin(0);
  // c is the counter as it was before this load. With 0 no earlier load was counted, so the reset
  // is just the creation of a first record and is not reported.
  return c != 0 ? 1 : 0;
}

Sys::StoredRecord Sys::Peek(const tarnel::SettingsStore& settings) {
  StoredRecord record;
  // The keys and defaults repeat those in Load and must change together with them.
  record.bestScore = settings.GetInt("Gold", 0);
  record.lastSendedScore = settings.GetInt("PlayerLastSendedScore", 0);
  record.nameChanged = settings.GetInt("NameChanged", 0);
  record.playerName = tarnel::ToUtf16(settings.GetString("PlayerName", "Player"));
  if (HashesMatch(record.playerName, record.bestScore, record.lastSendedScore,
                  tarnel::ToUtf16(settings.GetString("PlayerNameHash")),
                  tarnel::ToUtf16(settings.GetString("SystemHash2")),
                  tarnel::ToUtf16(settings.GetString("SystemHash"))))
    return record;
  // Load would reset the record, and report it unless this were the first launch.
  return StoredRecord{.ch = settings.GetInt("counter", 0) != 0 ? 1 : 0};
}

void Sys::InitLine(std::string_view name, std::u16string_view value, int32_t type) {
  if (StoredSettings::HasKey(name)) return;
  std::string text = ToUtf8(value);
  // A break means the text did not parse and leads to the warning at the end; the paths that store
  // something return.
  switch (type) {
    case 0: {
      int32_t number = 0;
      if (!ParseNumber(text, number)) break;
      StoredSettings::SetInt(name, number);
      return;
    }
    case 1: {
      float number = 0;
      if (!ParseNumber(text, number)) break;
      StoredSettings::SetFloat(name, number);
      return;
    }
    case 2:
      StoredSettings::SetString(name, value);
      return;
    default:
      StoredSettings::SetInt(name, 0);
      return;
  }
  Log::Warning("Sys", "InitLine: \"{}\" is not a valid {} for \"{}\"; nothing stored", text,
               type == 0 ? "integer" : "float", name);
}

// A value and its tamper hash go in one transaction: a file holding one without the other
// would reset the whole record at the next load.
void Sys::SaveCoin(int32_t value) {
  VelGlobals::bestScore = value;
  StoredSettings::SetTogether({{"Gold", value}, {"SystemHash2", ToUtf8(BestScoreHash(value))}});
}

void Sys::SaveSendScore() {
  VelGlobals::lastSendedScore = VelGlobals::bestScore;
  StoredSettings::SetTogether({{"PlayerLastSendedScore", VelGlobals::lastSendedScore},
                               {"SystemHash", ToUtf8(SendScoreHash(VelGlobals::lastSendedScore))}});
}

void Sys::SaveName() {
  StoredSettings::SetTogether({{"PlayerName", ToUtf8(VelGlobals::playerName)},
                               {"PlayerNameHash", ToUtf8(NameHash(VelGlobals::playerName))},
                               {"NameChanged", 1}});
  VelGlobals::nameChanged = 1;
}

std::u16string Sys::NormalizeTextScore(std::u16string_view text) {
  std::u16string out(text);
  const size_t length = text.size();
  // Rounded up, so a full leading group gets no blank before it. Seven digits make 3 groups and
  // blanks go in at 4 and then 1; six make 2 groups and one blank at 3. Empty text makes 0 and
  // skips the loop.
  const size_t groups = (length + 2) / 3;
  // Inserting from the right keeps the positions still to come valid.
  size_t position = length;
  for (size_t marked = 1; marked < groups; ++marked) {
    position -= 3;
    out.insert(position, 1, u' ');
  }
  return out;
}

Vector2 Sys::AngleToVector2(float degrees) {
  // Degrees to radians. With sine as x, 90 degrees gives about (1, 0), so angles grow from +y
  // towards +x.
  float r = degrees * 0.01745329f;
  return {std::sin(r), std::cos(r)};
}

float Sys::SmoothLerp(float a, float b, float t) {
  t = Clamp01(t);
  // Maps t onto the rising half of a sine wave, from -90 to +90 degrees, and scales it to 0..1:
  // 0.25 becomes about 0.146 and 0.5 stays 0.5.
  float s = Clamp01((std::sin(t * 3.141592f - 1.570796f) + 1.0f) * 0.5f);
  return a + s * (b - a);
}

float Sys::StepAngle(float angle, float step) {
  float magnitude = std::fabs(angle);
  // nearbyint rounds in the default mode, to nearest with ties to even.
  float stepped = std::nearbyint(magnitude / step) * step;
  // Whole turns are counted on the unrounded magnitude. For -500 and step 45, 495 less one turn is
  // 135, returned as -135; for 359 the rounded 360 stays 360. A step of 0 yields NaN.
  stepped -= std::floor(magnitude / 360.0f) * 360.0f;
  return angle < 0 ? -stepped : stepped;
}

}  // namespace tarnel::game

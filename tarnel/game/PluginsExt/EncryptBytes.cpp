/*
 * Turns scrambled bytes into text on first request and keeps the result, so a key change after
 * that has no effect on it.
 */
#include <tarnel/game/PluginsExt/EncryptBytes.h>

#include <tarnel/base/BuildSettings.h>

namespace tarnel::game {

const std::u16string& EncryptBytes::RawValue() {
  // An empty result counts as not yet decoded and is worked out again on the next call.
  if (!mRawVal || mRawVal->empty()) mRawVal = mEncryptVal ? Decode(*mEncryptVal) : std::u16string();
  return *mRawVal;
}

std::u16string EncryptBytes::Decode(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return {};
  const uint8_t key = BuildSettings::Current().adDecodeKey;
  std::u16string text(bytes.size(), u'\0');
  for (size_t i = 0; i < bytes.size(); ++i) text[i] = static_cast<char16_t>(bytes[i] ^ key);
  return text;
}

}  // namespace tarnel::game

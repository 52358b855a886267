#include "game/Common/MD5.h"

#include <openssl/evp.h>

#include <array>
#include <memory>
#include <stdexcept>

#include "engine/core/Text.h"
#include "game/Common/BuildSettings.h"

namespace {

constexpr char kHex[] = "0123456789abcdef";

struct FreeContext {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
struct FreeMd {
  void operator()(EVP_MD* md) const { EVP_MD_free(md); }
};

// Fetching the algorithm and making a context cost more than digesting a short text, so both
// are made once: the algorithm for the process, a context per thread.
const EVP_MD* Md5() {
  static const std::unique_ptr<EVP_MD, FreeMd> md(EVP_MD_fetch(nullptr, "MD5", nullptr));
  return md.get();
}

std::array<unsigned char, 16> Digest(const void* data, size_t size) {
  thread_local std::unique_ptr<EVP_MD_CTX, FreeContext> context(EVP_MD_CTX_new());
  std::array<unsigned char, 16> digest{};
  unsigned int length = 0;
  const EVP_MD* md = Md5();
  if (!md || !context || !EVP_DigestInit_ex2(context.get(), md, nullptr) ||
      !EVP_DigestUpdate(context.get(), data, size) ||
      !EVP_DigestFinal_ex(context.get(), digest.data(), &length) || length != digest.size())
    throw std::runtime_error("MD5 is not available from libcrypto");
  return digest;
}

template <typename String>
String Hex(const std::array<unsigned char, 16>& digest) {
  String out(32, typename String::value_type('0'));
  for (size_t i = 0; i < digest.size(); ++i) {
    out[2 * i] = static_cast<typename String::value_type>(kHex[digest[i] >> 4]);
    out[2 * i + 1] = static_cast<typename String::value_type>(kHex[digest[i] & 0x0F]);
  }
  return out;
}

}  // namespace

std::u16string MD5::MD5Sum(std::u16string_view text) {
  std::string utf8 = tarnel::ToUtf8(text);
  return Hex<std::u16string>(Digest(utf8.data(), utf8.size()));
}

std::u16string MD5::MD5Sum(std::span<const uint8_t> bytes) {
  return Hex<std::u16string>(Digest(bytes.data(), bytes.size()));
}

std::string MD5::MD5HexUtf8(std::string_view utf8) {
  return Hex<std::string>(Digest(utf8.data(), utf8.size()));
}

std::u16string MD5::Reverse(std::u16string_view text) {
  return std::u16string(text.rbegin(), text.rend());
}

std::optional<std::u16string> MD5::MD5Encode(const std::optional<std::u16string>& text) {
  if (!text) return std::nullopt;
  std::u16string input = *text;
  input += Reverse(*text);
  input += tarnel::ToUtf16(BuildSettings::Current().checksumPhrase);
  return MD5Sum(input);
}

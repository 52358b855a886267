/*
 * Wraps OpenSSL's block coder so that text and bytes pass in and out as strings. Decoding drops
 * blanks, checks length, padding and letters, and only then calls OpenSSL; encoding needs no
 * checks.
 */
#include <tarnel/base/Base64.h>

#include <openssl/evp.h>

namespace tarnel {

namespace {

bool IsBase64Letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}

}  // namespace

// EVP_DecodeBlock alone would accept a missing padding group and count padding as decoded
// zero bytes, hence the checks around it.
std::optional<std::string> DecodeBase64(std::string_view text) {
  std::string letters;
  letters.reserve(text.size());
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    letters += c;
  }
  if (letters.size() % 4 != 0) return std::nullopt;
  size_t padding = 0;
  // At most two "=" count as padding; a third stays among the letters and is refused below.
  while (padding < 2 && padding < letters.size() && letters[letters.size() - 1 - padding] == '=')
    ++padding;
  for (size_t i = 0; i + padding < letters.size(); ++i)
    if (!IsBase64Letter(letters[i])) return std::nullopt;
  if (letters.empty()) return std::string();

  std::string bytes(letters.size() / 4 * 3, '\0');
  int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                               reinterpret_cast<const unsigned char*>(letters.data()),
                               static_cast<int>(letters.size()));
  if (length < 0 || static_cast<size_t>(length) < padding) return std::nullopt;
  // "TQ==" decodes to 3 bytes; taking off its 2 padding letters leaves the single byte "M".
  bytes.resize(static_cast<size_t>(length) - padding);
  return bytes;
}

std::string EncodeBase64(std::string_view bytes) {
  // EVP_EncodeBlock ends its output with a NUL, hence the extra byte: 4 bytes need (4 + 2) / 3 * 4
  // + 1 = 9, and the returned length 8 cuts the NUL off.
  std::string out((bytes.size() + 2) / 3 * 4 + 1, '\0');
  int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                               reinterpret_cast<const unsigned char*>(bytes.data()),
                               static_cast<int>(bytes.size()));
  out.resize(static_cast<size_t>(length));
  return out;
}

}  // namespace tarnel

#include <tarnel/base/Md5.h>

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace tarnel {

namespace {

struct FreeContext {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
struct FreeMd {
  void operator()(EVP_MD* md) const { EVP_MD_free(md); }
};

// Fetching the algorithm and making a context cost more than digesting a short text, so both
// are made once: the algorithm for the process, a context per thread.
const EVP_MD* Algorithm() {
  static const std::unique_ptr<EVP_MD, FreeMd> md(EVP_MD_fetch(nullptr, "MD5", nullptr));
  return md.get();
}

EVP_MD_CTX* Context() {
  thread_local const std::unique_ptr<EVP_MD_CTX, FreeContext> context(EVP_MD_CTX_new());
  return context.get();
}

Md5Digest Digest(const void* data, size_t size) {
  static const EVP_MD* const md = Algorithm();
  EVP_MD_CTX* context = Context();
  Md5Digest digest{};
  unsigned int length = 0;
  if (!md || !context || !EVP_DigestInit_ex2(context, md, nullptr) ||
      !EVP_DigestUpdate(context, data, size) ||
      !EVP_DigestFinal_ex(context, digest.data(), &length) || length != digest.size())
    throw std::runtime_error("MD5 is not available from libcrypto");
  return digest;
}

}  // namespace

Md5Digest Md5(std::span<const uint8_t> bytes) {
  return Digest(bytes.data(), bytes.size());
}

Md5Digest Md5(std::string_view bytes) {
  return Digest(bytes.data(), bytes.size());
}

std::string Md5Hex(std::string_view bytes) {
  std::string out(32, '0');
  Md5HexDigits(Md5(bytes), out.data());
  return out;
}

}  // namespace tarnel

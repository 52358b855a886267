/*
 * Blocking HTTP calls over libcurl, and the URLs and files that the server tests feed them.
 * HttpGet and HttpPost both run through Transfer, which opens a fresh handle for each call, so no
 * connection carries over from one request to the next. A failed transfer is reported in the
 * reply, not thrown. The URL builders only make strings, so their result can go to HttpGet or,
 * with an empty base, into a hand-written request line.
 */
#include "tests/server/HttpTestClient.h"

#include <curl/curl.h>
#include <stdlib.h>

#include <fstream>
#include <memory>
#include <stdexcept>

#include <tarnel/base/Md5.h>

namespace tarnel::server::test {

namespace {

struct CurlDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

// libcurl may call this many times for one answer, so each piece is appended. Returning any count
// but the one offered would abort the transfer.
size_t Collect(char* data, size_t size, size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

// A null `postBody` makes a GET; an empty but non-null one is still a POST, of zero bytes.
HttpReply Transfer(const std::string& url, const std::string* postBody) {
  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  HttpReply reply;
  if (!curl) {
    reply.error = "curl_easy_init failed";
    return reply;
  }
  char error[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_PATH_AS_IS, 1L);
  // Tests call this from several threads at once, so libcurl must not use signals for its
  // timeouts.
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, 5L);
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, 10L);
  curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &reply.body);
  if (postBody != nullptr) {
    // libcurl keeps this pointer without copying, so the body must live until the transfer ends.
    // The explicit size lets it hold zero bytes.
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, postBody->data());
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(postBody->size()));
  }
  CURLcode code = curl_easy_perform(curl.get());
  if (code != CURLE_OK) {
    // libcurl may leave the buffer empty, and then the general text for the code stands in. The
    // status stays 0 even if part of a body came.
    reply.error = error[0] != '\0' ? error : curl_easy_strerror(code);
    return reply;
  }
  curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &reply.status);
  char* type = nullptr;
  // The string belongs to the handle, so it is copied before the handle goes; it is null when the
  // answer had no Content-Type.
  curl_easy_getinfo(curl.get(), CURLINFO_CONTENT_TYPE, &type);
  if (type != nullptr) reply.contentType = type;
  return reply;
}

}  // namespace

std::string GameEscape(std::string_view text) {
  static constexpr std::string_view kPunctuation = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (char c : text) {
    // Unsigned, so that bytes from 128 up count as above 126 and the shift gives an index from 0
    // to 15: 0xC3 becomes %c3.
    const auto byte = static_cast<unsigned char>(c);
    if (byte == ' ') {
      out += '+';
    } else if (byte < 32 || byte > 126 || kPunctuation.find(c) != std::string_view::npos) {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

HttpReply HttpGet(const std::string& url) {
  return Transfer(url, nullptr);
}

HttpReply HttpPost(const std::string& url, const std::string& body) {
  return Transfer(url, &body);
}

std::string SignedPostUrl(const std::string& base, std::string_view game, std::string_view name,
                          int64_t score, std::string_view ver, std::string_view device,
                          std::string_view salt) {
  std::string scoreText = std::to_string(score);
  // Name, score, salt, version and device are joined without separators, in this order. In the URL
  // only the name is escaped, so game, version and device must be URL-safe as passed.
  std::string signedText =
      std::string(name) + scoreText + std::string(salt) + std::string(ver) + std::string(device);
  return base + "/score/adduserstats.php?game=" + std::string(game) + "&name=" + GameEscape(name) +
         "&score=" + scoreText + "&ver=" + std::string(ver) + "&device=" + std::string(device) +
         "&hash=" + tarnel::Md5Hex(signedText);
}

std::string RankingUrl(const std::string& base, std::string_view game, std::string_view period) {
  return base + "/score/showuserstats.php?game=" + std::string(game) +
         "&period=" + std::string(period);
}

void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace tarnel::server::test

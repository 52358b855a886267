/*
 * Builds the three kinds of answer: text, a span of an open file, and a span of shared bytes. Each
 * builder fills the head through Head, then the body, and calls prepare_payload last, because that
 * derives Content-Length from the body as it stands.
 */
#include <tarnel/server/http/HttpResponse.h>

namespace tarnel::server::http {

namespace {

template <typename Message>
void Head(Message& message, int status, std::string_view contentType) {
  // Beast throws for a number above 999.
  message.result(static_cast<unsigned>(status));
  message.version(11);
  if (!contentType.empty())
    message.set(beast::http::field::content_type,
                beast::string_view(contentType.data(), contentType.size()));
}

}  // namespace

TextResponse Text(int status, std::string_view contentType, std::string body) {
  TextResponse response;
  Head(response, status, contentType);
  response.body() = std::move(body);
  response.prepare_payload();
  return response;
}

TextResponse Status(int status) {
  return Text(status, {}, {});
}

FileResponse FileSpan(int status, std::string_view contentType, FileDescriptor file, uint64_t first,
                      uint64_t length) {
  FileResponse response;
  Head(response, status, contentType);
  response.body().file = std::move(file);
  response.body().first = first;
  response.body().length = length;
  // The size comes from body().length, not from the file, so a 100-byte part of a large file
  // announces 100.
  response.prepare_payload();
  return response;
}

SharedResponse SharedSpan(int status, std::string_view contentType,
                          std::shared_ptr<const std::string> bytes, size_t first, size_t length) {
  SharedResponse response;
  Head(response, status, contentType);
  response.body().bytes = std::move(bytes);
  response.body().first = first;
  response.body().length = length;
  response.prepare_payload();
  return response;
}

}  // namespace tarnel::server::http

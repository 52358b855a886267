/*
 * Builds an answer from a bare status code and, separately, gives the reason phrase for a code.
 * Status stores the number unchecked, so it may be one that ReasonPhrase does not know.
 */
#include <tarnel/server/http/HttpMessage.h>

namespace tarnel::server::http {

HttpResponse HttpResponse::Status(int status) {
  HttpResponse response;
  response.status = status;
  return response;
}

const char* ReasonPhrase(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 206:
      return "Partial Content";
    case 400:
      return "Bad Request";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 408:
      return "Request Timeout";
    case 413:
      return "Payload Too Large";
    case 414:
      return "URI Too Long";
    case 416:
      return "Range Not Satisfiable";
    case 431:
      return "Request Header Fields Too Large";
    case 500:
      return "Internal Server Error";
    case 503:
      return "Service Unavailable";
    case 505:
      return "HTTP Version Not Supported";
    // A code without a case, such as 204, still yields a string literal, so the result is never
    // null.
    default:
      return "Unknown";
  }
}

}  // namespace tarnel::server::http

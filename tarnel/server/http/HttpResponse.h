#pragma once

#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include <tarnel/base/FileDescriptor.h>
#include <tarnel/server/http/FileSpanBody.h>
#include <tarnel/server/http/SharedBytesBody.h>

namespace tarnel::server::http {

namespace beast = boost::beast;

using TextResponse = beast::http::response<beast::http::string_body>;
using FileResponse = beast::http::response<FileSpanBody>;
using SharedResponse = beast::http::response<SharedBytesBody>;

// One answer, as the Beast message its serializer writes. Built with Content-Length already
// set; a HEAD request gets the same head lines and no body. An answer with keep_alive(false)
// closes its connection once written.
using HttpResponse = std::variant<TextResponse, FileResponse, SharedResponse>;

// An answer of `status` with `body` (no Content-Type line when `contentType` is empty).
TextResponse Text(int status, std::string_view contentType, std::string body);
// An answer of `status` with no body and no Content-Type: 404, 405, ...
TextResponse Status(int status);
// `length` bytes of `file` from `first`, read as they are written.
FileResponse FileSpan(int status, std::string_view contentType, FileDescriptor file, uint64_t first,
                      uint64_t length);
// `length` bytes of `bytes` from `first`, shared with other answers.
SharedResponse SharedSpan(int status, std::string_view contentType,
                          std::shared_ptr<const std::string> bytes, size_t first, size_t length);

}  // namespace tarnel::server::http

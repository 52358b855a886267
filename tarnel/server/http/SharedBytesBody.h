#pragma once

#include <boost/asio/buffer.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/optional.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace tarnel::server::http {

// A Beast body that is a span of bytes shared with other answers (a small static file kept in
// memory once for every connection): the answer holds a reference, never a copy, and the bytes
// leave in the same gathered write as the head.
struct SharedBytesBody {
  struct value_type {
    std::shared_ptr<const std::string> bytes;
    size_t first = 0;
    size_t length = 0;
  };

  static uint64_t size(const value_type& body) { return body.length; }

  class writer {
   public:
    using const_buffers_type = boost::asio::const_buffer;

    template <bool isRequest, class Fields>
    writer(const boost::beast::http::header<isRequest, Fields>&, const value_type& body)
        : m_body(body) {}

    void init(boost::beast::error_code& ec) { ec = {}; }

    boost::optional<std::pair<const_buffers_type, bool>> get(boost::beast::error_code& ec) {
      ec = {};
      if (m_sent || m_body.length == 0) return boost::none;
      m_sent = true;
      return std::make_pair(const_buffers_type(m_body.bytes->data() + m_body.first, m_body.length),
                            false);
    }

   private:
    const value_type& m_body;
    bool m_sent = false;
  };
};

}  // namespace tarnel::server::http

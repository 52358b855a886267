#pragma once

#include <unistd.h>

#include <boost/asio/buffer.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/optional.hpp>

#include <cerrno>
#include <cstdint>
#include <system_error>
#include <utility>

#include <tarnel/base/FileDescriptor.h>

namespace tarnel::server::http {

// A Beast body that is a span of an open file, read in bounded chunks as the serializer wants
// them: a connection holds one chunk, never the whole file. Beast's file_body always sends the
// whole file; this one also serves a byte range (206) without copying it first.
struct FileSpanBody {
  struct value_type {
    FileDescriptor file;
    uint64_t first = 0;  // the first byte sent
    uint64_t length = 0;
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
      const uint64_t left = m_body.length - m_sent;
      if (left == 0) return boost::none;
      const size_t want = left < sizeof m_chunk ? static_cast<size_t>(left) : sizeof m_chunk;
      ssize_t n;
      do {
        n = ::pread(m_body.file.get(), m_chunk, want, static_cast<off_t>(m_body.first + m_sent));
      } while (n < 0 && errno == EINTR);
      if (n < 0) {
        ec.assign(errno, boost::system::system_category());
        return boost::none;
      }
      // The file shrank under us: the length promised in the head can no longer be kept, so
      // the connection has to end rather than send a short answer as a whole one.
      if (n == 0) {
        ec = boost::beast::http::error::partial_message;
        return boost::none;
      }
      m_sent += static_cast<uint64_t>(n);
      return std::make_pair(const_buffers_type(m_chunk, static_cast<size_t>(n)),
                            m_sent < m_body.length);
    }

   private:
    const value_type& m_body;
    uint64_t m_sent = 0;
    char m_chunk[64 * 1024];
  };
};

}  // namespace tarnel::server::http

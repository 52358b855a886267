#include <tarnel/server/http/RequestParser.h>

#include <boost/beast/http/basic_parser.hpp>
#include <boost/beast/http/error.hpp>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include <tarnel/server/http/Target.h>

namespace tarnel::server::http {

namespace beast = boost::beast;
using beast::http::field;
using beast::http::verb;

namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
  });
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// Whether the header in `bytes` (request line to the blank line) continues a field line on the
// next one, a line starting with a blank or a tab. Folding is obsolete and read differently by
// different servers, so it is refused rather than unfolded.
bool HasFoldedLine(std::string_view header) {
  for (size_t at = header.find('\n'); at != std::string_view::npos && at + 1 < header.size();
       at = header.find('\n', at + 1)) {
    if (header[at + 1] == ' ' || header[at + 1] == '\t') return true;
  }
  return false;
}

// "gzip" among the codings of an Accept-Encoding value, unless its weight is 0.
bool AcceptsGzip(beast::string_view value) {
  std::string text(value.data(), value.size());
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find(',', start), text.size());
    std::string coding = text.substr(start, end - start);
    coding.erase(std::remove(coding.begin(), coding.end(), ' '), coding.end());
    const size_t semicolon = coding.find(';');
    const std::string name = coding.substr(0, semicolon);
    const bool refused =
        semicolon != std::string::npos && coding.compare(semicolon, std::string::npos, ";q=0") == 0;
    if ((name == "gzip" || name == "*") && !refused) return true;
    start = end + 1;
  }
  return false;
}

// Beast reads the framing; this class keeps only what the routes need and applies the limits
// and rules Beast leaves to the application. A refusal sets an error in Beast's callback (so it
// stops at once) and keeps the status to answer with.
class Reader final : public beast::http::basic_parser<true> {
 public:
  explicit Reader(const RequestLimits& limits) : m_limits(limits) {
    header_limit(static_cast<std::uint32_t>(limits.maxHeaderBytes));
    body_limit(limits.maxBodyBytes);
    // The header alone first: Beast's own limit leaves out the request line when the whole
    // header arrives at once, so its size is checked here before the body is read.
    eager(false);
  }

  HttpRequest request;
  int refusal = 0;
  size_t rangeCount = 0;

 private:
  void Refuse(int status, beast::error_code& ec) {
    refusal = status;
    ec = beast::http::error::bad_value;
  }

  void on_request_impl(verb, beast::string_view method, beast::string_view target, int version,
                       beast::error_code& ec) override {
    if (version != 10 && version != 11) return Refuse(505, ec);
    if (target.size() > m_limits.maxTargetBytes) return Refuse(414, ec);
    // Only the origin form: an absolute URL or "*" names no file of ours.
    if (target.empty() || target.front() != '/') return Refuse(400, ec);
    request.method.assign(method.data(), method.size());
    request.target.assign(target.data(), target.size());
    request.version = version;
  }

  void on_response_impl(int, beast::string_view, int, beast::error_code& ec) override {
    ec = beast::http::error::bad_method;
  }

  void on_field_impl(field name, beast::string_view, beast::string_view value,
                     beast::error_code& ec) override {
    if (++m_fields > m_limits.maxHeaderCount) return Refuse(431, ec);
    switch (name) {
      case field::host:
        ++m_hosts;
        break;
      case field::content_length:
        // One plain decimal, once: a list ("3, 3"), a sign or a second line is refused even
        // where the values agree, as a proxy may have read another one.
        if (++m_contentLengths > 1 || !AllDigits(Trim({value.data(), value.size()})))
          return Refuse(400, ec);
        if (Trim({value.data(), value.size()}).find_first_not_of('0') != std::string_view::npos)
          m_nonEmptyBody = true;
        break;
      case field::transfer_encoding: {
        m_transferEncoding = true;
        std::string_view list(value.data(), value.size());
        size_t start = 0;
        while (start <= list.size()) {
          size_t end = std::min(list.find(',', start), list.size());
          m_codings.push_back(Lower(Trim(list.substr(start, end - start))));
          start = end + 1;
        }
        break;
      }
      case field::range:
        if (++rangeCount == 1) request.range = std::string(value.data(), value.size());
        break;
      case field::accept_encoding:
        if (AcceptsGzip(value)) request.acceptsGzip = true;
        break;
      default:
        break;
    }
  }

  void on_header_impl(beast::error_code& ec) override {
    if (request.version == 11 && m_hosts != 1) return Refuse(400, ec);
    if (m_hosts > 1) return Refuse(400, ec);
    // Two framings would let a proxy and this server disagree on where the request ends.
    if (m_contentLengths > 0 && m_transferEncoding) return Refuse(400, ec);
    if (m_transferEncoding && !ChunkedLast()) return Refuse(400, ec);
    // A body on GET or HEAD has no meaning here; reading past it as a request of its own is
    // how a second request would be smuggled in, so the connection ends instead.
    if ((request.method == "GET" || request.method == "HEAD") &&
        (m_nonEmptyBody || m_transferEncoding))
      return Refuse(400, ec);
    if (rangeCount > 1) request.range.reset();
    request.keepAlive = keep_alive();
    SplitTarget(request.target, request.path, request.query);
  }

  void on_body_init_impl(const boost::optional<std::uint64_t>& length,
                         beast::error_code& ec) override {
    if (length && *length > m_limits.maxBodyBytes) Refuse(413, ec);
  }

  std::size_t on_body_impl(beast::string_view body, beast::error_code&) override {
    return body.size();
  }

  void on_chunk_header_impl(std::uint64_t, beast::string_view, beast::error_code&) override {}

  std::size_t on_chunk_body_impl(std::uint64_t, beast::string_view body,
                                 beast::error_code&) override {
    return body.size();
  }

  void on_finish_impl(beast::error_code&) override {}

  // A body with transfer codings ends where its chunked coding says, so that coding must come
  // last and once; an HTTP/1.0 client cannot send codings at all. Anything else leaves the end
  // of the body unknown (and the rest would be read as a request), so the connection ends.
  bool ChunkedLast() const {
    if (request.version == 10 || m_codings.empty() || m_codings.back() != "chunked") return false;
    return std::count(m_codings.begin(), m_codings.end(), "chunked") == 1 &&
           std::none_of(m_codings.begin(), m_codings.end(),
                        [](const std::string& coding) { return coding.empty(); });
  }

  const RequestLimits& m_limits;
  size_t m_fields = 0;
  size_t m_hosts = 0;
  size_t m_contentLengths = 0;
  std::vector<std::string> m_codings;
  bool m_nonEmptyBody = false;
  bool m_transferEncoding = false;
};

}  // namespace

struct RequestParser::Impl {
  std::optional<Reader> reader;
  State state = State::NeedMore;
  int refusal = 0;
  bool started = false;
  bool headerChecked = false;
};

RequestParser::RequestParser(const RequestLimits& limits)
    : m_limits(limits), m_impl(std::make_unique<Impl>()) {
  Reset();
}

RequestParser::~RequestParser() = default;

size_t RequestParser::Feed(std::string_view bytes) {
  Impl& impl = *m_impl;
  if (impl.state != State::NeedMore || bytes.empty()) return 0;
  impl.started = true;
  Reader& reader = *impl.reader;
  size_t used = 0;
  // Beast reads the whole header in one call and then the body as far as it has arrived, so
  // it is called until it either wants more bytes or is done.
  while (used < bytes.size() && !reader.is_done()) {
    if (!impl.headerChecked) {
      // Beast reads the header only once all of it is here; so it is looked at first.
      std::string_view rest = bytes.substr(used);
      size_t end = rest.find("\r\n\r\n");
      if (end != std::string_view::npos && HasFoldedLine(rest.substr(0, end + 2))) {
        impl.state = State::Refused;
        impl.refusal = 400;
        return used;
      }
    }
    beast::error_code ec;
    size_t n = reader.put(boost::asio::buffer(bytes.data() + used, bytes.size() - used), ec);
    used += n;
    if (ec == beast::http::error::need_more) break;
    if (ec) {
      impl.state = State::Refused;
      if (reader.refusal != 0)
        impl.refusal = reader.refusal;
      else if (ec == beast::http::error::header_limit)
        impl.refusal = 431;
      else if (ec == beast::http::error::body_limit)
        impl.refusal = 413;
      else
        impl.refusal = 400;
      return used;
    }
    if (!impl.headerChecked && reader.is_header_done()) {
      // Beast takes the whole header in one call, so `n` is its size.
      impl.headerChecked = true;
      if (n > m_limits.maxHeaderBytes) {
        impl.state = State::Refused;
        impl.refusal = 431;
        return used;
      }
      reader.eager(true);
      continue;
    }
    if (n == 0) break;
  }
  if (reader.is_done()) impl.state = State::Complete;
  return used;
}

RequestParser::State RequestParser::GetState() const {
  return m_impl->state;
}

int RequestParser::RefusalStatus() const {
  return m_impl->refusal;
}

bool RequestParser::Started() const {
  return m_impl->started;
}

bool RequestParser::HeaderComplete() const {
  return m_impl->reader->is_header_done();
}

HttpRequest RequestParser::Take() {
  return std::move(m_impl->reader->request);
}

void RequestParser::Reset() {
  m_impl->reader.emplace(m_limits);
  m_impl->state = State::NeedMore;
  m_impl->refusal = 0;
  m_impl->started = false;
  m_impl->headerChecked = false;
}

}  // namespace tarnel::server::http

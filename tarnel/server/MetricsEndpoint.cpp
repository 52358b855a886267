/*
 * Serves the metrics text over HTTP on an address of its own. Create splits the address, wraps the
 * render function in a request handler and builds the server around it; Start, Stop and Port then
 * pass straight through to that server.
 */
#include <tarnel/server/MetricsEndpoint.h>

#include <charconv>

#include <tarnel/server/http/HttpResponse.h>
#include <tarnel/server/http/HttpServer.h>

namespace tarnel::server {

Result<std::pair<std::string, int>> SplitHostPort(const std::string& address) {
  // The last colon separates the port, as an IPv6 host has colons itself: "[::1]:9100" splits into
  // "[::1]" and "9100", and the brackets are dropped below.
  size_t colon = address.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == address.size())
    return Fail("the metrics address \"" + address + "\" is not HOST:PORT");
  std::string host = address.substr(0, colon);
  if (host.size() > 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  int port = -1;
  const char* first = address.data() + colon + 1;
  const char* last = address.data() + address.size();
  auto [end, error] = std::from_chars(first, last, port);
  // from_chars stops at the first character that is no digit, so "90x" is caught by `end != last`.
  // It does accept a minus sign, which the range check refuses.
  if (error != std::errc() || end != last || port < 0 || port > 65535)
    return Fail("the metrics address \"" + address + "\" has no port 0..65535");
  return std::make_pair(std::move(host), port);
}

Result<std::unique_ptr<MetricsEndpoint>> MetricsEndpoint::Create(
    const std::string& address, std::function<std::string()> render) {
  TARNEL_TRY(auto hostPort, SplitHostPort(address));
  http::HttpServerOptions options;
  // Copied, not moved, because the endpoint's constructor takes the host again below.
  options.host = hostPort.first;
  options.port = hostPort.second;
  options.threads = 1;
  options.maxConnections = 64;
  auto handler = [render = std::move(render)](http::HttpRequest& request,
                                              http::HttpResponder respond) {
    // The path is checked before the method: a POST to another path gets 404, a POST to /metrics
    // gets 405 with the allowed methods.
    if (request.path != "/metrics") return respond(http::Status(404));
    if (request.method != "GET" && request.method != "HEAD") {
      http::TextResponse refused = http::Status(405);
      refused.set(boost::beast::http::field::allow, "GET, HEAD");
      return respond(std::move(refused));
    }
    // Rendered anew for each request, HEAD included, so the numbers are current.
    respond(http::Text(200, "text/plain; version=0.0.4; charset=utf-8", render()));
  };
  TARNEL_TRY(std::unique_ptr<http::HttpServer> server,
             http::HttpServer::Create(std::move(options), std::move(handler), nullptr));
  return std::unique_ptr<MetricsEndpoint>(
      new MetricsEndpoint(std::move(hostPort.first), std::move(server)));
}

MetricsEndpoint::MetricsEndpoint(std::string host, std::unique_ptr<http::HttpServer> server)
    : m_host(std::move(host)), m_server(std::move(server)) {}

MetricsEndpoint::~MetricsEndpoint() = default;

void MetricsEndpoint::Start() {
  m_server->Start();
}

void MetricsEndpoint::Stop() {
  m_server->Stop();
}

int MetricsEndpoint::Port() const {
  return m_server->Port();
}

}  // namespace tarnel::server

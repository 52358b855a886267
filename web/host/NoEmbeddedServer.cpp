// The page talks to the server that served it: there is no server inside the browser.
#include "app/play/EmbeddedServer.h"

namespace tarnel::server {
class ReferenceServer {};
}  // namespace tarnel::server

namespace tarnel::app {

std::unique_ptr<EmbeddedServer> EmbeddedServer::Start(const Options&) {
  return nullptr;
}

EmbeddedServer::~EmbeddedServer() = default;

}  // namespace tarnel::app

#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace tarnel {

// A multicast event: handlers are called in the order they were added. Handlers added or
// removed while the event is being raised take effect from the next Invoke.
template <typename... Args>
class Event {
 public:
  using Token = uint64_t;

  Token Add(std::function<void(Args...)> handler) {
    m_handlers.emplace_back(++m_next, std::move(handler));
    return m_next;
  }
  void Remove(Token token) {
    std::erase_if(m_handlers, [&](const auto& h) { return h.first == token; });
  }
  void Clear() { m_handlers.clear(); }
  bool empty() const { return m_handlers.empty(); }

  void Invoke(Args... args) const {
    auto snapshot = m_handlers;
    for (auto& [token, handler] : snapshot) handler(args...);
  }

 private:
  std::vector<std::pair<Token, std::function<void(Args...)>>> m_handlers;
  Token m_next = 0;
};

}  // namespace tarnel

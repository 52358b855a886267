#pragma once

#include <fmt/format.h>

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace tarnel {

class Engine;

// The ad log: one line per ad event (request, gate result, queue, show, skip, close, load
// start and end), each beginning with the real time since start-up, so the pacing of the ads
// can be read off. An engine service (`engine.Service<AdLog>()`).
//
// The last kKeptLines lines are kept for tests and tools. When live printing is on, each line
// also goes to the engine's log under the module "Ads" as it is written. Live printing starts
// on when the stored setting "ads.log" is 1; SetLive (the command line's switch, the simulated
// network's "log" setting) changes it for this run.
class AdLog {
 public:
  static constexpr size_t kKeptLines = 2000;

  explicit AdLog(Engine& engine);

  template <typename... Args>
  void Write(fmt::format_string<Args...> format, Args&&... args) {
    Add(fmt::format(format, std::forward<Args>(args)...));
  }

  // The kept lines, oldest first: "  12.345 interstitial shown".
  const std::deque<std::string>& lines() const { return m_lines; }
  // How many kept lines contain `fragment`.
  size_t Count(std::string_view fragment) const;

  bool live() const { return m_live; }
  void SetLive(bool live) { m_live = live; }

 private:
  void Add(std::string message);

  Engine& m_engine;
  std::deque<std::string> m_lines;
  bool m_live = false;
};

}  // namespace tarnel

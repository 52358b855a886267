#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarnel::testing {

// Sets the locale variables for one test and puts the old values back afterwards. Variables
// not named are unset, so a developer's own LANGUAGE or LC_ALL cannot decide a test.
class ScopedLocale {
 public:
  explicit ScopedLocale(std::vector<std::pair<const char*, const char*>> values) {
    for (const char* name : kNames) {
      const char* old = std::getenv(name);
      m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
      unsetenv(name);
    }
    for (const auto& [name, value] : values) setenv(name, value, 1);
  }
  // LANG alone.
  explicit ScopedLocale(const char* lang)
      : ScopedLocale(std::vector<std::pair<const char*, const char*>>{{"LANG", lang}}) {}
  ~ScopedLocale() {
    for (const auto& [name, value] : m_saved) {
      if (value)
        setenv(name, value->c_str(), 1);
      else
        unsetenv(name);
    }
  }
  ScopedLocale(const ScopedLocale&) = delete;
  ScopedLocale& operator=(const ScopedLocale&) = delete;

 private:
  static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<std::pair<const char*, std::optional<std::string>>> m_saved;
};

}  // namespace tarnel::testing

#pragma once

#include <string>

#include <tarnel/platform/fsm/Action.h>

namespace tarnel::fsm {

struct Variable;

// Reads the stored setting `key` into `variable` (an int, float, text or bool variable; a bool
// is stored as the integer 0 or 1). A key that is not stored leaves the variable as it is, so
// the variable's value is the default. Finishes on entry.
class ReadStoredSetting : public Action {
 public:
  ReadStoredSetting() { Reset(); }
  ReadStoredSetting(std::string k, std::string v) : ReadStoredSetting() {
    key = std::move(k);
    variable = std::move(v);
  }

  std::string key;
  std::string variable;

  void Reset() override;
  void Bind(Binder& b) override;
  void OnEnter() override;

 private:
  Variable* m_variable = nullptr;
};

// Writes `variable` to the stored setting `key` (committed at once). Finishes on entry.
class WriteStoredSetting : public Action {
 public:
  WriteStoredSetting() { Reset(); }
  WriteStoredSetting(std::string k, std::string v) : WriteStoredSetting() {
    key = std::move(k);
    variable = std::move(v);
  }

  std::string key;
  std::string variable;

  void Reset() override;
  void Bind(Binder& b) override;
  void OnEnter() override;

 private:
  Variable* m_variable = nullptr;
};

}  // namespace tarnel::fsm

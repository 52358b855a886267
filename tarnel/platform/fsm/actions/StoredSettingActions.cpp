/*
 * Copies values between a machine's variables and StoredSettings under a text key. Bind turns the
 * variable's name into a pointer through SettingVariable, and OnEnter chooses the typed
 * StoredSettings call by the variable's type. OnEnter does not test the pointer, so a successful
 * Bind has to come before it.
 */
#include <tarnel/platform/fsm/actions/StoredSettingActions.h>

#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/services/StoredSettings.h>
#include <tarnel/platform/fsm/Binder.h>

namespace tarnel::fsm {

TARNEL_CLASS(ReadStoredSetting, Action);
TARNEL_DESCRIBE(
    ReadStoredSetting,
    "Reads a stored setting into a variable; a key not stored leaves the variable as is.");
TARNEL_FIELDS(ReadStoredSetting, key, variable);
TARNEL_CLASS(WriteStoredSetting, Action);
TARNEL_DESCRIBE(WriteStoredSetting, "Writes a variable to a stored setting, committed at once.");
TARNEL_FIELDS(WriteStoredSetting, key, variable);
namespace {

// A variable that a stored setting can hold, or an error for the binder.
Variable* SettingVariable(Binder& b, const std::string& key, const std::string& name) {
  // Does not return here, so that a missing key and a missing variable are both reported in one
  // pass.
  if (key.empty()) b.Error("key", "no key is named");
  if (name.empty()) {
    b.Error("variable", "no variable is named");
    return nullptr;
  }
  // Null when the lookup gives nothing, hence the test before the type is read.
  Variable* v = b.Any(name, "variable");
  if (v && (v->type == VariableType::Vector || v->type == VariableType::Object)) {
    b.Error("variable", "a stored setting holds an int, float, text or bool, not a " +
                            std::string(VariableTypeName(v->type)));
    return nullptr;
  }
  return v;
}

}  // namespace

void ReadStoredSetting::Reset() {
  key.clear();
  variable.clear();
}

void ReadStoredSetting::Bind(Binder& b) {
  m_variable = SettingVariable(b, key, variable);
}

void ReadStoredSetting::OnEnter() {
  Finish();
  Variable& v = *m_variable;
  // Finish has already been called, so a missing key still lets the action complete.
  if (!StoredSettings::HasKey(key)) return;
  switch (v.type) {
    case VariableType::Bool:
      // Any integer but 0 reads as true, not just the 1 that WriteStoredSetting stores.
      v.boolValue = StoredSettings::GetInt(key, v.boolValue) != 0;
      break;
    case VariableType::Int:
      v.intValue = StoredSettings::GetInt(key, v.intValue);
      break;
    case VariableType::Float:
      v.floatValue = StoredSettings::GetFloat(key, v.floatValue);
      break;
    case VariableType::Text:
      v.textValue = StoredSettings::GetString(key, v.textValue);
      break;
    // SettingVariable refuses these two types; the cases are listed to keep the switch complete.
    case VariableType::Vector:
    case VariableType::Object:
      break;
  }
}

void WriteStoredSetting::Reset() {
  key.clear();
  variable.clear();
}

void WriteStoredSetting::Bind(Binder& b) {
  m_variable = SettingVariable(b, key, variable);
}

void WriteStoredSetting::OnEnter() {
  Finish();
  const Variable& v = *m_variable;
  switch (v.type) {
    case VariableType::Bool:
      StoredSettings::SetInt(key, v.boolValue ? 1 : 0);
      break;
    case VariableType::Int:
      StoredSettings::SetInt(key, v.intValue);
      break;
    case VariableType::Float:
      StoredSettings::SetFloat(key, v.floatValue);
      break;
    case VariableType::Text:
      StoredSettings::SetString(key, v.textValue);
      break;
    case VariableType::Vector:
    case VariableType::Object:
      break;
  }
}

}  // namespace tarnel::fsm

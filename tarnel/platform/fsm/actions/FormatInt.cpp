/*
 * Joins a prefix, the digits of an int and a suffix into one text variable, on entry and, if
 * asked, on each update.
 */
#include <tarnel/platform/fsm/actions/FormatInt.h>

#include <string>

#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/platform/fsm/Binder.h>

namespace tarnel::fsm {

TARNEL_CLASS(FormatInt, Action);
TARNEL_DESCRIBE(FormatInt,
                "Writes an int as digits between a prefix and a suffix into a text variable.");
TARNEL_FIELDS(FormatInt, value, prefix, suffix, text, everyFrame);

void FormatInt::Reset() {
  value = {};
  prefix = {};
  suffix = {};
  text = {};
  everyFrame = false;
}

void FormatInt::Bind(Binder& b) {
  b.Bind(value, "value");
  b.Bind(prefix, "prefix");
  b.Bind(suffix, "suffix");
  b.Require(text, "text");
}

void FormatInt::OnEnter() {
  Apply();
  if (!everyFrame) Finish();
}

void FormatInt::Apply() {
  const std::string digits = std::to_string(value.Get());
  std::u16string out = prefix.Get();
  // The digits and a minus sign are ASCII, so each char widens to one UTF-16 unit.
  out.append(digits.begin(), digits.end());
  out += suffix.Get();
  // Written only on a change, so an unchanged number costs no Set.
  if (text.Get() != out) text.Set(std::move(out));
}

}  // namespace tarnel::fsm

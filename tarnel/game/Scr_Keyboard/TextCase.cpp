#include <tarnel/game/Scr_Keyboard/TextCase.h>

#include <locale.h>
#include <wctype.h>

namespace tarnel::game {

namespace {

// The C.UTF-8 locale of the C library carries the Unicode case tables; it is asked for by
// handle, so the process's own locale is never touched. Without it only ASCII letters change.
class CaseLocale {
 public:
  CaseLocale() : m_locale(newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr))) {}
  ~CaseLocale() {
    if (m_locale) freelocale(m_locale);
  }
  CaseLocale(const CaseLocale&) = delete;
  CaseLocale& operator=(const CaseLocale&) = delete;

  char16_t Map(char16_t c, bool upper) const {
    if (c >= 0xD800 && c <= 0xDFFF) return c;
    if (!m_locale) {
      if (upper && c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 32);
      if (!upper && c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
      return c;
    }
    const wint_t mapped = upper ? towupper_l(c, m_locale) : towlower_l(c, m_locale);
    return mapped <= 0xFFFF ? static_cast<char16_t>(mapped) : c;
  }

 private:
  locale_t m_locale;
};

const CaseLocale& Locale() {
  static const CaseLocale locale;  // immutable once made
  return locale;
}

std::u16string Map(std::u16string_view text, bool upper) {
  std::u16string out(text);
  const CaseLocale& locale = Locale();
  for (char16_t& c : out) c = locale.Map(c, upper);
  return out;
}

}  // namespace

std::u16string TextCase::ToUpper(std::u16string_view text) {
  return Map(text, true);
}

std::u16string TextCase::ToLower(std::u16string_view text) {
  return Map(text, false);
}

}  // namespace tarnel::game

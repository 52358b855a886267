#include <tarnel/game/Common/RankingAnswer.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include <tarnel/base/Utf.h>

namespace tarnel::game {

namespace {

// How far a scan got: through its value, to the end of a text that was cut, or to a fault.
enum class Scan { Ok, End, Bad };

// A reader of JSON that may stop anywhere. It decodes only what the board uses and steps over
// the rest without keeping it.
class JsonCursor {
 public:
  explicit JsonCursor(std::string_view text) : m_text(text) {}

  bool AtEnd() const { return m_at >= m_text.size(); }
  char Peek() const { return m_text[m_at]; }
  void Next() { ++m_at; }
  void SkipBlanks() {
    while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r'))
      Next();
  }
  std::string_view Rest() const { return m_text.substr(m_at); }

  // At a '"': the string's text as UTF-8 into `out` (when given). On End, `out` holds what
  // came whole.
  Scan String(std::string* out) {
    Next();
    while (!AtEnd()) {
      const char c = Peek();
      if (c == '"') {
        Next();
        return Scan::Ok;
      }
      if (static_cast<unsigned char>(c) < 0x20) return Scan::Bad;
      if (c != '\\') {
        if (out) *out += c;
        Next();
        continue;
      }
      if (m_at + 1 >= m_text.size()) return Scan::End;
      const char escaped = m_text[m_at + 1];
      const char* simple = nullptr;
      switch (escaped) {
        case '"':
          simple = "\"";
          break;
        case '\\':
          simple = "\\";
          break;
        case '/':
          simple = "/";
          break;
        case 'b':
          simple = "\b";
          break;
        case 'f':
          simple = "\f";
          break;
        case 'n':
          simple = "\n";
          break;
        case 'r':
          simple = "\r";
          break;
        case 't':
          simple = "\t";
          break;
        case 'u':
          break;
        default:
          return Scan::Bad;
      }
      if (simple) {
        if (out) *out += simple;
        m_at += 2;
        continue;
      }
      const Scan unit = Unicode(out);
      if (unit != Scan::Ok) return unit;
    }
    return Scan::End;
  }

  // Any value, not kept.
  Scan Skip(int depth = 0) {
    if (AtEnd()) return Scan::End;
    if (depth > 64) return Scan::Bad;
    const char c = Peek();
    if (c == '"') return String(nullptr);
    if (c == '{' || c == '[') {
      const char close = c == '{' ? '}' : ']';
      Next();
      for (bool first = true;; first = false) {
        SkipBlanks();
        if (AtEnd()) return Scan::End;
        if (Peek() == close) {
          Next();
          return Scan::Ok;
        }
        if (!first) {
          if (Peek() != ',') return Scan::Bad;
          Next();
          SkipBlanks();
        }
        if (close == '}') {
          if (AtEnd()) return Scan::End;
          if (Peek() != '"') return Scan::Bad;
          if (const Scan key = String(nullptr); key != Scan::Ok) return key;
          SkipBlanks();
          if (AtEnd()) return Scan::End;
          if (Peek() != ':') return Scan::Bad;
          Next();
          SkipBlanks();
        }
        if (const Scan value = Skip(depth + 1); value != Scan::Ok) return value;
      }
    }
    std::string_view token;
    return Token(token);
  }

  // A number or a literal: its characters. End when the text stops inside it.
  Scan Token(std::string_view& token) {
    const size_t start = m_at;
    while (!AtEnd() && (std::isalnum(static_cast<unsigned char>(Peek())) || Peek() == '-' ||
                        Peek() == '+' || Peek() == '.'))
      Next();
    token = m_text.substr(start, m_at - start);
    if (AtEnd()) return Scan::End;
    if (token == "true" || token == "false" || token == "null") return Scan::Ok;
    double number = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), number);
    return !token.empty() && error == std::errc() && end == token.data() + token.size() ? Scan::Ok
                                                                                        : Scan::Bad;
  }

 private:
  static void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  // Four hex digits after "\u" at `at`; none when they are not there (yet).
  std::optional<char32_t> Hex(size_t at, Scan& scan) const {
    if (at + 6 > m_text.size()) {
      scan = Scan::End;
      return std::nullopt;
    }
    uint32_t value = 0;
    const auto [end, error] =
        std::from_chars(m_text.data() + at + 2, m_text.data() + at + 6, value, 16);
    if (error != std::errc() || end != m_text.data() + at + 6) {
      scan = Scan::Bad;
      return std::nullopt;
    }
    return static_cast<char32_t>(value);
  }

  // At "\uXXXX": one code unit, or a surrogate pair; a lone surrogate becomes U+FFFD.
  Scan Unicode(std::string* out) {
    Scan scan = Scan::Ok;
    const std::optional<char32_t> first = Hex(m_at, scan);
    if (!first) return scan;
    char32_t code = *first;
    size_t length = 6;
    if (code >= 0xD800 && code <= 0xDBFF) {
      // A pair needs the second half; a text cut between the halves waits for it.
      if (m_at + 7 >= m_text.size()) return Scan::End;
      if (m_text[m_at + 6] == '\\' && m_text[m_at + 7] == 'u') {
        Scan second = Scan::Ok;
        const std::optional<char32_t> low = Hex(m_at + 6, second);
        if (!low) return second;
        if (*low >= 0xDC00 && *low <= 0xDFFF) {
          code = 0x10000 + ((code - 0xD800) << 10) + (*low - 0xDC00);
          length = 12;
        } else {
          code = 0xFFFD;
        }
      } else {
        code = 0xFFFD;
      }
    } else if (code >= 0xDC00 && code <= 0xDFFF) {
      code = 0xFFFD;
    }
    if (out) AppendUtf8(*out, code);
    m_at += length;
    return Scan::Ok;
  }

  std::string_view m_text;
  size_t m_at = 0;
};

// An integer member as the engine's JSON mapping takes it: integral and in range, else none.
std::optional<int32_t> Integer(std::string_view token) {
  double number = 0;
  const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), number);
  if (error != std::errc() || end != token.data() + token.size()) return std::nullopt;
  if (number != std::floor(number) || number < std::numeric_limits<int32_t>::min() ||
      number > std::numeric_limits<int32_t>::max())
    return std::nullopt;
  return static_cast<int32_t>(number);
}

// The text up to the start of its last line separator (a line feed or backslash and n): what
// of a cut text came in whole lines.
std::string_view WholeLines(std::string_view text) {
  for (size_t i = text.size(); i-- > 0;) {
    if (text[i] == '\n') return text.substr(0, i);
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') return text.substr(0, i);
  }
  // No line ended: only the "true01" before the first line is sure.
  return text.substr(0, std::min(text.size(), ScoreRanking::kPrefix.size()));
}

Failure<Error> NotJson(std::string_view why) {
  return Fail("text is not JSON: " + std::string(why));
}

}  // namespace

RankingLimits RankingLimits::ForRowsShown(size_t rowsShown) {
  const size_t rows = rowsShown + kRowMargin;
  return {.maxRows = rows, .maxBytes = rows * kRowBytes + kFrameBytes};
}

Result<RankingAnswer> RankingAnswer::Read(std::string_view body, bool cut, size_t maxRows) {
  JsonCursor json(body);
  json.SkipBlanks();
  if (json.AtEnd()) return NotJson("it is empty");
  if (json.Peek() != '{') return NotJson("it is not an object");
  json.Next();

  RankingAnswer answer;
  bool codeSeen = false;
  std::optional<std::string> data;
  bool dataWhole = false;
  bool closed = false;
  Scan scan = Scan::Ok;
  for (bool first = true; scan == Scan::Ok; first = false) {
    json.SkipBlanks();
    if (json.AtEnd()) {
      scan = Scan::End;
      break;
    }
    if (json.Peek() == '}') {
      json.Next();
      closed = true;
      break;
    }
    if (!first) {
      if (json.Peek() != ',') return NotJson("members are not separated by commas");
      json.Next();
      json.SkipBlanks();
      if (json.AtEnd()) {
        scan = Scan::End;
        break;
      }
    }
    if (json.Peek() != '"') return NotJson("a member has no name");
    std::string key;
    if ((scan = json.String(&key)) != Scan::Ok) break;
    json.SkipBlanks();
    if (json.AtEnd()) {
      scan = Scan::End;
      break;
    }
    if (json.Peek() != ':') return NotJson("a member name is not followed by ':'");
    json.Next();
    json.SkipBlanks();
    if (json.AtEnd()) {
      scan = Scan::End;
      break;
    }
    const bool number = json.Peek() == '-' || std::isdigit(static_cast<unsigned char>(json.Peek()));
    if (key == "code" && number) {
      std::string_view token;
      if ((scan = json.Token(token)) != Scan::Ok) break;
      answer.code = Integer(token).value_or(-1);
      codeSeen = true;
    } else if (key == "data" && json.Peek() == '"') {
      data.emplace();
      scan = json.String(&*data);
      dataWhole = scan == Scan::Ok;
    } else {
      scan = json.Skip();
    }
  }
  if (scan == Scan::Bad) return NotJson("malformed value");
  if (!closed && !cut) return NotJson("it ends inside the object");
  if (closed) {
    json.SkipBlanks();
    if (!json.AtEnd() && !cut) return NotJson("more follows the object");
  }
  // A code after the rows of a cut answer may never have come.
  if (cut && !codeSeen) return Fail("the answer was cut before its code");

  if (data) {
    const std::u16string text = ToUtf16(dataWhole ? *data : WholeLines(*data));
    answer.isRanking = ScoreRanking::IsRanking(text);
    if (answer.isRanking) answer.rows = ScoreRanking::Rows(text, maxRows);
  }
  return answer;
}

}  // namespace tarnel::game

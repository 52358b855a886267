/*
 * Turns JSON text into string maps through a SAX reader that tracks its place as a depth of 0, 1
 * or 2. Within a record, key stores the member's name and the value event that follows files its
 * text under that name. The first event that does not fit the depth records a message and returns
 * false, which ends the parse, and Parse then returns that message instead of the records.
 */
#include <tarnel/platform/json/JsonList.h>

#include <nlohmann/json.hpp>

#include <tarnel/base/Utf.h>

namespace tarnel {

namespace {

// Builds the list straight from the parser's events: no document tree, and a number's own
// spelling is still at hand.
class ListReader {
 public:
  using json = nlohmann::json;

  std::vector<JsonListRecord> records;
  std::string failure;

  bool null() {
    if (!InMember()) return Refuse("null");
    // The last member of a name counts, so a null one also drops an earlier value.
    records.back().erase(m_pendingKey);
    m_pendingKey.clear();
    m_hasKey = false;
    return true;
  }
  bool boolean(bool value) { return Value(value ? "true" : "false", "a boolean"); }
  bool number_integer(json::number_integer_t value) {
    return Value(std::to_string(value), "a number");
  }
  bool number_unsigned(json::number_unsigned_t value) {
    return Value(std::to_string(value), "a number");
  }
  // The parser also reports integers too large for 64 bits here, and taking the token's text keeps
  // all their digits.
  bool number_float(json::number_float_t, const json::string_t& text) {
    return Value(text, "a number");
  }
  bool string(json::string_t& value) { return Value(value, "a string"); }
  bool binary(json::binary_t&) { return Refuse("binary data"); }

  bool start_object(std::size_t) {
    if (m_depth == 1) {
      m_depth = 2;
      records.emplace_back();
      return true;
    }
    return Refuse("an object");
  }
  bool key(json::string_t& name) {
    m_pendingKey = ToUtf16(name);
    m_hasKey = true;
    return true;
  }
  bool end_object() {
    m_depth = 1;
    return true;
  }
  bool start_array(std::size_t) {
    if (m_depth == 0) {
      m_depth = 1;
      return true;
    }
    return Refuse("an array");
  }
  bool end_array() {
    m_depth = 0;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const json::exception& e) {
    failure = std::string("text is not JSON: ") + e.what();
    return false;
  }

 private:
  bool InMember() const { return m_depth == 2 && m_hasKey; }

  bool Value(const std::string& text, const char* kind) {
    if (!InMember()) return Refuse(kind);
    // Indexing overwrites an earlier value of the same name, which is what makes the last one
    // count.
    records.back()[std::move(m_pendingKey)] = ToUtf16(text);
    m_pendingKey.clear();
    m_hasKey = false;
    return true;
  }

  // Must run before the pending key is cleared, since the message quotes it. Elements count from
  // 0: in [{"a":1},{"b":[]}] two records exist when the inner array starts, so the message names
  // member "b" of element 1.
  bool Refuse(const char* kind) {
    if (m_depth == 0)
      failure = std::string("JSON text is not an array but ") + kind;
    else if (m_depth == 1)
      failure = "element " + std::to_string(records.size()) + " is " + kind + ", not an object";
    else
      failure = "member \"" + ToUtf8(m_pendingKey) + "\" of element " +
                std::to_string(records.size() - 1) + " is " + kind +
                ", not a string, number or boolean";
    return false;
  }

  int m_depth = 0;  // 0: before the list, 1: in the list, 2: in a record
  std::u16string m_pendingKey;
  bool m_hasKey = false;
};

}  // namespace

Result<std::vector<JsonListRecord>> JsonList::Parse(std::string_view utf8) {
  ListReader reader;
  // The parse is strict by default, so further text after the closing bracket also fails.
  const bool ok = nlohmann::json::sax_parse(utf8, &reader);
  if (!ok) return Fail(reader.failure.empty() ? "JSON list could not be read" : reader.failure);
  return std::move(reader.records);
}

}  // namespace tarnel

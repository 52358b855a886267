#pragma once

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include <tarnel/base/ForEach.h>
#include <tarnel/base/Result.h>
#include <tarnel/base/Utf.h>

// The engine's mapping of JSON text to records. A record lists its mapped fields once, next to
// its definition, in the record's namespace:
//
//   struct ScoreResponse { int code = -1; std::u16string data; };
//   TARNEL_JSON_FIELDS(ScoreResponse, code, data)
//
//   Result<ScoreResponse> response = JsonRecords::Read<ScoreResponse>(request.text());
//   if (!response) Log::Warning("Scores", "{}", response.error().message);
//
// Rules:
// - Member names equal field names, compared with case. Members without a field are ignored.
// - A missing member keeps the field's value as the record was made (its default).
// - Lenient on types: a member of the wrong kind (a text for a number, a number for a flag,
//   null for anything that is not std::optional) also keeps the field's value, and the rest of
//   the record is still read. Integers take integral JSON numbers in their range (3 and 3.0,
//   not 3.5 or 2^40 for int32); floats take any number in their range; flags take true/false;
//   texts take JSON strings (UTF-8, converted to UTF-16 for std::u16string).
// - Field kinds: bool, integers (int32_t, int64_t, ...), float, double, std::string,
//   std::u16string, records with TARNEL_JSON_FIELDS, std::vector and std::optional of those.
//   An array element of the wrong kind becomes a default-made element (positions are kept).
//   A std::optional is empty when its member is missing or null, so a record can tell an
//   absent member (the way "data absent" is told) from a present one.
// - Text that is not JSON, or JSON that is not an object, is a failed Result from Read (what
//   code inside a frame calls: it logs the failure and falls back), and a JsonMappingError
//   thrown from FromJson, the reader underneath, for code that maps a whole document at once.

namespace tarnel {

class JsonMappingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace detail {

template <typename Record, typename Member>
struct JsonField {
  constexpr JsonField(const char* n, Member Record::*m) : name(n), member(m) {}
  const char* name;
  Member Record::*member;
};

}  // namespace detail

// Found by argument-dependent lookup on the record's namespace.
template <typename T>
concept JsonRecord = requires {
  TarnelJsonFields(static_cast<const T*>(nullptr));
};

namespace detail {

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <typename T>
inline constexpr bool kNoMapping = false;

// Writes `json` into `out` when it is of the field's kind; returns whether it did.
template <typename T>
bool ReadJson(const nlohmann::json& json, T& out) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!json.is_boolean()) return false;
    out = json.get<bool>();
    return true;
  } else if constexpr (std::is_integral_v<T>) {
    using Limits = std::numeric_limits<T>;
    if (json.is_number_unsigned()) {
      const auto value = json.get<uint64_t>();
      if (value > static_cast<uint64_t>(Limits::max())) return false;
      out = static_cast<T>(value);
      return true;
    }
    if (json.is_number_integer()) {
      const auto value = json.get<int64_t>();
      if constexpr (std::is_unsigned_v<T>) {
        if (value < 0 || static_cast<uint64_t>(value) > static_cast<uint64_t>(Limits::max()))
          return false;
      } else {
        if (value < static_cast<int64_t>(Limits::min()) ||
            value > static_cast<int64_t>(Limits::max()))
          return false;
      }
      out = static_cast<T>(value);
      return true;
    }
    if (json.is_number_float()) {
      const double value = json.get<double>();
      // Bounds are powers of two, so they are exact doubles: [-2^digits, 2^digits).
      const double upper = std::ldexp(1.0, Limits::digits);
      const double lower = std::is_signed_v<T> ? -upper : 0.0;
      if (!(value >= lower && value < upper) || value != std::trunc(value)) return false;
      out = static_cast<T>(value);
      return true;
    }
    return false;
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!json.is_number()) return false;
    const double value = json.get<double>();
    if (std::abs(value) > static_cast<double>(std::numeric_limits<T>::max())) return false;
    out = static_cast<T>(value);
    return true;
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!json.is_string()) return false;
    out = json.get_ref<const std::string&>();
    return true;
  } else if constexpr (std::is_same_v<T, std::u16string>) {
    if (!json.is_string()) return false;
    out = ToUtf16(json.get_ref<const std::string&>());
    return true;
  } else if constexpr (IsOptional<T>::value) {
    if (json.is_null()) {
      out.reset();
      return true;
    }
    typename T::value_type value{};
    if (!ReadJson(json, value)) return false;
    out = std::move(value);
    return true;
  } else if constexpr (IsVector<T>::value) {
    if (!json.is_array()) return false;
    T values;
    values.reserve(json.size());
    for (const auto& element : json) {
      typename T::value_type value{};
      ReadJson(element, value);
      values.push_back(std::move(value));
    }
    out = std::move(values);
    return true;
  } else if constexpr (JsonRecord<T>) {
    if (!json.is_object()) return false;
    std::apply(
        [&](const auto&... field) {
          (
              [&] {
                auto member = json.find(field.name);
                if (member != json.end()) ReadJson(*member, out.*(field.member));
              }(),
              ...);
        },
        TarnelJsonFields(static_cast<const T*>(nullptr)));
    return true;
  } else {
    static_assert(kNoMapping<T>, "this field kind has no JSON mapping");
    return false;
  }
}

}  // namespace detail

class JsonRecords {
 public:
  // A record made with its defaults, then filled from `text`; fails saying why the text is not
  // a JSON object.
  template <JsonRecord T>
  static Result<T> Read(std::string_view text) {
    try {
      return FromJson<T>(text);
    } catch (const JsonMappingError& e) {
      return Fail(e.what());
    }
  }

  // A record made with its defaults, then filled from `text` by the rules above.
  template <JsonRecord T>
  static T FromJson(std::string_view text) {
    T record{};
    FromJsonOverwrite(text, record);
    return record;
  }

  // Fills an existing record: members present in `text` overwrite, the rest stay.
  template <JsonRecord T>
  static void FromJsonOverwrite(std::string_view text, T& record) {
    nlohmann::json json;
    try {
      json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
      throw JsonMappingError(std::string("text is not JSON: ") + e.what());
    }
    if (!json.is_object())
      throw JsonMappingError(std::string("JSON text is not an object but ") + json.type_name());
    detail::ReadJson(json, record);
  }
};

}  // namespace tarnel

// TARNEL_JSON_FIELDS(Type, field, ...): the mapped fields of a record (up to 64), written at
// namespace scope in the record's namespace.
#define TARNEL_JSON_FIELDS(Type, ...)                                              \
  [[maybe_unused]] inline auto TarnelJsonFields(const Type*) {                     \
    return std::make_tuple(TARNEL_FOR_EACH(TARNEL_JSON_FIELD, Type, __VA_ARGS__)); \
  }

#define TARNEL_JSON_FIELD(Type, name) ::tarnel::detail::JsonField(#name, &Type::name)

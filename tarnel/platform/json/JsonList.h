#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <tarnel/base/Result.h>

namespace tarnel {

// One record of a JSON list: member name to value.
using JsonListRecord = std::map<std::u16string, std::u16string>;

// Reads a JSON array of flat objects (catalogues and the like) into a list of string maps.
// - Strings are taken as they are (UTF-8 converted to UTF-16); numbers and booleans become
//   their JSON text ("12", "1.50", "true"; a number keeps the spelling it has in the input).
// - A null member is left out of its record, as if it were missing.
// - Of two members with the same name, the last one counts.
// - Text that is not JSON, JSON that is not an array, an element that is not an object, or a
//   member that is an object or an array fails, saying what and where; the caller logs it and
//   keeps what it had. Nothing is returned in part.
class JsonList {
 public:
  static Result<std::vector<JsonListRecord>> Parse(std::string_view utf8);
};

}  // namespace tarnel

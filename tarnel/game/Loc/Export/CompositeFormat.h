#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace g::txt {

// A format text that does not fit its arguments: a placeholder whose index has no argument,
// a brace that is neither doubled nor part of a placeholder, or a malformed placeholder.
class GTXTFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Composite formatting of a localised text: "{0}", "{1}", ... stand for the arguments, "{{"
// and "}}" for single braces. A placeholder may carry a width after a comma ("{0,6}" pads on
// the left, "{0,-6}" on the right) and a format after a colon, which is ignored because every
// argument is already a text. Spaces may follow the index and the width. Throws
// GTXTFormatError naming the position of the fault.
std::u16string CompositeFormat(std::u16string_view format, std::span<const std::u16string> args);

}  // namespace g::txt

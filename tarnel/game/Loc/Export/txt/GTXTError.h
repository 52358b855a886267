#pragma once

#include <stdexcept>

namespace g::txt {

// A table that ends before its fields do: a file of fewer than 2 bytes, a payload of fewer
// than 4 bytes, or a row that lacks a field its filler needs ("line N: ..."). Nothing of the
// table has reached its storage when this is thrown.
class GTXTOutOfRange : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

// A table file or built-in resource that is missing or cannot be read.
class GTXTNotFound : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace g::txt

#pragma once

#include <cstdint>
#include <string_view>

namespace tarnel::server::http {

// What a Range header asks of a file of `size` bytes. Only one range is ever served: a list
// of several (which could ask for the same bytes thousands of times) and anything malformed
// are answered with the whole file, as a server may always do.
struct ByteRange {
  enum class Kind { Whole, Part, Unsatisfiable };
  Kind kind = Kind::Whole;
  uint64_t first = 0;  // for Part: the first and last byte served, inclusive
  uint64_t last = 0;
};

// "bytes=0-99", "bytes=100-", "bytes=-100". A single range starting at or past the end is
// Unsatisfiable (416); an empty file has no satisfiable range.
ByteRange ParseByteRange(std::string_view header, uint64_t size);

}  // namespace tarnel::server::http

#pragma once

#include <stdexcept>
#include <string>

namespace g::utils {

// A read past the end of the storage, a write at a negative position, or a slice outside its
// array. The buffer's positions are unchanged when this is thrown.
class GByteBufOutOfRange : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

// A negative length: a stored string length below -1, or a negative size asked of the buffer.
class GByteBufInvalidLength : public std::length_error {
 public:
  using std::length_error::length_error;
};

// A text whose UTF-8 form does not fit the 16-bit signed length of the stored string form
// (more than 32767 bytes). Nothing is written: a truncated length would not read back.
class GByteBufStringTooLong : public std::length_error {
 public:
  using std::length_error::length_error;
};

}  // namespace g::utils

#pragma once

#include <stdexcept>

namespace tarnel::server {

// Any failure of the score board's storage; the message says what we were doing and why.
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace tarnel::server

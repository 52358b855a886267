#pragma once

#include <memory>
#include <vector>

namespace g::txt {

// Base of the row records that a text table is read into. The reader makes every row by
// cloning the prototype it is given, so each derived row overrides Clone() with a shallow
// member-wise copy of itself.
class GTXT {
 public:
  GTXT() = default;
  GTXT(const GTXT&) = default;
  GTXT& operator=(const GTXT&) = default;
  virtual ~GTXT() = default;

  virtual std::unique_ptr<GTXT> Clone() const { return std::make_unique<GTXT>(*this); }
};

// The rows of one table, in file order.
using GTXTList = std::vector<std::unique_ptr<GTXT>>;

}  // namespace g::txt

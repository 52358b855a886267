#pragma once

#include <memory>
#include <vector>

namespace g::txt {

class GTXT;
class GTXTPool;

// Destroys a row: a plain heap row with delete, a row that lives in a GTXTPool in place,
// giving its share of the pool back. A std::default_delete converts to it, so a row made with
// std::make_unique joins a GTXTList as it is.
class GTXTDeleter {
 public:
  GTXTDeleter() noexcept = default;
  template <typename T>
  GTXTDeleter(const std::default_delete<T>&) noexcept {}
  explicit GTXTDeleter(GTXTPool* pool) noexcept : m_pool(pool) {}

  void operator()(GTXT* row) const noexcept;

 private:
  GTXTPool* m_pool = nullptr;
};

// An owned row, from the heap or from a pool.
template <typename T>
using GTXTPtr = std::unique_ptr<T, GTXTDeleter>;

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

  // Clone() into `pool`, which the reader uses for the rows of one table so that they and
  // their texts share a few large blocks instead of one allocation each. Null (the default)
  // means that this kind of row has no pooled form and the reader calls Clone().
  virtual GTXTPtr<GTXT> CloneInto([[maybe_unused]] GTXTPool& pool) const { return nullptr; }
};

// The rows of one table, in file order.
using GTXTList = std::vector<GTXTPtr<GTXT>>;

}  // namespace g::txt

#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <new>
#include <utility>

#include <tarnel/game/Loc/Export/txt/GTXT.h>

namespace g::txt {

// The memory of the rows that one read of a table makes. Rows and their texts are placed one
// after another in a few large blocks instead of one allocation each, and the blocks are freed
// together once the last row is gone and the reader has let go. A row type takes part through
// GTXT::CloneInto; its texts allocate from Resource().
//
// Every row holds a share of its pool (see GTXTDeleter), so rows may be kept, moved and
// destroyed in any order, from any thread. Rows are made, and their texts changed, on one
// thread at a time: the memory itself is not synchronised. A text that grows after the read
// takes new memory from the pool, which comes back only with the pool.
class GTXTPool {
 public:
  // Gives back the reader's share, and the shares it took for rows it did not make.
  struct Releaser {
    void operator()(GTXTPool* pool) const noexcept;
  };
  using Handle = std::unique_ptr<GTXTPool, Releaser>;

  // A pool whose first block holds about `bytes`, with shares taken up front for `rows` rows,
  // so that making a row costs no atomic operation.
  static Handle Create(size_t bytes, size_t rows);

  GTXTPool(const GTXTPool&) = delete;
  GTXTPool& operator=(const GTXTPool&) = delete;

  std::pmr::memory_resource* Resource() { return &m_memory; }

  // A T made in the pool from `args`, holding a share of it. A constructor that throws
  // leaves the pool as it was (apart from the memory, which comes back with the pool).
  template <typename T, typename... Args>
  GTXTPtr<T> Make(Args&&... args) {
    T* row = ::new (m_memory.Allocate(sizeof(T), alignof(T))) T(std::forward<Args>(args)...);
    if (m_reserved > 0)
      --m_reserved;
    else
      m_shares.fetch_add(1, std::memory_order_relaxed);
    return GTXTPtr<T>(row, GTXTDeleter(this));
  }

 private:
  friend class GTXTDeleter;

  // Hands out memory in order from blocks that are freed only with the pool. Freeing a piece
  // does nothing, which is what rows that all go together want.
  class Memory final : public std::pmr::memory_resource {
   public:
    explicit Memory(size_t firstBlock) : m_nextBlock(firstBlock) {}
    ~Memory() override;
    Memory(const Memory&) = delete;
    Memory& operator=(const Memory&) = delete;

    void* Allocate(size_t bytes, size_t alignment) {
      const uintptr_t at = (m_next + alignment - 1) & ~(uintptr_t{alignment} - 1);
      if (at + bytes > m_end || at < m_next) return AllocateInNewBlock(bytes, alignment);
      m_next = at + bytes;
      return reinterpret_cast<void*>(at);
    }

   private:
    void* do_allocate(size_t bytes, size_t alignment) override {
      return Allocate(bytes, alignment);
    }
    void do_deallocate(void*, size_t, size_t) override {}
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
      return this == &other;
    }
    void* AllocateInNewBlock(size_t bytes, size_t alignment);

    struct Block {
      Block* previous;
    };
    Block* m_last = nullptr;
    uintptr_t m_next = 0;  // the free space of the last block
    uintptr_t m_end = 0;
    size_t m_nextBlock;  // the size of the next block to take
  };

  GTXTPool(size_t bytes, size_t rows);
  ~GTXTPool() = default;
  void Release(size_t shares) noexcept;

  std::atomic<size_t> m_shares;
  size_t m_reserved;  // shares taken up front for rows not made yet
  Memory m_memory;
};

}  // namespace g::txt

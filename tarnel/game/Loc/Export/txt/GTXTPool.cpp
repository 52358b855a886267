#include <tarnel/game/Loc/Export/txt/GTXTPool.h>

#include <algorithm>

namespace g::txt {

GTXTPool::Memory::~Memory() {
  while (m_last != nullptr) {
    Block* previous = m_last->previous;
    ::operator delete(m_last);
    m_last = previous;
  }
}

void* GTXTPool::Memory::AllocateInNewBlock(size_t bytes, size_t alignment) {
  // A block big enough for this piece at any alignment; blocks double, so that a table much
  // larger than its estimate still takes few of them.
  const size_t size = std::max(m_nextBlock, sizeof(Block) + alignment + bytes);
  auto* block = static_cast<Block*>(::operator new(size));
  block->previous = m_last;
  m_last = block;
  m_next = reinterpret_cast<uintptr_t>(block + 1);
  m_end = reinterpret_cast<uintptr_t>(block) + size;
  m_nextBlock = size * 2;
  return Allocate(bytes, alignment);
}

GTXTPool::GTXTPool(size_t bytes, size_t rows)
    : m_shares(1 + rows), m_reserved(rows), m_memory(std::max<size_t>(bytes, 4096)) {}

GTXTPool::Handle GTXTPool::Create(size_t bytes, size_t rows) {
  return Handle(new GTXTPool(bytes, rows));
}

void GTXTPool::Release(size_t shares) noexcept {
  // The last share out sees every write that the other holders made before theirs.
  if (m_shares.fetch_sub(shares, std::memory_order_acq_rel) == shares) delete this;
}

void GTXTPool::Releaser::operator()(GTXTPool* pool) const noexcept {
  const size_t unused = pool->m_reserved;
  pool->m_reserved = 0;
  pool->Release(1 + unused);
}

void GTXTDeleter::operator()(GTXT* row) const noexcept {
  if (m_pool == nullptr) {
    delete row;
    return;
  }
  row->~GTXT();
  m_pool->Release(1);
}

}  // namespace g::txt

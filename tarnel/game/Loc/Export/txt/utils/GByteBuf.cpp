#include <tarnel/game/Loc/Export/txt/utils/GByteBuf.h>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string_view>

#include <fmt/format.h>

#include <tarnel/base/Utf.h>

namespace g::utils {

namespace {

// The stored string form keeps its byte count in a 16-bit signed length.
constexpr size_t kMaxStringBytes = 32767;

}  // namespace

GByteBuf::GByteBuf(int32_t length) {
  if (length < 0) {
    throw GByteBufInvalidLength(fmt::format("GByteBuf: negative capacity {}", length));
  }
  Adopt(std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(length)), 0);
}

GByteBuf::GByteBuf() : GByteBuf(autoLength) {}

GByteBuf::GByteBuf(SharedBytes btyes) {
  if (!btyes) throw std::invalid_argument("GByteBuf: null storage");
  if (btyes->size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
    throw GByteBufInvalidLength("GByteBuf: storage larger than 2^31 - 1 bytes");
  }
  const auto length = static_cast<int32_t>(btyes->size());
  Adopt(std::move(btyes), length);
}

void GByteBuf::Adopt(SharedBytes storage, int32_t offset) {
  bytes = std::move(storage);
  m_data = bytes->data();
  m_capacity = bytes->size();
  SetWriteOffset(offset);
}

std::vector<uint8_t> GByteBuf::GetCopy() const {
  // After SkipWrite the write position may lie beyond the storage: the bytes past its end are
  // zeros, as the next growth would make them.
  std::vector<uint8_t> copy(static_cast<size_t>(std::max(WriteOffset(), 0)));
  std::copy_n(m_data, std::min(copy.size(), m_capacity), copy.begin());
  return copy;
}

uint8_t* GByteBuf::Room(int32_t n) {
  const int32_t offset = WriteOffset();
  if (offset < 0) {
    throw GByteBufOutOfRange(fmt::format("GByteBuf: write at negative position {}", offset));
  }
  if (static_cast<uint64_t>(offset) + static_cast<uint64_t>(n) > m_capacity) Grow(offset, n);
  // The write fits: from here on the position lies inside the storage.
  SetWriteOffset(offset);
  return m_data + offset;
}

void GByteBuf::Grow(int32_t offset, int32_t n) {
  const int64_t needed = static_cast<int64_t>(offset) + n;
  constexpr int64_t kMaxCapacity = std::numeric_limits<int32_t>::max();
  if (needed > kMaxCapacity) {
    throw GByteBufOutOfRange(
        fmt::format("GByteBuf: write of {} bytes at {} passes 2^31 - 1", n, offset));
  }
  // Doubling the needed size keeps a run of small writes amortised constant time. The whole
  // old capacity is kept, skipped and unwritten bytes included, so reads beyond the write
  // position see the same bytes before and after the move.
  auto grown = std::make_shared<std::vector<uint8_t>>(
      static_cast<size_t>(std::min(2 * needed, kMaxCapacity)));
  std::copy_n(m_data, m_capacity, grown->begin());
  Adopt(std::move(grown), offset);
}

void GByteBuf::ThrowReadPastEnd(int32_t n) const {
  throw GByteBufOutOfRange(fmt::format("GByteBuf: read of {} bytes at {} passes capacity {}", n,
                                       readOffset, m_capacity));
}

void GByteBuf::CopyTo(const uint8_t* _array, int32_t offset, int32_t length) {
  if (length == 0) return;
  // The slice may come from this buffer's own storage: keep that alive across a growth, and
  // allow the source and destination to overlap.
  const SharedBytes previous = bytes;
  std::memmove(Room(length), _array + offset, static_cast<size_t>(length));
}

void GByteBuf::WriteBytes(std::span<const uint8_t> b) {
  if (b.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
    throw GByteBufOutOfRange("GByteBuf: array larger than 2^31 - 1 bytes");
  }
  const auto length = static_cast<int32_t>(b.size());
  CopyTo(b.data(), 0, length);
  m_cursor += static_cast<uintptr_t>(length);
}

void GByteBuf::WriteBytes(std::span<const uint8_t> b, int32_t offset, int32_t length) {
  if (offset < 0 || length < 0 ||
      static_cast<uint64_t>(offset) + static_cast<uint64_t>(length) > b.size()) {
    throw GByteBufOutOfRange(fmt::format("GByteBuf: slice {}+{} outside an array of {} bytes",
                                         offset, length, b.size()));
  }
  CopyTo(b.data(), offset, length);
  m_cursor += static_cast<uintptr_t>(length);
}

void GByteBuf::WriteSBytes(std::span<const int8_t> b) {
  WriteBytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(b.data()), b.size()));
}

void GByteBuf::WriteString(const std::optional<std::u16string>& s) {
  if (!s) {
    WriteShort(-1);
    return;
  }
  const std::string utf8 = tarnel::ToUtf8(*s);
  if (utf8.size() > kMaxStringBytes) {
    throw GByteBufStringTooLong(
        fmt::format("GByteBuf: string of {} UTF-8 bytes exceeds the limit of 32767", utf8.size()));
  }
  WriteShort(static_cast<int16_t>(utf8.size()));
  WriteBytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size()));
}

std::vector<uint8_t> GByteBuf::ReadBytes(int32_t bytesNum) {
  if (bytesNum < 0) {
    throw GByteBufInvalidLength(fmt::format("GByteBuf: negative byte count {}", bytesNum));
  }
  const uint8_t* at = Take(bytesNum);
  return std::vector<uint8_t>(at, at + bytesNum);
}

std::vector<int8_t> GByteBuf::ReadSBytes(int32_t bytesNum) {
  if (bytesNum < 0) {
    throw GByteBufInvalidLength(fmt::format("GByteBuf: negative byte count {}", bytesNum));
  }
  const uint8_t* at = Take(bytesNum);
  std::vector<int8_t> out(static_cast<size_t>(bytesNum));
  if (bytesNum > 0) std::memcpy(out.data(), at, out.size());
  return out;
}

std::optional<std::u16string> GByteBuf::ReadString() {
  const int32_t start = readOffset;
  const int16_t length = ReadShort();
  if (length == -1) return std::nullopt;
  if (length < 0) {
    throw GByteBufInvalidLength(fmt::format("GByteBuf: string length {} at {}", length, start));
  }
  const uint8_t* at;
  try {
    at = Take(length);
  } catch (const GByteBufOutOfRange&) {
    readOffset = start;
    throw;
  }
  return tarnel::ToUtf16(std::string_view(reinterpret_cast<const char*>(at), length));
}

}  // namespace g::utils

#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <tarnel/game/Loc/Export/txt/utils/GByteBufError.h>

namespace g::utils {

// A byte array that several owners may hold at once, as the storage of a GByteBuf and in the
// hands of a caller. Whoever holds it sees every write made through the buffer, until the
// buffer grows and moves to new storage.
using SharedBytes = std::shared_ptr<std::vector<uint8_t>>;

// A growable byte buffer with separate read and write positions, for building and parsing
// binary records. Multi-byte values are big-endian unless SetBigEndian(false) was called.
//
// Storage: the buffer keeps its storage as SharedBytes. GetBytes() hands out that very array
// (its whole capacity, not only the written part) and GByteBuf(SharedBytes) adopts a caller's
// array without copying, so the caller sees later writes until a write needs more room: the
// buffer then switches to new storage of 2 x (writeOffset + n) bytes, copying the old array's
// whole capacity, and the caller's array no longer changes. Holders may change the bytes
// but must not resize the vector while a buffer uses it: like an array, its length is fixed,
// and the buffer keeps its address and length at hand so that a write reads nothing else.
//
// Reads are checked against the capacity, not against the write position: bytes beyond the
// write position read as whatever the storage holds, so callers test ReadableBytes() first.
// A read past the capacity throws GByteBufOutOfRange and leaves the read position unchanged.
// Writes never fail for want of room; a write at a negative position (after SkipWrite with a
// negative count) throws GByteBufOutOfRange and writes nothing.
//
// Strings are stored as a 16-bit signed byte count followed by the UTF-8 bytes; null is the
// count -1. One buffer is used by one thread at a time.
class GByteBuf {
 public:
  // Capacity of a buffer made without arguments.
  static constexpr int32_t autoLength = 128;

  // Storage of `length` zero bytes. A negative length throws GByteBufInvalidLength.
  explicit GByteBuf(int32_t length);
  GByteBuf();
  // Adopts `btyes` as the storage without copying: all of it is readable at once. A null
  // pointer throws std::invalid_argument.
  explicit GByteBuf(SharedBytes btyes);
  // A copy shares the storage and starts from the same positions, as a second buffer adopting
  // the array would. There is no move, so that no buffer is ever left without storage.
  GByteBuf(const GByteBuf&) = default;
  GByteBuf& operator=(const GByteBuf&) = default;

  bool IsBigEndian() const { return isBigEndian; }
  void SetBigEndian(bool val) {
    isBigEndian = val;
    SetWriteOffset(WriteOffset());
  }

  // Read position, mark and write position become 0; the storage and its bytes stay.
  void Clear() {
    readOffset = marReadOffset = 0;
    SetWriteOffset(0);
  }
  void MarkReadOffset() { marReadOffset = readOffset; }
  void ResetReadOffset() { readOffset = marReadOffset; }
  int32_t ReadableBytes() const {
    return static_cast<int32_t>(static_cast<uint32_t>(WriteOffset()) -
                                static_cast<uint32_t>(readOffset));
  }
  int32_t ReadOffset() const { return readOffset; }
  int32_t WriteOffset() const {
    return static_cast<int32_t>(static_cast<uint32_t>(m_cursor - Base()));
  }
  // Move a position by `num` without any check and without growing the storage (32-bit
  // wrap-around; a position outside the storage makes the next read or write throw).
  void SkipRead(int32_t num) { readOffset = Wrap(readOffset, num); }
  void SkipWrite(int32_t num) { SetWriteOffset(Wrap(WriteOffset(), num)); }

  // The storage itself, all of its capacity.
  const SharedBytes& GetBytes() const { return bytes; }
  // A new array with the first WriteOffset() bytes of the storage (zeros past its end).
  std::vector<uint8_t> GetCopy() const;

  void WriteBool(bool b) { WriteByte(static_cast<uint8_t>(b ? 1 : 0)); }
  void WriteByte(uint8_t b) {
    const uintptr_t at = m_cursor;
    uint8_t* to = at + 1 <= m_bigEnd || at + 1 <= m_littleEnd ? Address(at) : Room(1);
    *to = b;
    m_cursor = reinterpret_cast<uintptr_t>(to) + 1;
  }
  void WriteByte(int8_t b) { WriteByte(static_cast<uint8_t>(b)); }
  void WriteShort(int16_t s) { WriteImage(static_cast<uint16_t>(s)); }
  void WriteInt(int32_t i) { WriteImage(static_cast<uint32_t>(i)); }
  void WriteLong(int64_t i) { WriteImage(static_cast<uint64_t>(i)); }
  void WriteFloat(float f) { WriteImage(std::bit_cast<uint32_t>(f)); }
  void WriteDouble(double lf) { WriteImage(std::bit_cast<uint64_t>(lf)); }
  void WriteBytes(std::span<const uint8_t> b);
  // Writes `length` bytes of `b` from `offset`; a slice outside `b` throws GByteBufOutOfRange.
  void WriteBytes(std::span<const uint8_t> b, int32_t offset, int32_t length);
  void WriteSBytes(std::span<const int8_t> b);
  // Throws GByteBufStringTooLong, writing nothing, when the UTF-8 form exceeds 32767 bytes.
  // Lone surrogates are written as U+FFFD.
  void WriteString(const std::optional<std::u16string>& s);

  uint8_t ReadByte() { return *Take(1); }
  bool ReadBool() { return *Take(1) == 1; }
  int16_t ReadShort() { return static_cast<int16_t>(ReadImage<uint16_t>()); }
  int32_t ReadInt() { return static_cast<int32_t>(ReadImage<uint32_t>()); }
  int64_t ReadLong() { return static_cast<int64_t>(ReadImage<uint64_t>()); }
  float ReadFloat() { return std::bit_cast<float>(ReadImage<uint32_t>()); }
  double ReadDouble() { return std::bit_cast<double>(ReadImage<uint64_t>()); }
  // A new array of `bytesNum` bytes; a negative count throws GByteBufInvalidLength.
  std::vector<uint8_t> ReadBytes(int32_t bytesNum);
  std::vector<int8_t> ReadSBytes(int32_t bytesNum);
  // Null for the stored length -1. Malformed UTF-8 becomes U+FFFD. A length below -1 throws
  // GByteBufInvalidLength with the read position already past the two length bytes; text
  // running past the capacity throws GByteBufOutOfRange with the position back before the
  // length, so a failed string read never leaves the position inside the string.
  std::optional<std::u16string> ReadString();

 private:
  static int32_t Wrap(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
  }

  // The value's image in storage order: least significant byte first, reversed when
  // isBigEndian is true.
  template <typename U>
  U Reverse(U image) const {
    return isBigEndian ? Reverse<U, true>(image) : Reverse<U, false>(image);
  }
  template <typename U, bool bigEndian>
  static U Reverse(U image) {
    if constexpr ((std::endian::native == std::endian::big) != bigEndian) image = Swap(image);
    return image;
  }
  template <typename U>
  static U Swap(U v) {
    if constexpr (sizeof(U) == 2) return __builtin_bswap16(v);
    if constexpr (sizeof(U) == 4) return __builtin_bswap32(v);
    if constexpr (sizeof(U) == 8) return __builtin_bswap64(v);
  }

  template <typename U>
  void WriteImage(U value) {
    // The common path is inline and call-free: one load of a limit decides both that the
    // value fits and its byte order, the position is an address that needs no base, and the
    // next position comes from a register rather than a reread, since the compiler must
    // assume that the store may have changed any field of the buffer.
    const uintptr_t at = m_cursor;
    if (at + sizeof(U) <= m_bigEnd) [[likely]] {
      Put(at, Reverse<U, true>(value));
    } else if (at + sizeof(U) <= m_littleEnd) {
      Put(at, Reverse<U, false>(value));
    } else {
      const U image = Reverse(value);
      Put(reinterpret_cast<uintptr_t>(Room(sizeof(U))), image);
    }
  }
  template <typename U>
  void Put(uintptr_t at, U image) {
    std::memcpy(Address(at), &image, sizeof(U));
    m_cursor = at + sizeof(U);
  }
  template <typename U>
  U ReadImage() {
    U image;
    std::memcpy(&image, Take(sizeof(U)), sizeof(U));
    return Reverse(image);
  }

  uintptr_t Base() const { return reinterpret_cast<uintptr_t>(m_data); }
  static uint8_t* Address(uintptr_t at) { return reinterpret_cast<uint8_t*>(at); }
  // Moves the write position and decides whether the next writes may take the inline path.
  void SetWriteOffset(int32_t offset) {
    m_cursor = Base() + static_cast<uintptr_t>(static_cast<intptr_t>(offset));
    const bool inside = offset >= 0 && static_cast<size_t>(offset) <= m_capacity;
    const uintptr_t end = inside ? Base() + m_capacity : 0;
    m_bigEnd = isBigEndian ? end : 0;
    m_littleEnd = isBigEndian ? 0 : end;
  }
  // Where the next `n` bytes go, growing the storage first when they do not fit; throws when
  // the write position is negative. The write position itself does not move.
  uint8_t* Room(int32_t n);
  // The next `n` bytes to read; advances the read position past them.
  const uint8_t* Take(int32_t n) {
    if (static_cast<uint64_t>(static_cast<uint32_t>(readOffset)) + static_cast<uint32_t>(n) >
        m_capacity) [[unlikely]] {
      ThrowReadPastEnd(n);
    }
    const uint8_t* at = m_data + readOffset;
    readOffset += n;
    return at;
  }
  void Grow(int32_t offset, int32_t n);
  void Adopt(SharedBytes storage, int32_t offset);
  [[noreturn]] void ThrowReadPastEnd(int32_t n) const;
  // Makes room for `length` bytes and copies that slice of `_array` to the write position,
  // without moving the write position.
  void CopyTo(const uint8_t* _array, int32_t offset, int32_t length);

  SharedBytes bytes;
  // writeOffset, kept as the address m_data + writeOffset so that a write needs no base. It
  // is an integer: after SkipWrite it may lie outside the storage, where no pointer may point.
  uintptr_t m_cursor = 0;
  int32_t readOffset = 0;
  int32_t marReadOffset = 0;
  bool isBigEndian = true;
  // bytes->data() and bytes->size().
  uint8_t* m_data = nullptr;
  size_t m_capacity = 0;
  // The end of the storage while the write position lies inside it and the values go in that
  // byte order; otherwise 0, so that every write takes Room() and its checks.
  uintptr_t m_bigEnd = 0;
  uintptr_t m_littleEnd = 0;
};

}  // namespace g::utils

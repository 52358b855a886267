#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace tarnel {

// A running 64-bit FNV-1a hash of everything a frame is drawn from: passes mix in the state
// they draw, and a frame whose signature equals the last drawn one would come out the same.
class FrameSignature {
 public:
  void MixBytes(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) m_value = (m_value ^ bytes[i]) * 0x100000001b3ull;
  }
  // Plain values (numbers, enums, pointers, small records without padding).
  template <typename T>
  void Mix(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    MixBytes(&value, sizeof value);
  }
  void Mix(std::u16string_view text) {
    Mix(text.size());
    MixBytes(text.data(), text.size() * sizeof(char16_t));
  }

  uint64_t value() const { return m_value; }

 private:
  uint64_t m_value = 0xcbf29ce484222325ull;
};

}  // namespace tarnel

#pragma once

#include <cstdint>

namespace tarnel::game {

// A wrapping counter: Increase advances it modulo MAX_VALUE (the remainder keeps the sign of
// the count). A maximum of 0 counts up without wrapping (wrapping around the integer range
// like the engine's integers), and -1 always gives 0. It is ready when the count is 0.
class CumulativeCounter {
 public:
  CumulativeCounter(int32_t startVal, int32_t maxValue)
      : MAX_VALUE(maxValue), m_Counter(startVal) {}

  void Increase();
  bool IsReady() const { return m_Counter == 0; }
  int32_t value() const { return m_Counter; }

 private:
  int32_t MAX_VALUE;
  int32_t m_Counter;
};

}  // namespace tarnel::game

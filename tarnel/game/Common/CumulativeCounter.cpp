#include <tarnel/game/Common/CumulativeCounter.h>

namespace tarnel::game {

void CumulativeCounter::Increase() {
  // The increment wraps like the engine's integers instead of overflowing.
  const auto next = static_cast<int32_t>(static_cast<uint32_t>(m_Counter) + 1u);
  if (MAX_VALUE == 0) {
    m_Counter = next;
  } else if (MAX_VALUE == -1) {
    m_Counter = 0;
  } else {
    m_Counter = next % MAX_VALUE;
  }
}

}  // namespace tarnel::game

#pragma once

#include <cstdint>
#include <vector>

namespace tarnel::fsm {

// Which state visit of a machine an input edge (a key going down or up, a pointer press) of a
// frame belongs to. An edge is visible for the whole frame, so a state entered because of it
// would see it again and act on it twice (one press, two lanes). The first visit that reports
// the edge owns it for that frame; later visits in the same frame do not see it.
class EdgeClaims {
 public:
  // True when `visit` may report `edge` in `frame`: nobody claimed it in that frame yet (it
  // is now this visit's), or this visit did.
  bool Claim(int edge, uint64_t frame, uint64_t visit) {
    for (Entry& e : m_entries)
      if (e.edge == edge) {
        if (e.frame == frame && e.visit != visit) return false;
        e.frame = frame;
        e.visit = visit;
        return true;
      }
    m_entries.push_back({edge, frame, visit});
    return true;
  }

 private:
  struct Entry {
    int edge;
    uint64_t frame;
    uint64_t visit;
  };
  // One entry per edge ever claimed (a few keys), reused from frame to frame.
  std::vector<Entry> m_entries;
};

}  // namespace tarnel::fsm

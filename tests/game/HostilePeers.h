#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include <tarnel/engine/services/WebRequests.h>
#include "tests/engine/services/WebRequestTestPeer.h"

namespace online_test {

// A peer that misbehaves in one way, and the words that the failure it causes logs.
struct HostileCase {
  const char* label;
  tarnel::test::HostilePeer::Behaviour behaviour;
  size_t bytes;
  const char* logged;
};

// The limits the cases are written for: short enough that a silent peer times out quickly,
// and a response cap that the peer sending too much overruns.
inline void UseHostilePeerLimits(tarnel::WebRequestSettings& settings) {
  settings.totalTimeoutMs = 600;
  settings.maxResponseBytes = 4096;
}

// Every way a game request to the network can go wrong, for a parameterised test.
inline const HostileCase kHostilePeers[] = {
    {"NeverAnswers", tarnel::test::HostilePeer::Behaviour::Silent, 0, "timed out"},
    {"ResetsTheConnection", tarnel::test::HostilePeer::Behaviour::Reset, 0,
     "Connection reset by peer"},
    {"SendsTooMuch", tarnel::test::HostilePeer::Behaviour::BodyUntilClose, 64 * 1024,
     "larger than 4096 bytes"},
    {"AnswersWithoutJson", tarnel::test::HostilePeer::Behaviour::BodyUntilClose, 16, "not JSON"},
};

inline std::string HostileCaseName(const ::testing::TestParamInfo<HostileCase>& info) {
  return info.param.label;
}

}  // namespace online_test

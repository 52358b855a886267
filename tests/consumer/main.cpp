// Links the installed engine and game libraries: runs a routine on the headless host and
// computes a tamper hash the way the player record does.
#include <cstdio>

#include "engine/core/HeadlessHost.h"
#include "game/Common/MD5.h"

namespace {
class Counter : public tarnel::Component {
 public:
  int frames = 0;
  void OnStart() override { StartRoutine(Count()); }

 private:
  tarnel::Routine Count() {
    for (;;) {
      ++frames;
      co_await tarnel::NextFrame();
    }
  }
};
}  // namespace

int main() {
  tarnel::HeadlessHost host;
  auto* counter = host.engine().CreateSceneObject("counter")->AddComponent<Counter>();
  host.StepFrames(10);
  const std::string hash = MD5::MD5HexUtf8("Player");
  std::printf("frames: %d\nmd5: %s\n", counter->frames, hash.c_str());
  return counter->frames == 10 && hash.size() == 32 ? 0 : 1;
}

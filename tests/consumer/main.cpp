// Links the installed engine and game libraries: runs a routine on the headless host and
// computes a tamper hash the way the player record does.
#include <cstdio>

#include <tarnel/base/Md5.h>
#include <tarnel/engine/core/HeadlessHost.h>
#include <tarnel/game/Common/MD5.h>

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
  const std::u16string hash = tarnel::game::MD5::MD5Sum(u"Player");
  const bool same = tarnel::Md5Hex("Player") == "636da1d35e805b00eae0fcd8333f9234" &&
                    hash == u"636da1d35e805b00eae0fcd8333f9234";
  std::printf("frames: %d\nmd5 agrees: %s\n", counter->frames, same ? "yes" : "no");
  return counter->frames == 10 && same ? 0 : 1;
}

#pragma once

#include <array>
#include <cstdint>
#include <string>

#include <tarnel/platform/fsm/Action.h>
#include <tarnel/platform/fsm/ObjectParam.h>
#include <tarnel/platform/fsm/Param.h>

namespace tarnel {
class Collider;
}

namespace tarnel::fsm {

enum class OverlapWatch {
  Begin,  // an overlap that began in this frame: reported once, while it lasts
  While,  // every frame of an overlap
};

// Watches every frame whether the Collider of `collider` (the machine's own object when it
// names nothing) overlaps a live collider of `group`. On an overlap it stores the other
// object in `store`, switches it off with `switchOff` (a pickup taken: back to its pool) and
// sends `event`. With `watch` Begin an overlap is reported when it begins, once while it lasts,
// however often the state is entered meanwhile (up to 16 at a time are told apart). Never
// finishes; allocates nothing.
class Overlap : public Action {
 public:
  Overlap() { Reset(); }

  ObjectParam collider;
  std::string group;
  OverlapWatch watch;
  EventRef event;
  VarRef<Ref<Object>> store;
  bool switchOff;

  void Reset() override;
  void Bind(Binder& b) override;
  void OnEnter() override;
  void OnUpdate() override { Check(); }

 private:
  void Check();
  static constexpr size_t kKept = 16;
  std::array<const Collider*, kKept> m_before{};  // overlapping in the previous check
  size_t m_beforeCount = 0;
};

}  // namespace tarnel::fsm

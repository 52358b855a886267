#pragma once

#include <tarnel/platform/fsm/Action.h>
#include <tarnel/platform/fsm/Param.h>
#include <tarnel/platform/input/KeyCode.h>

namespace tarnel::fsm {

// Reads how far the player leans the game, -1 (left) to 1 (right), into `store` every frame:
// the device's tilt (with `useDevice`), a lean held on a TiltPad, and the keys (a negative or
// positive key held counts as a full lean that way). Never finishes.
class ReadTilt : public Action {
 public:
  ReadTilt() { Reset(); }

  VarRef<float> store;
  Param<bool> useDevice;
  KeyCode negativeKey, negativeKeyAlt, positiveKey, positiveKeyAlt;

  void Reset() override;
  void Bind(Binder& b) override;
  void OnEnter() override { Read(); }
  void OnUpdate() override { Read(); }

 private:
  void Read();
};

// Stores the length of the last frame step in seconds (game time, or real time with
// `realTime`) every frame, for expressions that integrate (`x += v * dt`). Never finishes.
class ReadFrameTime : public Action {
 public:
  ReadFrameTime() { Reset(); }

  VarRef<float> store;
  bool realTime;

  void Reset() override;
  void Bind(Binder& b) override;
  void OnEnter() override { Read(); }
  void OnUpdate() override { Read(); }

 private:
  void Read();
};

}  // namespace tarnel::fsm

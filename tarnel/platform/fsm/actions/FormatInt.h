#pragma once

#include <cstdint>
#include <string>

#include <tarnel/platform/fsm/Action.h>
#include <tarnel/platform/fsm/Param.h>

namespace tarnel::fsm {

// Writes `value` as decimal digits, between `prefix` and `suffix`, into the text variable
// `text` (a score into the text a label shows), on entry and, with `everyFrame`, in every
// frame until the state is left.
class FormatInt : public Action {
 public:
  FormatInt() { Reset(); }

  Param<int32_t> value;
  Param<std::u16string> prefix;
  Param<std::u16string> suffix;
  VarRef<std::u16string> text;
  bool everyFrame;

  void Reset() override;
  void Bind(Binder& b) override;
  void OnEnter() override;
  void OnUpdate() override { Apply(); }

 private:
  void Apply();
};

}  // namespace tarnel::fsm

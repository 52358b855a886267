#pragma once

#include <string>

#include <tarnel/platform/fsm/Action.h>
#include <tarnel/platform/fsm/expr/Program.h>

namespace tarnel::fsm {

// Runs assignments over the machine's variables (and the globals), on entry and, with
// `everyFrame`, in every frame: "lane = (lane + rand(1, 2)) % 3; fast = fallTime < 0.55".
// The text is checked when the scene file is read (against the variables the file declares)
// and compiled when the machine starts; a frame runs the compiled program, which looks
// nothing up and allocates nothing. The language is in docs/fsm.md.
class Compute : public Action {
 public:
  Compute() { Reset(); }
  explicit Compute(std::string text) : Compute() { expression = std::move(text); }

  std::string expression;
  bool everyFrame;

  void Reset() override {
    expression.clear();
    everyFrame = false;
  }
  void Bind(Binder& b) override;
  void OnEnter() override;
  void OnUpdate() override { Run(); }

 private:
  void Run();
  expr::Program m_program;
};

}  // namespace tarnel::fsm

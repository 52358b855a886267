#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <tarnel/base/Result.h>

namespace tarnel::fsm {
struct Variable;
}

namespace tarnel::fsm::expr {

// The value types of expressions: machine variables of these types (and the x, y, z of a
// vector variable, which read and write as floats) take part; text and objects do not.
enum class ValueType { Bool, Int, Float };

std::string_view ValueTypeName(ValueType type);

// One step of a compiled expression. The program works on a stack of cells; jumps name the
// index of the next step to run.
enum class OpCode : uint8_t {
  PushInt,
  PushFloat,  // a constant
  LoadBool,
  LoadInt,
  LoadFloat,
  LoadAxis,  // a variable (LoadAxis: vector `axis`)
  StoreBool,
  StoreInt,
  StoreFloat,
  StoreAxis,
  IntToFloat,
  FloatToInt,
  RoundToInt,
  NegInt,
  NegFloat,
  Not,
  AddInt,
  SubInt,
  MulInt,
  DivInt,
  ModInt,
  AddFloat,
  SubFloat,
  MulFloat,
  DivFloat,
  ModFloat,
  LessInt,
  LessEqInt,
  GreaterInt,
  GreaterEqInt,
  EqualInt,
  NotEqualInt,
  LessFloat,
  LessEqFloat,
  GreaterFloat,
  GreaterEqFloat,
  EqualFloat,
  NotEqualFloat,
  EqualBool,
  NotEqualBool,
  AbsInt,
  AbsFloat,
  MinInt,
  MinFloat,
  MaxInt,
  MaxFloat,
  ClampInt,
  ClampFloat,
  RandInt,
  RandFloat,
  Jump,              // to `target`
  JumpIfFalse,       // pops the condition
  JumpIfFalseOrPop,  // `&&`: false stays as the result and jumps; true is popped
  JumpIfTrueOrPop,   // `||`
};

struct Op {
  OpCode code;
  uint8_t axis = 0;    // LoadAxis / StoreAxis: 0 x, 1 y, 2 z
  int32_t target = 0;  // jumps
  int32_t intValue = 0;
  float floatValue = 0;
  Variable* variable = nullptr;
};

// A compiled expression (one or more assignments): a postfix program over machine variables.
// Running it allocates nothing: the stack is sized when the program is made.
class Program {
 public:
  Program() = default;
  Program(std::vector<Op> ops, int stackDepth);

  // Runs every assignment in order. A division by zero stops the run there (the assignments
  // before it have been made) and comes back as the failure.
  Result<void> Run(std::mt19937& random);

  const std::vector<Op>& ops() const { return m_ops; }
  bool empty() const { return m_ops.empty(); }

 private:
  union Cell {
    int32_t i;
    float f;
  };
  std::vector<Op> m_ops;
  std::vector<Cell> m_stack;
};

}  // namespace tarnel::fsm::expr

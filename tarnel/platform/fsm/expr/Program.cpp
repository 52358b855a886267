/*
 * Runs a compiled expression as a list of operations on a small stack of cells. Pushes and loads
 * add a cell, operators replace their operands with one result, and stores pop a value into a
 * variable. Jumps move the operation index, which gives branches and short-circuit logic. Cells
 * carry no type tag, so the operation codes alone decide whether i or f is read; bools live in i
 * as 0 or 1.
 */
#include <tarnel/platform/fsm/expr/Program.h>

#include <algorithm>
#include <cmath>

#include <tarnel/platform/fsm/Variable.h>

namespace tarnel::fsm::expr {

std::string_view ValueTypeName(ValueType type) {
  switch (type) {
    case ValueType::Bool:
      return "bool";
    case ValueType::Int:
      return "int";
    case ValueType::Float:
      return "float";
  }
  return "?";
}

// At least one cell is allocated because Run forms references to cell 0 even while the stack is
// empty. Run checks no bounds, so stackDepth must cover the deepest point the operations reach.
Program::Program(std::vector<Op> ops, int stackDepth)
    : m_ops(std::move(ops)), m_stack(static_cast<size_t>(std::max(stackDepth, 1))) {}

namespace {

// Integers wrap on overflow instead of being undefined.
int32_t Wrap(int64_t v) {
  // Going through unsigned keeps the low 32 bits: 2147483647 + 1 becomes -2147483648.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

// Division rounds down and the remainder takes the divisor's sign, so (lane - 1) % 3 is 2 for
// lane 0: steps along a ring wrap without a test.
int32_t FloorDiv(int32_t a, int32_t b) {
  // INT32_MIN / -1 does not fit in 32 bits and would be undefined, so the negation is done in 64
  // bits and wrapped. The caller must rule out b == 0.
  if (b == -1) return Wrap(-static_cast<int64_t>(a));
  int32_t q = a / b;
  // C++ division truncates toward zero, so an inexact quotient of operands with opposite signs is
  // one too high: -7 / 3 gives -2, corrected to -3.
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}
int32_t FloorMod(int32_t a, int32_t b) {
  // A remainder by -1 is 0 for every a, and INT32_MIN % -1 would be undefined.
  if (b == -1) return 0;
  int32_t r = a % b;
  if (r != 0 && ((r < 0) != (b < 0))) r += b;
  return r;
}
float FloorMod(float a, float b) {
  float r = std::fmod(a, b);
  if (r != 0 && ((r < 0) != (b < 0))) r += b;
  return r;
}
// Toward zero, held to the int range (NaN reads as 0).
int32_t ToInt(float f) {
  if (!(f == f)) return 0;
  // The limit as a float is really 2147483648, so each float that passes both tests fits; casting
  // one outside the range would be undefined.
  if (f >= 2147483647.0f) return INT32_MAX;
  if (f <= -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(f);
}

float& Axis(Vector3& v, uint8_t axis) {
  return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

}  // namespace

// Stores take effect at once, so a failure partway leaves earlier assignments in place: "a = 1; b
// = 1 / 0" still sets a. The stack belongs to the Program and is reused, so two runs of one
// Program must not overlap.
Result<void> Program::Run(std::mt19937& random) {
  Cell* const stack = m_stack.data();
  int top = -1;  // index of the top cell
  const Op* const ops = m_ops.data();
  const int32_t count = static_cast<int32_t>(m_ops.size());
  for (int32_t pc = 0; pc < count; ++pc) {
    const Op& op = ops[pc];
    // Both references are bound before the operation moves top, so a still names the result cell
    // after --top. The index guards keep them inside the stack when it holds fewer than two
    // values.
    Cell& a = stack[top > 0 ? top - 1 : 0];  // second from the top (binary operations)
    Cell& t = stack[top >= 0 ? top : 0];     // the top
    switch (op.code) {
      case OpCode::PushInt:
        stack[++top].i = op.intValue;
        break;
      case OpCode::PushFloat:
        stack[++top].f = op.floatValue;
        break;
      case OpCode::LoadBool:
        stack[++top].i = op.variable->boolValue ? 1 : 0;
        break;
      case OpCode::LoadInt:
        stack[++top].i = op.variable->intValue;
        break;
      case OpCode::LoadFloat:
        stack[++top].f = op.variable->floatValue;
        break;
      case OpCode::LoadAxis:
        stack[++top].f = Axis(op.variable->vectorValue, op.axis);
        break;
      case OpCode::StoreBool:
        op.variable->boolValue = stack[top--].i != 0;
        break;
      case OpCode::StoreInt:
        op.variable->intValue = stack[top--].i;
        break;
      case OpCode::StoreFloat:
        op.variable->floatValue = stack[top--].f;
        break;
      case OpCode::StoreAxis:
        Axis(op.variable->vectorValue, op.axis) = stack[top--].f;
        break;
      case OpCode::IntToFloat:
        t.f = static_cast<float>(t.i);
        break;
      case OpCode::FloatToInt:
        t.i = ToInt(t.f);
        break;
      case OpCode::RoundToInt:
        // std::round takes halves away from zero: 2.5 gives 3 and -2.5 gives -3.
        t.i = ToInt(std::round(t.f));
        break;
      case OpCode::NegInt:
        t.i = Wrap(-static_cast<int64_t>(t.i));
        break;
      case OpCode::NegFloat:
        t.f = -t.f;
        break;
      case OpCode::Not:
        t.i = t.i == 0 ? 1 : 0;
        break;
      case OpCode::AddInt:
        a.i = Wrap(int64_t{a.i} + t.i), --top;
        break;
      case OpCode::SubInt:
        a.i = Wrap(int64_t{a.i} - t.i), --top;
        break;
      case OpCode::MulInt:
        a.i = Wrap(int64_t{a.i} * t.i), --top;
        break;
      case OpCode::DivInt:
        // Tested before FloorDiv, since an integer division by zero is undefined.
        if (t.i == 0) return Fail("division by zero");
        a.i = FloorDiv(a.i, t.i), --top;
        break;
      case OpCode::ModInt:
        if (t.i == 0) return Fail("remainder of a division by zero");
        a.i = FloorMod(a.i, t.i), --top;
        break;
      case OpCode::AddFloat:
        a.f = a.f + t.f, --top;
        break;
      case OpCode::SubFloat:
        a.f = a.f - t.f, --top;
        break;
      case OpCode::MulFloat:
        a.f = a.f * t.f, --top;
        break;
      case OpCode::DivFloat:
        // Negative zero compares equal to 0 and fails here too.
        if (t.f == 0) return Fail("division by zero");
        a.f = a.f / t.f, --top;
        break;
      case OpCode::ModFloat:
        if (t.f == 0) return Fail("remainder of a division by zero");
        a.f = FloorMod(a.f, t.f), --top;
        break;
      case OpCode::LessInt:
        a.i = a.i < t.i, --top;
        break;
      case OpCode::LessEqInt:
        a.i = a.i <= t.i, --top;
        break;
      case OpCode::GreaterInt:
        a.i = a.i > t.i, --top;
        break;
      case OpCode::GreaterEqInt:
        a.i = a.i >= t.i, --top;
        break;
      case OpCode::EqualInt:
      case OpCode::EqualBool:
        a.i = a.i == t.i, --top;
        break;
      case OpCode::NotEqualInt:
      case OpCode::NotEqualBool:
        a.i = a.i != t.i, --top;
        break;
      case OpCode::LessFloat:
        // The operands are read from f but the result goes to i, where Not, StoreBool and the
        // conditional jumps look for it.
        a.i = a.f < t.f, --top;
        break;
      case OpCode::LessEqFloat:
        a.i = a.f <= t.f, --top;
        break;
      case OpCode::GreaterFloat:
        a.i = a.f > t.f, --top;
        break;
      case OpCode::GreaterEqFloat:
        a.i = a.f >= t.f, --top;
        break;
      case OpCode::EqualFloat:
        a.i = a.f == t.f, --top;
        break;
      case OpCode::NotEqualFloat:
        a.i = a.f != t.f, --top;
        break;
      case OpCode::AbsInt:
        // INT32_MIN has no positive counterpart and wraps back to itself.
        t.i = t.i < 0 ? Wrap(-static_cast<int64_t>(t.i)) : t.i;
        break;
      case OpCode::AbsFloat:
        t.f = std::fabs(t.f);
        break;
      case OpCode::MinInt:
        a.i = std::min(a.i, t.i), --top;
        break;
      case OpCode::MinFloat:
        a.f = std::min(a.f, t.f), --top;
        break;
      case OpCode::MaxInt:
        a.i = std::max(a.i, t.i), --top;
        break;
      case OpCode::MaxFloat:
        a.f = std::max(a.f, t.f), --top;
        break;
      case OpCode::ClampInt:
      case OpCode::ClampFloat: {
        // value, low, high: a high below the low is taken as the low
        Cell& value = stack[top - 2];
        const Cell low = stack[top - 1], high = t;
        if (op.code == OpCode::ClampInt)
          value.i = std::max(low.i, std::min(value.i, std::max(low.i, high.i)));
        else
          value.f = std::max(low.f, std::min(value.f, std::max(low.f, high.f)));
        // The result replaced the lowest of the three cells, so dropping two leaves it on top.
        // With value 10, low 4 and high 2, the high becomes 4 and so does the result.
        top -= 2;
        break;
      }
      case OpCode::RandInt: {
        // As PickRandomInt draws, so a machine moved from one to the other rolls the same.
        const auto [low, high] = std::minmax(a.i, t.i);
        // Both ends can be drawn, and minmax accepts them in either order: 5 and 2 draw from 2 to
        // 5.
        std::uniform_int_distribution<int32_t> pick(low, high);
        a.i = pick(random), --top;
        break;
      }
      case OpCode::RandFloat: {
        const auto [low, high] = std::minmax(a.f, t.f);
        std::uniform_real_distribution<float> pick(low, high);
        // Equal bounds give that value without advancing the generator.
        a.f = low == high ? low : pick(random), --top;
        break;
      }
      case OpCode::Jump:
        // The loop's ++pc follows, so the index is set one short of the target; a target equal to
        // count ends the run.
        pc = op.target - 1;
        break;
      case OpCode::JumpIfFalse:
        if (stack[top--].i == 0) pc = op.target - 1;
        break;
      case OpCode::JumpIfFalseOrPop:
        // A false left side stays as the result while the jump skips the right side; a true one is
        // popped to make room for the right side's value.
        if (t.i == 0)
          pc = op.target - 1;
        else
          --top;
        break;
      case OpCode::JumpIfTrueOrPop:
        // The mirror case: a true value is kept and jumps, a false one is dropped.
        if (t.i != 0)
          pc = op.target - 1;
        else
          --top;
        break;
    }
  }
  return Ok();
}

}  // namespace tarnel::fsm::expr

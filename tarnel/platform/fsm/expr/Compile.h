#pragma once

#include <functional>
#include <string_view>

#include <tarnel/base/Result.h>
#include <tarnel/platform/fsm/expr/Program.h>

namespace tarnel::fsm::expr {

// What a variable name in an expression stands for.
struct NameSlot {
  ValueType type = ValueType::Int;
  Variable* variable = nullptr;  // null when the text is only being checked
  int axis = -1;                 // 0..2: the x, y or z of a vector variable
};

// Finds a name ("lane", or "spot.x" for a vector's component); a failure says why not.
using NameLookup = std::function<Result<NameSlot>(std::string_view name)>;

// Compiles one or more assignments, separated by ';':
//   lane = (lane + rand(1, 2)) % 3; fast = fallTime < 0.55
// Operators, loosest first: ?: || && (== !=) (< <= > >=) (+ -) (* / %) and unary - !;
// functions min, max, abs, clamp, rand(a, b), int (toward zero), round, float; the
// assignments = += -= *= /= %=. Types are checked as the text is compiled: an int meets a
// float as a float, a float goes into an int only through int() or round(), bools mix with
// neither. A failure names the 1-based column where the text goes wrong.
Result<Program> Compile(std::string_view text, const NameLookup& lookup);

}  // namespace tarnel::fsm::expr

// The expression language of the Compute action: values as compiled and run over variables,
// and texts refused with the column and reason.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include <tarnel/platform/fsm/Variable.h>
#include <tarnel/platform/fsm/expr/Compile.h>
#include <tarnel/platform/fsm/expr/Names.h>

namespace tarnel::fsm::expr {
namespace {

// Holds one variable of each kind the expressions meet, plus a text one they must refuse. Each
// test gets a fresh set, but the rows of a table share it, so a value written by one row is still
// there for the next.
struct Expressions : ::testing::Test {
  Expressions() {
    vars.AddInt("i", 0);
    vars.AddInt("lane", 0);
    vars.AddInt("n", 7);
    vars.AddFloat("f", 0);
    vars.AddFloat("x", 2.5f);
    vars.AddBool("b", false);
    vars.AddBool("yes", true);
    vars.AddVector("spot", {1, 2, 3});
    vars.AddText("label", u"hi");
  }
  // Names are resolved while compiling. VariablePart cuts spot.x down to spot for the lookup, and
  // SlotOf gets the full name so that it can pick the part. The program is later run with nothing
  // but the random source, so it reaches the variables through these slots and has to be run while
  // vars exists.
  Result<Program> Make(const std::string& text) {
    return Compile(text, [this](std::string_view name) -> Result<NameSlot> {
      Variable* v = vars.Find(VariablePart(name));
      if (!v) return Fail("no variable '" + std::string(VariablePart(name)) + "'");
      return SlotOf(name, v, v->type);
    });
  }
  // The ASSERTs return from this helper only. The calling test goes on and compares whatever value
  // the variable still holds.
  void Run(const std::string& text) {
    auto program = Make(text);
    ASSERT_TRUE(program) << text << ": " << program.error().message;
    auto ran = program->Run(random);
    ASSERT_TRUE(ran) << text << ": " << ran.error().message;
  }
  // The lookup is not checked for null, so the name must be one the constructor added.
  int32_t Int(const char* name) { return vars.Find(name)->intValue; }
  float Float(const char* name) { return vars.Find(name)->floatValue; }
  bool Bool(const char* name) { return vars.Find(name)->boolValue; }

  VariableSet vars;
  std::mt19937 random{7};
};

// Division rounds down: -7 / 2 is -4, and 7 % -3 is 7 - (-3 * -3) = -2. That makes (lane - 1) % 3
// step backwards round a ring, from 0 to 2. The conversions differ: int(2.5 * 3) cuts 7.5 to 7,
// int(-2.5) gives -2, and round(2.5) gives 3.
TEST_F(Expressions, IntegerResults) {
  struct Case {
    const char* text;
    // The smallest int is spelled as -2147483647 - 1 because its digits alone do not fit an int.
    // Dividing it by -1 has no answer in 32 bits, and in C++ that is undefined, so the language
    // has to define it as wrapping to itself.
    int32_t expected;
  } cases[] = {
      {"i = 1 + 2 * 3", 7},
      {"i = (1 + 2) * 3", 9},
      {"i = 7 / 2", 3},
      {"i = -7 / 2", -4},  // division rounds down ...
      {"i = -1 % 3", 2},   // ... and the remainder takes the divisor's sign
      {"i = 7 % -3", -2},
      {"i = (lane - 1) % 3", 2},
      {"i = n % 3 + n / 3", 3},
      {"i = min(n, 3) + max(n, 3)", 10},
      {"i = abs(-n)", 7},
      {"i = clamp(n, 0, 2)", 2},
      {"i = clamp(-5, 0, 2)", 0},
      {"i = int(x * 3)", 7},  // toward zero
      {"i = int(-x)", -2},
      {"i = round(x)", 3},
      {"i = yes ? 4 : 5", 4},
      {"i = b ? 4 : n > 6 ? 6 : 5", 6},
      {"i = 2147483647 + 1", -2147483647 - 1},  // wraps
      {"i = (-2147483647 - 1) / -1", -2147483647 - 1},
      {"i = n; i += 3; i *= 2", 20},
      {"i = 5; i -= n; i %= 4", 2},
      {"i = int(spot.z) + 1", 4},
  };
  for (const Case& c : cases) {
    Run(c.text);
    // The compound rows can be followed by hand: 7 + 3 = 10, times 2 is 20; and 5 - 7 = -2, whose
    // remainder by 4 is 2.
    EXPECT_EQ(Int("i"), c.expected) << c.text;
  }
}

// The remainder follows the same rule for floats: -5.5 / 2 rounds down to -3, and -5.5 + 6 = 0.5.
// The result type comes from the operands and not from the target, so 1 / 2 is already 0 before it
// is stored in f.
TEST_F(Expressions, FloatAndBoolResults) {
  struct Case {
    const char* text;
    float expected;
  } floats[] = {
      {"f = x * 2", 5.0f},  // an int meets a float as a float
      {"f = 1 / 2", 0.0f},  // int / int stays int
      {"f = 1 / 2.0", 0.5f},
      {"f = float(n) / 2", 3.5f},
      {"f = max(x - 0.06, 0.55)", 2.44f},
      {"f = -5.5 % 2", 0.5f},
      {"f = n", 7.0f},
      {"f = 1.5e2", 150.0f},
      {"spot.x = lane * 220 - 220; f = spot.x", -220.0f},
  };
  for (const auto& c : floats) {
    Run(c.text);
    // Allows for the last bits of rounding, which max(2.5 - 0.06, 0.55) needs to match 2.44.
    EXPECT_FLOAT_EQ(Float("f"), c.expected) << c.text;
  }
  // The order of these rows matters. The fourth reads b and expects it to be false, which the
  // third row has just made it.
  struct BoolCase {
    const char* text;
    bool expected;
  } bools[] = {
      {"b = n > 6 && x < 3", true}, {"b = !yes || n == 7.0", true}, {"b = n != 7", false},
      {"b = yes == !b", true},      {"b = 1 < 2 && 2 < 1", false},
  };
  for (const auto& c : bools) {
    Run(c.text);
    EXPECT_EQ(Bool("b"), c.expected) << c.text;
  }
  // && and || stop at their answer: the division on the right is never made.
  Run("b = false && n / 0 > 1");
  // b was false already, so the real proof is that Run did not report a division by zero.
  EXPECT_FALSE(Bool("b"));
  Run("b = true || n / 0 > 1");
  EXPECT_TRUE(Bool("b"));
}

TEST_F(Expressions, RandomRollsAreInRangeAndFollowTheSeed) {
  // Seeded like the fixture's own source, so the two produce the same numbers as long as both use
  // up equally many.
  std::mt19937 same{7};
  std::uniform_int_distribution<int32_t> pick(1, 2);
  for (int k = 0; k < 50; ++k) {
    Run("i = rand(1, 2)");
    // The same draw PickRandomInt makes: a machine moved from one to the other rolls alike.
    EXPECT_EQ(Int("i"), pick(same));
    Run("f = rand(0.5, 1.5)");
    EXPECT_GE(Float("f"), 0.5f);
    EXPECT_LE(Float("f"), 1.5f);
    // Keeps the two sources in step. This holds only while a float roll takes exactly one number
    // from the source; otherwise the int comparison drifts in the next round.
    same.discard(1);  // the float roll
  }
}

TEST_F(Expressions, DivisionByZeroFailsWithTheEarlierAssignmentsMade) {
  // lane is 0, so the second assignment fails. i keeps the 5 from the first, n keeps its 7, and
  // the third is not reached.
  auto program = Make("i = 5; n = n / lane; i = 9");
  ASSERT_TRUE(program);
  auto ran = program->Run(random);
  ASSERT_FALSE(ran);
  EXPECT_EQ(ran.error().message, "division by zero");
  EXPECT_EQ(Int("i"), 5);
  EXPECT_EQ(Int("n"), 7);
  // A float remainder by zero compiles and fails only when run, where plain floating-point
  // arithmetic would give a NaN.
  ASSERT_TRUE(Make("f = x % 0.0"));
  EXPECT_FALSE(Make("f = x % 0.0")->Run(random));
}

// Columns count from 1, and an end that comes too early is one past the text: "i = " has 4
// characters, so column 5. An operand of the wrong type is marked at the operand (the yes in n +
// yes, column 9), while two sides that disagree are marked at the operator.
TEST_F(Expressions, BadTextsAreRefusedWithWhereAndWhy) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"", "the expression is empty"},
      {"i = ", "column 5: expected a number, a variable or '(', found the end"},
      {"i + 1", "column 3: expected '=' (or +=, -=, *=, /=, %=), found '+'"},
      {"3 = i", "column 1: expected a variable to assign, found '3'"},
      {"i = (1 + 2", "column 11: expected ')', found the end"},
      {"i = 1 2", "column 7: expected ';' or the end, found '2'"},
      {"i = 1 $ 2", "column 7: unexpected '$'"},
      {"i = 12ab", "column 5: '12ab' is not a number"},
      {"i = 99999999999", "column 5: 99999999999 is too large for an int"},
      {"i = nope + 1", "column 5: no variable 'nope'"},
      {"i = x",
       "column 5: 'i' is an int and the value is a float; make it an int with int(...) "
       "or round(...)"},
      {"i = yes", "column 5: 'i' is int and the value is bool"},
      {"b = n", "column 5: 'b' is bool and the value is int"},
      {"i = n + yes", "column 9: '+' takes numbers, not a bool"},
      {"b = !n", "column 6: '!' takes bools, not int"},
      {"b = yes && n", "column 12: '&&' takes bools, not int"},
      {"b = yes == 1", "column 9: '==' compares a bool with a int"},
      {"i = n ? 1 : 2", "column 5: the condition of '?' is int, not bool"},
      {"i = yes ? 1 : false", "column 9: the two sides of '?' are int and bool"},
      {"i = sqrt(n)",
       "column 5: no function 'sqrt' (min, max, abs, clamp, rand, int, round, "
       "float)"},
      {"i = min(n)", "column 5: min takes 2 arguments, not 1"},
      {"i = label",
       "column 5: 'label' is text; expressions take bool, int and float variables "
       "and a vector's x, y, z"},
      {"f = spot",
       "column 5: 'spot' is a vector; name one of its parts (spot.x, spot.y, "
       "spot.z)"},
      {"f = spot.w", "column 5: a vector has .x, .y and .z, not .w"},
      {"f = x.y", "column 5: 'x' is float; only a vector has .x, .y and .z"},
      {"true = yes", "column 1: cannot assign to true"},
      {"i += x",
       "column 3: 'i' is an int and the value is a float; make it an int with int(...) "
       "or round(...)"},
  };
  for (const Case& c : cases) {
    auto program = Make(c.text);
    ASSERT_FALSE(program) << c.text;
    // The whole message is compared, so any change of wording in the compiler has to be made in
    // the table too.
    EXPECT_EQ(program.error().message, c.message) << c.text;
  }
}

}  // namespace
}  // namespace tarnel::fsm::expr

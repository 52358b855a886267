/*
 * Feeds text to ParseScript and checks the steps and errors that come back; no game runs here. Two
 * tables cover single lines: a good line must give exactly one step with the expected fields, a
 * bad one exactly one error and no step. The tests after them check whole scripts, where bad lines
 * are collected beside the good steps and line numbers must stay those of the text.
 */
#include "app/play/PlayScript.h"

#include <gtest/gtest.h>

#include <string>
#include "tests/support/CaseName.h"

namespace tarnel::app {
namespace {

using Kind = ScriptStep::Kind;

// Rows fill these fields by position and stop after the last one they need, so the order of the
// fields matters. The defaults are checked too: they are what a step must hold in the fields its
// kind does not use.
struct GoodLine {
  const char* line;
  Kind kind;
  double seconds = 0;
  int frames = 0;
  const char* path = "";
  KeyCode key = KeyCode::None;
  const char16_t* text = u"";
  bool active = true;
  double timeout = 0;
  const char* name = "";
};

class GoodLines : public ::testing::TestWithParam<GoodLine> {};

TEST_P(GoodLines, ParseToTheirStep) {
  const GoodLine& c = GetParam();
  const Script script = ParseScript(c.line);
  // Must come before the step is read, since steps[0] needs a step to exist. The message after <<
  // is evaluated only on failure, when there is an error to index.
  ASSERT_TRUE(script.errors.empty()) << c.line << ": " << script.errors[0].message;
  ASSERT_EQ(script.steps.size(), 1u);
  const ScriptStep& s = script.steps[0];
  EXPECT_EQ(s.kind, c.kind);
  EXPECT_EQ(s.line, 1);
  EXPECT_DOUBLE_EQ(s.seconds, c.seconds);
  EXPECT_EQ(s.frames, c.frames);
  EXPECT_EQ(s.path, c.path);
  EXPECT_EQ(s.key, c.key);
  EXPECT_EQ(s.text, c.text);
  EXPECT_EQ(s.active, c.active);
  // An expectation without "within" gets kDefaultExpectTimeout, whereas "within 0s" really gives
  // 0. Steps that are not expectations keep 0 as well.
  EXPECT_DOUBLE_EQ(s.timeout, c.timeout);
  EXPECT_EQ(s.name, c.name);
}

// Some rows fix choices between readings. "tap at" alone taps an object whose path is "at", but
// with two numbers after it the step is a point on the screen; the point itself has no column, so
// just its kind is compared. "back" and "escape" both give KeyCode::Escape, and "quick" turns a
// key step into a kind of its own.
INSTANTIATE_TEST_SUITE_P(
    Steps, GoodLines,
    ::testing::Values(
        GoodLine{"wait 1.5s", Kind::WaitSeconds, 1.5},
        GoodLine{"  wait 2 seconds  ", Kind::WaitSeconds, 2},
        GoodLine{"wait 0s", Kind::WaitSeconds, 0},
        GoodLine{"wait 30 frames", Kind::WaitFrames, 0, 30},
        GoodLine{"wait 1 frame", Kind::WaitFrames, 0, 1},
        GoodLine{"tap Canvas/Menu/Play", Kind::Tap, 0, 0, "Canvas/Menu/Play"},
        GoodLine{"tap \"Main Canvas/Play button\"", Kind::Tap, 0, 0, "Main Canvas/Play button"},
        GoodLine{"tap at 0.3 0.62", Kind::TapPoint}, GoodLine{"tap at", Kind::Tap, 0, 0, "at"},
        GoodLine{"press left", Kind::Press, 0, 0, "", KeyCode::LeftArrow},
        GoodLine{"release A", Kind::Release, 0, 0, "", KeyCode::A},
        GoodLine{"key back", Kind::Key, 0, 0, "", KeyCode::Escape},
        GoodLine{"key Enter", Kind::Key, 0, 0, "", KeyCode::Return},
        GoodLine{"key escape quick", Kind::QuickKey, 0, 0, "", KeyCode::Escape},
        GoodLine{"key 7", Kind::Key, 0, 0, "", KeyCode::Alpha7},
        GoodLine{"type \"Ann 2\"", Kind::Type, 0, 0, "", KeyCode::None, u"Ann 2"},
        GoodLine{"type \"é-Ж\"", Kind::Type, 0, 0, "", KeyCode::None, u"é-Ж"},
        GoodLine{"expect text Canvas/Score 10", Kind::ExpectText, 0, 0, "Canvas/Score",
                 KeyCode::None, u"10", true, kDefaultExpectTimeout},
        GoodLine{"expect text Canvas/Status \"Upload \\\"ok\\\"\" within 2.5s", Kind::ExpectText, 0,
                 0, "Canvas/Status", KeyCode::None, u"Upload \"ok\"", true, 2.5},
        GoodLine{"expect text Canvas/Name \"\"", Kind::ExpectText, 0, 0, "Canvas/Name",
                 KeyCode::None, u"", true, kDefaultExpectTimeout},
        GoodLine{"expect text Canvas/T \"\u00e9t\u00e9\"", Kind::ExpectText, 0, 0, "Canvas/T",
                 KeyCode::None, u"\u00e9t\u00e9", true, kDefaultExpectTimeout},
        GoodLine{"expect active Canvas/Pause false within 0s", Kind::ExpectActive, 0, 0,
                 "Canvas/Pause", KeyCode::None, u"", false, 0},
        GoodLine{"expect scene Menu within 10 s", Kind::ExpectScene, 0, 0, "", KeyCode::None, u"",
                 true, 10, "Menu"},
        GoodLine{"expect sound near_miss within 0.5s", Kind::ExpectSound, 0, 0, "", KeyCode::None,
                 u"", true, 0.5, "near_miss"},
        GoodLine{"capture menu-1_en.v2", Kind::Capture, 0, 0, "", KeyCode::None, u"", true, 0,
                 "menu-1_en.v2"}),
    tarnel::test::NamedBy(&GoodLine::line));

struct BadLine {
  const char* line;
  const char* fragment;  // of the message
};

class BadLines : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadLines, AreReportedWithTheirLine) {
  const BadLine& c = GetParam();
  // The comment and the blank line in front push the tested line to number 3, which shows that
  // skipped lines are still counted.
  const Script script = ParseScript(std::string("# a comment\n\n") + c.line + "\n");
  EXPECT_TRUE(script.steps.empty());
  ASSERT_EQ(script.errors.size(), 1u) << c.line;
  EXPECT_EQ(script.errors[0].line, 3);
  EXPECT_NE(script.errors[0].message.find(c.fragment), std::string::npos)
      << c.line << " gave: " << script.errors[0].message;
}

INSTANTIATE_TEST_SUITE_P(
    Steps, BadLines,
    ::testing::Values(
        BadLine{"jump 3", "unknown step \"jump\""}, BadLine{"wait", "duration is missing"},
        BadLine{"wait 3", "needs a unit"}, BadLine{"wait -1s", "not a number"},
        BadLine{"wait 1.5 frames", "whole number"},
        BadLine{"wait 2 hours", "unknown unit \"hours\""}, BadLine{"wait 1e9s", "at most"},
        BadLine{"wait nan s", "not a number"}, BadLine{"wait 1s 2s", "unexpected \"2s\""},
        BadLine{"tap", "needs a scene path"}, BadLine{"tap /Canvas", "not a scene path"},
        BadLine{"tap Canvas//Play", "not a scene path"}, BadLine{"press", "needs a key"},
        BadLine{"tap at 0.5", "needs two fractions of the screen"},
        BadLine{"tap at 1.5 0.5", "not a fraction of the screen"},
        BadLine{"tap at 0.5 -1", "not a fraction of the screen"},
        BadLine{"tap at 0.5 0.5 0.5", "unexpected \"0.5\""},
        BadLine{"press f13", "unknown key \"f13\""},
        BadLine{"key escape slow", "unexpected \"slow\""},
        BadLine{"press escape quick", "unexpected \"quick\""},
        BadLine{"type \"a\\tb\"", "not control characters"}, BadLine{"type \"open", "not closed"},
        BadLine{"expect text Canvas/A \"x\"y", "followed by a blank"},
        BadLine{"expect text Canvas/A \"\\q\"", "unknown escape"},
        BadLine{"expect", "text, active, scene, var, state, position or sound"},
        BadLine{"expect sound", "expect needs a sound's name"},
        BadLine{"expect sound tap 2s", "expected \"within\""},
        BadLine{"expect var Game Run", "a variable's name"},
        BadLine{"expect var Game Run lane", "the expected value"},
        BadLine{"expect state Game", "a machine's name"},
        BadLine{"expect state Game Run", "a state's name"},
        BadLine{"expect position Player 1", "x and y"},
        BadLine{"expect position Player 1 west", "\"west\" is not a number"},
        BadLine{"expect position Player 1 2 near -1", "near needs a distance"},
        BadLine{"expect position Player 1 2 within 1s near 3", "unexpected \"near\""},
        BadLine{"expect colour Canvas/A red", "expect what?"},
        BadLine{"expect text Canvas/A", "the expected text"},
        BadLine{"expect active Canvas/A yes", "true or false"},
        BadLine{"expect scene Menu in 5s", "expected \"within\""},
        BadLine{"expect scene Menu within 5 frames", "unknown unit"},
        BadLine{"capture ../evil", "not a picture name"},
        BadLine{"capture .hidden", "not a picture name"},
        BadLine{"capture a/b", "not a picture name"}),
    tarnel::test::NamedBy(&BadLine::line));

TEST(PlayScript, ReportsEveryBadLineAndKeepsLineNumbers) {
  const Script script = ParseScript("wait 1s\r\nbogus\n\n  # note\ntap A/B\nwait 2 parsecs");
  ASSERT_EQ(script.steps.size(), 2u);
  EXPECT_EQ(script.steps[0].line, 1);
  EXPECT_EQ(script.steps[1].line, 5);
  EXPECT_EQ(script.steps[1].source, "tap A/B");
  ASSERT_EQ(script.errors.size(), 2u);
  EXPECT_EQ(script.errors[0].line, 2);
  EXPECT_EQ(script.errors[1].line, 6);
}

TEST(PlayScript, ExpectationsOfTheGamesLogic) {
  const Script script = ParseScript(
      "expect var Game Run lane 2 within 1s\n"
      "expect state PlayCanvas/Player Steer Idle\n"
      "expect position PlayCanvas/Player -220 -490.5 near 2 within 0.5s\n"
      "expect position \"A B/C\" 0 1e2\n");
  ASSERT_TRUE(script.errors.empty()) << script.errors[0].message;
  ASSERT_EQ(script.steps.size(), 4u);
  const ScriptStep& var = script.steps[0];
  EXPECT_EQ(var.kind, ScriptStep::Kind::ExpectVariable);
  EXPECT_EQ(var.path, "Game");
  EXPECT_EQ(var.machine, "Run");
  EXPECT_EQ(var.variable, "lane");
  // The value stays text, because the parser does not know the variable's type. The runner
  // compares it once it has found the variable, and reports there when the text does not fit the
  // type.
  EXPECT_EQ(var.value, "2");
  EXPECT_EQ(var.timeout, 1);
  const ScriptStep& state = script.steps[1];
  EXPECT_EQ(state.kind, ScriptStep::Kind::ExpectState);
  EXPECT_EQ(state.machine, "Steer");
  EXPECT_EQ(state.name, "Idle");
  EXPECT_EQ(state.timeout, kDefaultExpectTimeout);
  const ScriptStep& position = script.steps[2];
  EXPECT_EQ(position.kind, ScriptStep::Kind::ExpectPosition);
  EXPECT_EQ(position.x, -220);
  EXPECT_EQ(position.y, -490.5);
  EXPECT_EQ(position.tolerance, 2);
  EXPECT_EQ(position.timeout, 0.5);
  EXPECT_EQ(script.steps[3].path, "A B/C");
  // Coordinates may use an exponent: 1e2 is 100. This step names no "near", so the default
  // tolerance applies.
  EXPECT_EQ(script.steps[3].y, 100);
  EXPECT_EQ(script.steps[3].tolerance, kDefaultPositionTolerance);
}

TEST(PlayScript, EmptyTextHasNoSteps) {
  // Neither empty text nor text with just blanks and comments is an error.
  EXPECT_TRUE(ParseScript("").steps.empty());
  EXPECT_TRUE(ParseScript("\n# only a comment\n").errors.empty());
}

}  // namespace
}  // namespace tarnel::app

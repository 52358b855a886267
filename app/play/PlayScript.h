#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <tarnel/platform/input/KeyCode.h>

namespace tarnel::app {

// One timed step of a play script (the language is described in docs/play-scripts.md).
struct ScriptStep {
  enum class Kind {
    WaitSeconds,     // seconds
    WaitFrames,      // frames
    Tap,             // path
    TapPoint,        // x, y: fractions of the screen's width and height from its top left
    Press,           // key
    Release,         // key
    Key,             // key: press, one frame, release
    QuickKey,        // key: press and release before the same frame
    Type,            // text: each character pressed and released
    ExpectText,      // path, text, timeout
    ExpectActive,    // path, active, timeout
    ExpectScene,     // name, timeout
    ExpectVariable,  // path, machine, variable, value, timeout
    ExpectState,     // path, machine, name (the state), timeout
    ExpectPosition,  // path, x, y, tolerance, timeout
    ExpectSound,     // name (the sound), timeout
    Capture,         // name
  };

  Kind kind = Kind::WaitFrames;
  int line = 0;        // 1-based line of the script
  std::string source;  // the line as written, without surrounding blanks
  double seconds = 0;  // WaitSeconds
  int frames = 0;      // WaitFrames
  std::string path;    // scene path ("Canvas/Menu/Play") of Tap and the expectations
  KeyCode key = KeyCode::None;
  std::u16string text;   // Type, ExpectText
  bool active = true;    // ExpectActive
  double timeout = 0;    // seconds of game clock an expectation may take to come true
  std::string name;      // ExpectScene: the scene; ExpectState: the state; ExpectSound: the
                         // sound; Capture: the stem
  std::string machine;   // ExpectVariable, ExpectState: the machine's name on the object
  std::string variable;  // ExpectVariable
  std::string value;     // ExpectVariable: as written (read by the variable's type)
  double x = 0, y = 0;   // ExpectPosition: canvas units from the canvas's centre, y up;
                         // TapPoint: fractions of the screen from its top left
  double tolerance = 0;  // ExpectPosition: how far off the position may be
};

// How far an `expect position` may be off when its line names no `near`.
inline constexpr double kDefaultPositionTolerance = 0.5;

struct ScriptError {
  int line = 0;
  std::string message;
};

struct Script {
  std::vector<ScriptStep> steps;
  // Every line that could not be read, in order; a script with errors is not run.
  std::vector<ScriptError> errors;
};

// Seconds an expectation waits when its line names no `within`.
inline constexpr double kDefaultExpectTimeout = 5;

// Reads a whole script (UTF-8). Blank lines and lines starting with '#' are skipped. Never
// throws: bad lines come back in `errors`, each with its line number and what is wrong.
Script ParseScript(std::string_view text);

}  // namespace tarnel::app

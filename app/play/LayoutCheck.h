#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tarnel::app {

// One text that does not sit well on one screen.
struct LayoutFinding {
  std::string scene;     // the scene's name
  std::string screen;    // the panel shown: "Canvas/Panel"
  std::string language;  // a language code of the check
  int width = 0;         // the screen size, pixels
  int height = 0;
  std::string object;   // the label's path from its canvas
  std::string problem;  // what is wrong, in words
  std::string text;     // the label's text (UTF-8)

  std::string ToString() const;
};

struct ScreenSize {
  int width = 0;
  int height = 0;
};

// The nine languages of the tables and the two pseudo-languages (longer, right to left).
std::vector<std::string> LayoutLanguages();
// A tall phone, a taller one and a squat window.
std::vector<ScreenSize> LayoutScreenSizes();

struct LayoutCheckOptions {
  std::vector<std::string> languages = LayoutLanguages();
  std::vector<ScreenSize> sizes = LayoutScreenSizes();
  // Called once per language and size before its scenes are checked (progress, may be empty).
  std::function<void(const std::string& language, ScreenSize size)> onRun;
};

// Loads every scene of the game's build list in every language and size of `options`, shows
// each panel of each canvas in turn (a direct child of a root canvas that holds a text; the
// other panels hidden) and reports each visible text that
// - does not fit its rectangle even at its smallest size (it is shortened with an ellipsis),
//   or runs out of it,
// - breaks a line inside a word,
// - is cut by the screen's edge or by a mask above it,
// - overlaps another text or a control it does not belong to (and each pair of controls that
//   overlap).
// Nothing is written outside a scratch data folder of its own; the game talks to no server.
std::vector<LayoutFinding> CheckLayout(const LayoutCheckOptions& options = {});

}  // namespace tarnel::app

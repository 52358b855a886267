/*
 * Turns the text of a play script into a list of steps, one per line, without running anything.
 * Each line that is neither blank nor a `#` comment is cut into words by Tokenize; ParseStep then
 * picks the step by the first word and takes the arguments in order through the cursor `at`, which
 * its helpers advance. A line that fails is recorded with its number and reason, and parsing goes
 * on, so one pass reports every faulty line. Only the form is checked here: whether a path or
 * scene exists is not known yet.
 */
#include "app/play/PlayScript.h"

#include <charconv>
#include <cmath>
#include <optional>

#include <tarnel/base/Utf.h>
#include "app/play/KeyNames.h"

namespace tarnel::app {

namespace {

// Long enough for any session; a larger figure is a typo, not a plan.
constexpr double kMaxSeconds = 24 * 60 * 60;
constexpr int kMaxFrames = 10'000'000;

// `quoted` keeps a quoted word from being read as one of the optional keywords at, quick, near and
// within.
struct Token {
  std::string text;
  bool quoted = false;
};

// The line's blank-separated words; "..." holds blanks, with \" \\ \n \t inside it.
bool Tokenize(std::string_view line, std::vector<Token>& tokens, std::string& error) {
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t') {
      ++i;
      continue;
    }
    Token token;
    // A quote opens a text only at the start of a word; inside one it is an ordinary character, so
    // a"b is a single word. An empty pair of quotes gives an empty token, which is how a script
    // expects an empty text.
    if (line[i] == '"') {
      token.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\') {
          // A backslash as the last character leaves `closed` false, so it is reported as an
          // unclosed text.
          if (i == line.size()) break;
          char e = line[i++];
          if (e == 'n')
            c = '\n';
          else if (e == 't')
            c = '\t';
          else if (e == '"' || e == '\\')
            c = e;
          else {
            error = std::string("unknown escape \\") + e + " in a quoted text";
            return false;
          }
        }
        token.text += c;
      }
      if (!closed) {
        error = "a quoted text is not closed";
        return false;
      }
      // Without this check, "a"b would silently become two words.
      if (i < line.size() && line[i] != ' ' && line[i] != '\t') {
        error = "a quoted text must be followed by a blank";
        return false;
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') token.text += line[i++];
    }
    tokens.push_back(std::move(token));
  }
  return true;
}

// Takes the whole text or nothing: "1.5x" fails because parsing stops before the end, and an empty
// text fails in from_chars. That function also reads "inf" and "nan", hence the test for a finite
// value.
std::optional<double> Number(std::string_view text) {
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < 0)
    return std::nullopt;
  return value;
}

// A number that may be negative: a position.
std::optional<double> SignedNumber(std::string_view text) {
  // Only one minus is taken off; "--5" leaves "-5", which Number refuses.
  const bool negative = !text.empty() && text.front() == '-';
  std::optional<double> value = Number(negative ? text.substr(1) : text);
  if (value && negative) *value = -*value;
  return value;
}

enum class Unit { Seconds, Frames };

// A duration from tokens[at...]: "1.5s", "1.5 s", "2 seconds", "30 frames". Advances `at`.
bool Duration(const std::vector<Token>& tokens, size_t& at, bool framesAllowed, Unit& unit,
              double& amount, std::string& error) {
  if (at >= tokens.size()) {
    error = framesAllowed ? "a duration is missing (for example 1.5s or 30 frames)"
                          : "a duration is missing (for example 2s)";
    return false;
  }
  std::string number = tokens[at].text;
  std::string unitText;
  ++at;
  // "1.5s" is one word, split into "1.5" and "s"; "30 frames" takes its unit from the next word.
  // The Number test makes sure that what stands before the "s" is a figure: "30frames" is not
  // split, and ends as "not a number".
  if (!number.empty() && number.back() == 's' && Number(number.substr(0, number.size() - 1))) {
    unitText = "s";
    number.pop_back();
  } else if (at < tokens.size()) {
    unitText = tokens[at++].text;
  }
  const std::optional<double> value = Number(number);
  if (!value) {
    error = "\"" + number + "\" is not a number of 0 or more";
    return false;
  }
  if (unitText == "s" || unitText == "sec" || unitText == "second" || unitText == "seconds") {
    unit = Unit::Seconds;
    // The limit is 86400 seconds, and that value itself is still accepted.
    if (*value > kMaxSeconds) {
      error = "a duration may be at most " + std::to_string(int(kMaxSeconds)) + " seconds";
      return false;
    }
  } else if (framesAllowed && (unitText == "frame" || unitText == "frames")) {
    unit = Unit::Frames;
    // A fraction such as 1.5 frames is refused rather than rounded, and the upper limit keeps the
    // later cast to int in range.
    if (*value != std::floor(*value) || *value > kMaxFrames) {
      error = "a frame count is a whole number up to " + std::to_string(kMaxFrames);
      return false;
    }
  } else {
    error = unitText.empty() ? "the duration needs a unit" : "unknown unit \"" + unitText + "\"";
    error += framesAllowed ? " (s or frames)" : " (s)";
    return false;
  }
  amount = *value;
  return true;
}

// Refuses "/Play", "Play/" and "Canvas//Play", each of which would hold an empty name. front() and
// back() rely on the test for an empty path coming first.
bool ValidPath(const std::string& path, std::string& error) {
  if (path.empty() || path.front() == '/' || path.back() == '/' ||
      path.find("//") != std::string::npos) {
    error = "\"" + path + "\" is not a scene path (names joined by '/', for example Canvas/Play)";
    return false;
  }
  return true;
}

// Takes 1 to 100 characters. With '/' and a leading '.' ruled out, neither "a/b" nor ".." passes;
// letters outside ASCII fail as well.
bool ValidCaptureName(const std::string& name, std::string& error) {
  bool ok = !name.empty() && name.size() <= 100 && name.front() != '.';
  for (char c : name)
    ok = ok && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                c == '-' || c == '_' || c == '.');
  if (!ok)
    error = "\"" + name +
            "\" is not a picture name (letters, digits, '-', '_' and '.', not starting with '.')";
  return ok;
}

// `within DURATION` at tokens[at], if there.
bool Timeout(const std::vector<Token>& tokens, size_t& at, double& timeout, std::string& error) {
  // Set before anything else, so a line that ends here keeps the default. Any other word left at
  // this point is an error.
  timeout = kDefaultExpectTimeout;
  if (at == tokens.size()) return true;
  if (tokens[at].text != "within" || tokens[at].quoted) {
    error = "expected \"within\" and a duration, found \"" + tokens[at].text + "\"";
    return false;
  }
  ++at;
  Unit unit;
  // Frames are not allowed here: a timeout is given in seconds only.
  return Duration(tokens, at, false, unit, timeout, error);
}

// Needs at least one token, which a trimmed line that is not empty always gives. On failure `step`
// may be partly filled, so the caller must drop it.
bool ParseStep(const std::vector<Token>& tokens, ScriptStep& step, std::string& error) {
  const std::string& verb = tokens[0].text;
  size_t at = 1;
  // Hands out the next token and moves past it, or sets the error and returns null. Callers that
  // get null must leave `error` as it is.
  auto argument = [&](const char* what) -> const Token* {
    if (at < tokens.size()) return &tokens[at++];
    error = verb + " needs " + what;
    return nullptr;
  };
  auto key = [&]() {
    const Token* name = argument("a key (a letter, a digit, space, enter, left, ...)");
    if (!name) return false;
    std::optional<KeyCode> code = KeyFromName(name->text);
    if (!code) {
      error = "unknown key \"" + name->text + "\"";
      return false;
    }
    step.key = *code;
    return true;
  };

  bool ok = false;
  if (verb == "wait") {
    Unit unit;
    double amount = 0;
    ok = Duration(tokens, at, true, unit, amount, error);
    step.kind =
        unit == Unit::Seconds ? ScriptStep::Kind::WaitSeconds : ScriptStep::Kind::WaitFrames;
    step.seconds = unit == Unit::Seconds ? amount : 0;
    step.frames = unit == Unit::Frames ? static_cast<int>(amount) : 0;
  } else if (verb == "tap" && at + 1 < tokens.size() && tokens[at].text == "at" &&
             !tokens[at].quoted) {
    // A point of the screen, for what is drawn over the canvases (an ad, the privacy form).
    step.kind = ScriptStep::Kind::TapPoint;
    // This branch needs a word after `at`, so "tap at" alone taps an object named at, while "tap
    // at 0.5 0.9" means a point.
    ++at;
    ok = true;
    for (double* fraction : {&step.x, &step.y}) {
      const Token* number = argument("two fractions of the screen");
      const std::optional<double> value = number ? Number(number->text) : std::nullopt;
      if (!value || *value > 1) {
        // When the number is missing, `argument` has already set the error; it must not be
        // replaced.
        if (number) error = "\"" + number->text + "\" is not a fraction of the screen (0 to 1)";
        ok = false;
        break;
      }
      *fraction = *value;
    }
  } else if (verb == "tap") {
    step.kind = ScriptStep::Kind::Tap;
    const Token* path = argument("a scene path");
    // The path is stored first and then checked in place; a bad one does no harm since the step is
    // dropped.
    ok = path && ValidPath(step.path = path->text, error);
  } else if (verb == "press" || verb == "release" || verb == "key") {
    step.kind = verb == "press"     ? ScriptStep::Kind::Press
                : verb == "release" ? ScriptStep::Kind::Release
                                    : ScriptStep::Kind::Key;
    ok = key();
    // "quick": down and up both land before one frame, as a fast tap of a device key does.
    if (ok && verb == "key" && at < tokens.size() && tokens[at].text == "quick" &&
        !tokens[at].quoted) {
      step.kind = ScriptStep::Kind::QuickKey;
      ++at;
    }
  } else if (verb == "type") {
    step.kind = ScriptStep::Kind::Type;
    const Token* text = argument("a text");
    if (text) {
      step.text = ToUtf16(text->text);
      ok = true;
      // The tokenizer turns \n and \t into real control characters, so a text such as "a\n" passes
      // there and is refused here. An empty text is accepted.
      for (char16_t c : step.text)
        if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
          error = "type types text, not control characters; \"" + text->text +
                  "\" holds one (press keys with key)";
          ok = false;
          break;
        }
    }
  } else if (verb == "expect") {
    const Token* what = argument("text, active, scene, var, state, position or sound");
    // Failures in this branch return at once: going on to Timeout could overwrite the error with a
    // less fitting one.
    if (!what) return false;
    if (what->text == "text" || what->text == "active") {
      const Token* path = argument("a scene path");
      if (!path || !ValidPath(step.path = path->text, error)) return false;
      // The next word is the value whatever it says, so "expect text Canvas/Title within" expects
      // the text "within" with the default timeout.
      const Token* value = argument(what->text == "text" ? "the expected text" : "true or false");
      if (!value) return false;
      if (what->text == "text") {
        step.kind = ScriptStep::Kind::ExpectText;
        step.text = ToUtf16(value->text);
      } else {
        step.kind = ScriptStep::Kind::ExpectActive;
        if (value->text != "true" && value->text != "false") {
          error = "expect active needs true or false, found \"" + value->text + "\"";
          return false;
        }
        step.active = value->text == "true";
      }
    } else if (what->text == "scene") {
      step.kind = ScriptStep::Kind::ExpectScene;
      const Token* name = argument("a scene name");
      if (!name) return false;
      step.name = name->text;
    } else if (what->text == "sound") {
      step.kind = ScriptStep::Kind::ExpectSound;
      const Token* name = argument("a sound's name");
      if (!name) return false;
      step.name = name->text;
    } else if (what->text == "var" || what->text == "state") {
      const bool isVar = what->text == "var";
      step.kind = isVar ? ScriptStep::Kind::ExpectVariable : ScriptStep::Kind::ExpectState;
      const Token* path = argument("the scene path of the machine's object");
      if (!path || !ValidPath(step.path = path->text, error)) return false;
      const Token* machine = argument("a machine's name");
      if (!machine) return false;
      step.machine = machine->text;
      if (isVar) {
        const Token* variable = argument("a variable's name");
        if (!variable) return false;
        step.variable = variable->text;
        const Token* value = argument("the expected value");
        if (!value) return false;
        // Kept as written, because the variable's type is not known while parsing.
        step.value = value->text;
      } else {
        const Token* state = argument("a state's name");
        if (!state) return false;
        step.name = state->text;
      }
    } else if (what->text == "position") {
      step.kind = ScriptStep::Kind::ExpectPosition;
      const Token* path = argument("a scene path");
      if (!path || !ValidPath(step.path = path->text, error)) return false;
      for (double* coordinate : {&step.x, &step.y}) {
        const Token* number = argument("x and y (canvas units from the canvas's centre)");
        if (!number) return false;
        // Positions count from the canvas's centre and so may be negative, unlike the fractions of
        // "tap at".
        const std::optional<double> value = SignedNumber(number->text);
        if (!value) {
          error = "\"" + number->text + "\" is not a number";
          return false;
        }
        *coordinate = *value;
      }
      step.tolerance = kDefaultPositionTolerance;
      // `near` must come before `within`. "expect position Canvas/Ball -120 40 near 5 within 3s"
      // gives x -120, y 40, tolerance 5 and timeout 3; with the two swapped, "near" is left over
      // and the line fails.
      if (at < tokens.size() && tokens[at].text == "near" && !tokens[at].quoted) {
        ++at;
        const Token* distance = argument("a distance after near");
        if (!distance) return false;
        const std::optional<double> value = Number(distance->text);
        if (!value) {
          error = "near needs a distance of 0 or more, not \"" + distance->text + "\"";
          return false;
        }
        step.tolerance = *value;
      }
    } else {
      error = "expect what? text, active, scene, var, state, position or sound, not \"" +
              what->text + "\"";
      return false;
    }
    ok = Timeout(tokens, at, step.timeout, error);
  } else if (verb == "capture") {
    step.kind = ScriptStep::Kind::Capture;
    const Token* name = argument("a picture name");
    ok = name && ValidCaptureName(step.name = name->text, error);
  } else {
    error = "unknown step \"" + verb + "\" (wait, tap, press, release, key, type, expect, capture)";
    return false;
  }
  // Catches words that no branch took, such as the "quick" in "press a quick", which only `key`
  // understands.
  if (ok && at < tokens.size()) {
    error = "unexpected \"" + tokens[at].text + "\" at the end of the line";
    ok = false;
  }
  return ok;
}

// The '\r' goes from the end as well, so files with Windows line ends parse the same.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

}  // namespace

Script ParseScript(std::string_view text) {
  Script script;
  int number = 0;
  // `start` ends up one past the size after the last line, which stops the loop. A text that ends
  // in a line break gives one more, empty line, and that is skipped.
  for (size_t start = 0; start <= text.size();) {
    ++number;
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = Trim(text.substr(start, end - start));
    start = end + 1;
    // A '#' starts a comment only at the front of a line. In "tap Play # go" it is an ordinary
    // word, and the line fails as having an unexpected "#".
    if (line.empty() || line.front() == '#') continue;
    std::vector<Token> tokens;
    std::string error;
    ScriptStep step;
    // Blank and comment lines are counted too, so the number matches the one an editor shows.
    step.line = number;
    step.source = std::string(line);
    if (Tokenize(line, tokens, error) && ParseStep(tokens, step, error))
      script.steps.push_back(std::move(step));
    else
      script.errors.push_back({number, error});
  }
  return script;
}

}  // namespace tarnel::app

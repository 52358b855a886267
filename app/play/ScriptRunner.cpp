/*
 * Plays a parsed script against a headless engine, step after step, and stops at the first one
 * that fails. Steps act by injecting keys, text and pointer events, then let frames run so that
 * the game reacts. Frame is the single place here that advances the host, so the frame limit, the
 * wait for web transfers and the quit request are handled there. Helpers report by string: empty
 * means success, anything else is the reason, which Run joins with the step's line and source.
 * Expectations run frames and check again until they hold or their time is up.
 */
#include "app/play/ScriptRunner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <set>
#include <system_error>

#include <tarnel/base/Log.h>
#include <tarnel/base/Utf.h>
#include <tarnel/engine/core/HeadlessHost.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/services/Application.h>
#include <tarnel/engine/services/WebRequests.h>
#include <tarnel/engine/ui/RenderService.h>
#include <tarnel/engine/ui/UiService.h>
#include <tarnel/game/Common/CapScreen.h>
#include <tarnel/platform/audio/AudioService.h>
#include <tarnel/platform/fsm/StateMachine.h>
#include <tarnel/platform/input/InputService.h>
#include "app/play/KeyNames.h"
#include "app/play/ScenePath.h"

namespace tarnel::app {

namespace {

constexpr const char* kModule = "Play";
// Long enough for a loopback answer to arrive within a frame or two, short enough that a
// transfer to a dead peer does not slow the clock much.
constexpr int kTransferWaitMs = 20;

std::string Quoted(std::u16string_view text) {
  return "\"" + ToUtf8(text) + "\"";
}

std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g s", seconds);
  return text;
}

// An object counts as within itself. Tap relies on this walk up the parents to accept a hit on a
// button's label as a hit on the button.
bool Within(const SceneObject& object, const SceneObject& ancestor) {
  for (const SceneObject* o = &object; o; o = o->parent())
    if (o == &ancestor) return true;
  return false;
}

// Run uses this to decide whether a quit during the step is a failure, so a new kind of
// expectation has to be added here as well as in RunStep and Expect.
bool IsExpectation(ScriptStep::Kind kind) {
  using Kind = ScriptStep::Kind;
  return kind == Kind::ExpectText || kind == Kind::ExpectActive || kind == Kind::ExpectScene ||
         kind == Kind::ExpectVariable || kind == Kind::ExpectState ||
         kind == Kind::ExpectPosition || kind == Kind::ExpectSound;
}

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// The machine called `name` (its machine name, else its object's name) on the object.
fsm::StateMachine* MachineNamed(const SceneObject& object, std::string_view name) {
  for (fsm::StateMachine* m : object.GetComponents<fsm::StateMachine>())
    if (m->displayName() == name) return m;
  return nullptr;
}

// Why the variable does not hold `expected` (read by the variable's type); empty when it does.
std::string CompareVariable(const fsm::Variable& v, const std::string& expected) {
  using fsm::VariableType;
  // The current value is put into words up front because several cases below return it as the
  // reason for a mismatch. Vectors and objects have no wording here and end in the message after
  // the switch.
  const std::string shown = "is " + [&]() -> std::string {
    switch (v.type) {
      case VariableType::Bool:
        return v.boolValue ? "true" : "false";
      case VariableType::Int:
        return std::to_string(v.intValue);
      case VariableType::Float:
        return Number(v.floatValue);
      case VariableType::Text:
        return Quoted(v.textValue);
      case VariableType::Vector:
      case VariableType::Object:
        break;
    }
    return "";
  }();
  switch (v.type) {
    case VariableType::Bool:
      if (expected != "true" && expected != "false")
        return "it is a bool: expect true or false, not \"" + expected + "\"";
      return v.boolValue == (expected == "true") ? "" : shown;
    case VariableType::Int: {
      int32_t want = 0;
      // The number has to fill the whole string: "12a" parses as 12 but leaves `end` at the 'a',
      // and a value beyond 32 bits sets `ec`. Both are reported as not being an int rather than
      // compared.
      auto [end, ec] = std::from_chars(expected.data(), expected.data() + expected.size(), want);
      if (ec != std::errc() || end != expected.data() + expected.size())
        return "it is an int: \"" + expected + "\" is not one";
      return v.intValue == want ? "" : shown;
    }
    case VariableType::Float: {
      char* end = nullptr;
      // strtod stops at the first character it cannot use, so anything left over rejects the text.
      // An empty string leaves nothing over and needs its own test. The tolerance below is 0.00001
      // for values up to 1 and grows with larger ones: for 2000 it is 0.02.
      const double want = std::strtod(expected.c_str(), &end);
      if (expected.empty() || *end != '\0') return "it is a float: \"" + expected + "\" is not one";
      // A float variable holds a float: compare at its precision.
      return std::fabs(v.floatValue - want) <= 1e-5 * std::max(1.0, std::fabs(want)) ? "" : shown;
    }
    case VariableType::Text:
      return v.textValue == ToUtf16(expected) ? "" : shown;
    case VariableType::Vector:
    case VariableType::Object:
      break;
  }
  return std::string("it is a ") + std::string(fsm::VariableTypeName(v.type)) +
         " variable, which a script cannot compare";
}

}  // namespace

ScriptRunner::ScriptRunner(HeadlessHost& host, ScriptRunOptions options)
    : m_host(host), m_engine(host.engine()), m_options(std::move(options)) {}

double ScriptRunner::Now() const {
  return m_engine.time().realTimeSinceStartUp;
}

bool ScriptRunner::Frame() {
  // Once the run has ended it stays ended: further calls return false without stepping the host.
  if (m_quit || m_limitReached) return false;
  // The limit is tested before stepping, so with a limit of 600 the 600th frame still runs and the
  // 601st call fails. A script that needs exactly 600 frames therefore passes. A limit of 0 or
  // less means none.
  if (m_options.maxFrames > 0 && m_frames >= m_options.maxFrames) {
    m_limitReached = true;
    return false;
  }
  // Virtual frames can pass much faster than real time, so without this pause an expectation could
  // use up its timeout before a web answer had any real time to arrive.
  if (WebRequests* web = m_engine.FindService<WebRequests>(); web && web->activeCount() > 0)
    web->WaitForActivity(kTransferWaitMs);
  m_host.Step();
  ++m_frames;
  // Checked after the step, so the frame in which the game asks to quit is counted but already
  // returns false.
  if (const Application* application = m_engine.FindService<Application>();
      application && application->quitRequested())
    m_quit = true;
  return !m_quit;
}

// Meaningful only after Frame has returned false, since without a quit it assumes the limit was
// the cause.
std::string ScriptRunner::Ended() const {
  if (m_quit) return "the game quit";
  return "the frame limit of " + std::to_string(m_options.maxFrames) + " frames was reached";
}

// Runs up to `count` frames and gives the reason if the run ends early. A count of 0 runs none and
// succeeds.
std::string ScriptRunner::Frames(int count) {
  for (int i = 0; i < count; ++i)
    if (!Frame()) return Ended();
  return {};
}

std::optional<ScriptFailure> ScriptRunner::Run(const Script& script) {
  for (const ScriptStep& step : script.steps) {
    // Catches the steps that follow a quit. If a tap makes the game quit, the tap itself passes
    // below, and the next step is the one reported; if the tap was the last step, the script
    // succeeds.
    if (m_quit || m_limitReached)
      return ScriptFailure{step.line, step.source, Ended() + " before this step"};
    std::string error = RunStep(step);
    // A step whose action made the game quit did what it was asked; an expectation that was
    // still waiting did not.
    const bool expectation = IsExpectation(step.kind);
    // Only a quit is forgiven here. Reaching the frame limit fails whatever kind of step was
    // running.
    if (!error.empty() && (!m_quit || expectation))
      return ScriptFailure{step.line, step.source, std::move(error)};
  }
  return std::nullopt;
}

std::string ScriptRunner::RunStep(const ScriptStep& step) {
  using Kind = ScriptStep::Kind;
  InputService& input = m_engine.Service<InputService>();
  switch (step.kind) {
    case Kind::WaitSeconds: {
      // The clock sums fixed steps; a hair of tolerance keeps 1 s from costing 61 frames.
      const double end = Now() + step.seconds - m_host.fixedStep() * 1e-6;
      // A wait of 0 seconds runs no frame, because `end` then lies just before the present time.
      while (Now() < end)
        if (!Frame()) return Ended();
      return {};
    }
    case Kind::WaitFrames:
      return Frames(step.frames);
    case Kind::Tap:
      return Tap(step);
    case Kind::TapPoint:
      return TapPoint(step);
    case Kind::Press:
      // The key stays down over the following steps until a release, which is how a script holds
      // shift while it presses a letter.
      PressKey(step.key);
      return Frames(1);
    case Kind::Release:
      input.InjectKeyUp(step.key);
      return Frames(1);
    case Kind::Key: {
      PressKey(step.key);
      // The frame between press and release lets the game see the key held. QuickKey leaves it
      // out, so both events reach the same frame.
      if (std::string error = Frames(1); !error.empty()) return error;
      input.InjectKeyUp(step.key);
      return Frames(1);
    }
    case Kind::QuickKey:
      PressKey(step.key);
      input.InjectKeyUp(step.key);
      return Frames(1);
    case Kind::Type:
      // As an input method types: the key where the character has one, and the character.
      for (char16_t c : step.text) {
        // A character without a key of its own is still typed: it goes out as text beside
        // KeyCode::None. Each UTF-16 unit takes two frames, one down and one up, so "abc" takes
        // six.
        const KeyCode key = KeyForCharacter(c).value_or(KeyCode::None);
        input.InjectKeyDown(key);
        input.InjectText(std::u16string_view(&c, 1));
        if (std::string error = Frames(1); !error.empty()) return error;
        input.InjectKeyUp(key);
        if (std::string error = Frames(1); !error.empty()) return error;
      }
      return {};
    case Kind::ExpectText:
    case Kind::ExpectActive:
    case Kind::ExpectScene:
    case Kind::ExpectVariable:
    case Kind::ExpectState:
    case Kind::ExpectPosition:
    case Kind::ExpectSound:
      return Expect(step);
    case Kind::Capture:
      return Capture(step);
  }
  // Reached only by a kind outside the enum, as each case above returns.
  return "unknown step";
}

// A key goes down as on a device keyboard: a character key also types its character, a
// capital while a shift key is held.
void ScriptRunner::PressKey(KeyCode key) {
  InputService& input = m_engine.Service<InputService>();
  // Both key states are read before the injection, so they describe the keyboard as the press
  // finds it.
  const bool shifted = input.GetKey(KeyCode::LeftShift) || input.GetKey(KeyCode::RightShift);
  const bool wasHeld = input.GetKey(key);
  input.InjectKeyDown(key);
  // Pressing a key that is already down types its character no second time; there is no key
  // repeat.
  if (wasHeld) return;
  if (std::optional<char16_t> c = CharacterOfKey(key)) {
    // Shift changes only a to z: 'c' is 2 past 'a' and becomes 'C', 2 past 'A'. Other characters,
    // such as digits, are typed unchanged.
    const char16_t typed = shifted && *c >= u'a' && *c <= u'z' ? *c - u'a' + u'A' : *c;
    input.InjectText(std::u16string_view(&typed, 1));
  }
}

// The object must exist, be active and have a rectangle at the moment of the tap. Nothing is
// waited for here, so a script that taps something still to appear needs an expectation before it.
std::string ScriptRunner::Tap(const ScriptStep& step) {
  SceneObject* object = FindByPath(m_engine, step.path);
  if (!object) return "no object at " + step.path;
  if (!object->activeInTree()) return step.path + " is not active";
  const std::optional<Vector2> centre = ScreenCentre(m_engine, *object);
  if (!centre) return step.path + " has no rectangle on a canvas to tap";
  UiService& ui = m_engine.Service<UiService>();
  // A tap that lands on something else would pass silently and fail later, far from the cause.
  const SceneObject* hit = ui.HitTest(centre->x, centre->y);
  // The hit may be the object or anything below it. Otherwise the message separates an object
  // covered by another from a spot where nothing takes taps.
  if (!hit || !Within(*hit, *object)) {
    char at[64];
    std::snprintf(at, sizeof at, "(%.0f, %.0f)", centre->x, centre->y);
    return hit ? step.path + " is covered at " + at + " by " + PathOf(*hit)
               : "nothing that takes taps is under " + step.path + " at " + at;
  }
  // Down and up are a frame apart and use the same point, even if the object moves in between.
  ui.PointerDown(centre->x, centre->y);
  if (std::string error = Frames(1); !error.empty()) return error;
  ui.PointerUp(centre->x, centre->y);
  return Frames(1);
}

std::string ScriptRunner::TapPoint(const ScriptStep& step) {
  UiService& ui = m_engine.Service<UiService>();
  // On a 720 by 1280 screen the fractions 0.5 and 0.25 give the pixel (360, 320). Unlike Tap, this
  // makes no hit test, so a touch on an empty spot is not an error.
  const float x = static_cast<float>(step.x * m_engine.screenWidth());
  const float y = static_cast<float>(step.y * m_engine.screenHeight());
  ui.PointerDown(x, y);
  if (std::string error = Frames(1); !error.empty()) return error;
  ui.PointerUp(x, y);
  return Frames(1);
}

std::string ScriptRunner::Expect(const ScriptStep& step) {
  using Kind = ScriptStep::Kind;
  // Why the expectation does not hold now; empty when it does.
  auto check = [&]() -> std::string {
    // Scenes and sounds are handled first because they have no path to look up.
    if (step.kind == Kind::ExpectScene) {
      const std::string& name = m_engine.activeScene().name();
      return name == step.name ? "" : "the active scene is \"" + name + "\"";
    }
    if (step.kind == Kind::ExpectSound) return SoundStarted(step.name);
    // Looked up anew at each check, so an object that is created or replaced during the wait is
    // picked up, and no pointer is kept across a frame.
    SceneObject* object = FindByPath(m_engine, step.path);
    if (!object) return "no object at " + step.path;
    if (step.kind == Kind::ExpectVariable || step.kind == Kind::ExpectState) {
      fsm::StateMachine* machine = MachineNamed(*object, step.machine);
      if (!machine) return "no machine '" + step.machine + "' on " + step.path;
      const std::string who = "machine '" + step.machine + "' on " + step.path;
      if (step.kind == Kind::ExpectState) {
        const std::string_view state = machine->activeStateName();
        if (state == step.name) return "";
        return who + (state.empty() ? std::string(" has not started")
                                    : " is in state '" + std::string(state) + "'");
      }
      const fsm::Variable* v = machine->FindVariable(step.variable);
      if (!v) return who + " has no variable '" + step.variable + "' (nor a global of that name)";
      const std::string why = CompareVariable(*v, step.value);
      return why.empty() ? "" : step.variable + " of " + who + " " + why;
    }
    if (step.kind == Kind::ExpectPosition) {
      const std::optional<Vector2> at = CanvasPosition(m_engine, *object);
      if (!at) return step.path + " has no rectangle on a canvas";
      const double dx = at->x - step.x, dy = at->y - step.y;
      // The tolerance is a radius around the expected point, not a limit per axis. With 0.5, being
      // off by 0.3 on both axes (0.42 away) passes, while 0.4 on both (0.57 away) does not.
      if (std::sqrt(dx * dx + dy * dy) <= step.tolerance) return "";
      return step.path + " is at (" + Number(at->x) + ", " + Number(at->y) + ")";
    }
    if (step.kind == Kind::ExpectActive) {
      const bool active = object->activeInTree();
      return active == step.active ? "" : step.path + (active ? " is active" : " is not active");
    }
    // The remaining kind is ExpectText. The text must match exactly, including case and blanks.
    const std::optional<std::u16string> text = ObjectText(*object);
    if (!text) return step.path + " shows no text";
    return *text == step.text ? "" : step.path + " shows " + Quoted(*text);
  };
  const double end = Now() + step.timeout;
  // The first check comes before any frame, so an expectation that already holds costs no time,
  // and a timeout of 0 means one check. `why` always comes from the latest check, so the timeout
  // message tells the final state.
  std::string why = check();
  while (!why.empty() && Now() < end) {
    if (!Frame()) return Ended() + " while waiting: " + why;
    why = check();
  }
  if (why.empty()) return {};
  return why + " after " + Seconds(step.timeout);
}

// Each start of a sound matches one `expect sound` of it: the next one of the same sound looks
// only at starts after it.
std::string ScriptRunner::SoundStarted(const std::string& name) {
  const AudioService& audio = m_engine.Service<AudioService>();
  // `from` refers into the map, so assigning to it is remembered for the next call. A name seen
  // for the first time starts at sequence 1, which lets a sound that started before its first
  // expectation count.
  uint64_t& from = m_soundsFrom.try_emplace(name, 1).first->second;
  if (const SoundStart* start = audio.log().Find(name, from)) {
    // A match uses up the start: after start 4 the next search for this name begins at 5. A
    // successful call therefore changes state, and Expect must not check again once the answer is
    // empty.
    from = start->sequence + 1;
    return {};
  }
  // For the message, the sounds that started in the same range are listed, each name once, to help
  // spot a wrong name in the script.
  std::string started;
  std::set<std::string_view> named;
  for (const SoundStart& s : audio.log().entries())
    if (s.sequence >= from && named.insert(s.name).second)
      started += (started.empty() ? "" : ", ") + s.name;
  return "no sound \"" + name + "\" started" +
         (started.empty() ? std::string(" (none did)") : " (these did: " + started + ")") +
         (audio.soundOn() ? "" : "; the sound is switched off");
}

std::string ScriptRunner::Capture(const ScriptStep& step) {
  std::error_code error;
  // A folder that already exists is not an error. The overload with an error code reports failure
  // through `error` instead of throwing.
  std::filesystem::create_directories(m_options.captureFolder, error);
  if (error) return "cannot create " + m_options.captureFolder.string() + ": " + error.message();
  const std::filesystem::path file = m_options.captureFolder / (step.name + ".png");
  // No frame is run for a capture: the picture is the framebuffer as the steps before left it. The
  // file is recorded in `m_captures` only after it has been written.
  const std::vector<uint8_t> png =
      tarnel::game::CapScreen::EncodeScreen(m_engine.Service<RenderService>().framebuffer());
  if (png.empty() || !tarnel::game::CapScreen::WriteFileReplacing(file, png))
    return "cannot write " + file.string();
  Log::Info(kModule, "captured {}", file.string());
  m_captures.push_back(file);
  return {};
}

}  // namespace tarnel::app

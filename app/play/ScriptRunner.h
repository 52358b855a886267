#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/play/PlayScript.h"

namespace tarnel {
class HeadlessHost;
class Engine;
}  // namespace tarnel

namespace tarnel::app {

struct ScriptFailure {
  int line = 0;        // of the step that failed (0: after the last step)
  std::string source;  // that line as written
  std::string message;
};

struct ScriptRunOptions {
  // Where `capture NAME` writes NAME.png; created when missing.
  std::filesystem::path captureFolder;
  // The run stops (a failure) after this many frames; 0: no limit.
  int64_t maxFrames = 0;
};

// Plays a script on a headless host: each step acts between two frames and then lets as many
// frames pass as it needs (a tap: press, one frame, release, one frame; a key: one frame down,
// one up; a wait: its time or frames; an expectation: until it holds or its timeout passed on
// the game's clock). Frames run as fast as they can, except that while a web transfer is in
// flight a frame first waits briefly for it, so the game's clock does not race past a
// loopback answer that takes real time.
//
// The run stops at the first step that fails. The game asking to quit ends it too: a failure
// when steps remain.
class ScriptRunner {
 public:
  ScriptRunner(HeadlessHost& host, ScriptRunOptions options);

  // Runs every step of `script` (which must have no errors) in order. None: every step passed.
  std::optional<ScriptFailure> Run(const Script& script);

  // One frame as the runner steps it; false when the session has ended (quit or frame limit).
  bool Frame();

  int64_t frames() const { return m_frames; }
  bool quit() const { return m_quit; }
  const std::vector<std::filesystem::path>& captures() const { return m_captures; }

 private:
  // Empty when the step passed, else why it failed.
  std::string RunStep(const ScriptStep& step);
  std::string Tap(const ScriptStep& step);
  std::string TapPoint(const ScriptStep& step);
  void PressKey(KeyCode key);
  std::string Expect(const ScriptStep& step);
  std::string SoundStarted(const std::string& name);
  std::string Capture(const ScriptStep& step);
  std::string Frames(int count);
  std::string Ended() const;
  double Now() const;

  HeadlessHost& m_host;
  Engine& m_engine;
  ScriptRunOptions m_options;
  int64_t m_frames = 0;
  bool m_quit = false;
  bool m_limitReached = false;
  std::vector<std::filesystem::path> m_captures;
  // Per sound, the sound log's sequence number from which `expect sound` looks: one past the
  // start of that sound the last `expect sound` of it matched.
  std::map<std::string, uint64_t, std::less<>> m_soundsFrom;
};

}  // namespace tarnel::app

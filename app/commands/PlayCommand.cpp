/*
 * Registers the play command and, once its line is parsed, hands the collected options to the
 * headless or the windowed runner. Checks attached to the options reject bad values during the
 * parse, working on scratch objects, and the callback then fills in what CLI11 could not store
 * directly. The options live on the heap because parsing starts only after registration has
 * returned.
 */
#include <charconv>
#include <iostream>
#include <memory>
#include <string>

#include <tarnel/platform/ads/SimulatedAdSettings.h>
#include "app/commands/Commands.h"
#include "app/play/HeadlessPlay.h"
#include "app/play/PlaySession.h"
#include "app/play/WindowHost.h"

namespace tarnel::app {

namespace {

// "WxH" with each side in [kMinSide, kMaxSide].
constexpr int kMinSide = 64;
constexpr int kMaxSide = 8192;

// Returns "" on success and otherwise the message to show, the form CLI11 expects from a check.
// `options` changes only when both sides are good.
std::string ParseSize(const std::string& text, PlayOptions& options) {
  const size_t x = text.find('x');
  int width = 0, height = 0;
  auto side = [](std::string_view digits, int& value) {
    // The number has to use up all its characters: in "720x1280x2" the second side is "1280x2",
    // where reading stops at the x, so the size is refused. An empty side or one too large for an
    // int fails through `ec`.
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return ec == std::errc() && end == digits.data() + digits.size() && value >= kMinSide &&
           value <= kMaxSide;
  };
  // The test for a missing x comes first, since the later substr calls rely on a real position.
  if (x == std::string::npos || !side(std::string_view(text).substr(0, x), width) ||
      !side(std::string_view(text).substr(x + 1), height))
    return "\"" + text + "\" is not WIDTHxHEIGHT with sides from " + std::to_string(kMinSide) +
           " to " + std::to_string(kMaxSide);
  options.width = width;
  options.height = height;
  return {};
}

}  // namespace

void AddPlayCommand(CLI::App& app, int& exitCode) {
  // CLI11 keeps references into these three objects, and the callback's copies of the pointers
  // keep them alive as long as the command exists. `exitCode` is held by plain reference, so the
  // caller's variable must outlive the parse.
  auto options = std::make_shared<PlayOptions>();
  auto size = std::make_shared<std::string>();
  auto data = std::make_shared<std::string>();
  CLI::App* play = app.add_subcommand(
      "play", "Play the game: in a window, or headless on the virtual clock with a script");
  CLI::Option* headless =
      play->add_flag("--headless", options->headless, "run without a window, as fast as it can");
  // `needs` makes the line a usage error when --headless is absent, wherever on the line the two
  // options stand.
  play->add_option("--script", options->scriptFile, "headless: play this script")
      ->needs(headless)
      ->check(CLI::ExistingFile);
  play->add_option("--capture", options->captureFolder,
                   "headless: folder for the script's screenshots (default DATA/captures)")
      ->needs(headless);
  play->add_option("--frames", options->frames, "headless: stop after this many frames")
      ->needs(headless)
      ->check(CLI::Range(int64_t{1}, int64_t{1'000'000'000}));
  play->add_option("--fps", options->fps, "headless: frames per second of the virtual clock")
      ->needs(headless)
      ->check(CLI::Range(1.0, 1000.0))
      ->capture_default_str();
  play->add_option("--server", options->serverUrl,
                   "talk to the server at this address instead of starting one in-process")
      ->check([](const std::string& url) {
        // An empty result is the sign of a bad address. The normalized form is used only for this
        // test; the option stores the address as typed.
        return PlaySession::NormalizedServerUrl(url).empty()
                   ? "\"" + url + "\" is not an http:// or https:// address of a host (no path)"
                   : std::string();
      });
  play->add_option("--size", *size, "screen size in pixels, WIDTHxHEIGHT (default 720x1280)")
      ->check([](const std::string& text) {
        // The check sees only the text, so the parsed size is thrown away here and read again in
        // the callback.
        PlayOptions scratch;
        return ParseSize(text, scratch);
      });
  play->add_option("--lang", options->language,
                   "play in this language: en zh zh_tw jp ko fr ru de ar, or a pseudo-language "
                   "(xa: longer accented texts, xr: right to left); default: the device's");
  play->add_flag("--watch", options->watch,
                 "reload scene files and text tables when they change; headless, in real time");
  play->add_option("--data", *data, "data folder (overrides TARNEL_HOME)");
  play->add_option("--seed", options->seed,
                   "seed of the game's random rolls (default: 1 headless, the clock in a window)");
  play->add_option("--ads", options->adSettings,
                   "simulated ad network setting, NAME=VALUE (for example "
                   "interstitial.fillRate=0); repeatable, applied over DATA/ads.json")
      ->check([](const std::string& setting) {
        // Each setting is tried alone on fresh settings, so its check does not depend on others on
        // the line. Only the text is kept in the options.
        SimulatedAdSettings scratch;
        Result<void> applied = ApplySimulatedAdSettingOverride(scratch, setting);
        return applied ? std::string() : setting + ": " + applied.error().message;
      });
  // The values were checked while the line was read: a bad one is a usage error.
  play->callback([options, size, data, &exitCode] {
    // Without --size the width and height that PlayOptions starts with stay in place.
    if (!size->empty()) ParseSize(*size, *options);
    options->dataFolder = *data;
    // Runs the whole game before the parse returns, so an exception from either runner passes out
    // through CLI11's parse to its caller.
    exitCode = options->headless ? RunHeadless(*options, std::cout, std::cerr)
                                 : RunWindow(*options, std::cout, std::cerr);
  });
}

}  // namespace tarnel::app

/*
 * Builds the `scene` command group: check, lint and tree are defined here, and docs, graph and fmt
 * are attached by functions of their own. Registering only declares the options; the work is done
 * by callbacks that run once CLI11 has parsed the command line. Parsed values land in structs held
 * by shared_ptr, which the callbacks capture, so they are still there after AddSceneCommand
 * returns. Each callback reports through the caller's exitCode, held by reference, which must
 * therefore outlive the parsing.
 */
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <tarnel/base/Log.h>
#include <tarnel/engine/scene/SceneDocument.h>
#include "app/commands/Commands.h"
#include "app/commands/SceneFileRead.h"
#include "app/commands/SceneTools.h"
#include "app/play/LayoutCheck.h"

namespace tarnel::app {

void AddSceneCommand(CLI::App& app, int& exitCode) {
  auto* scene = app.add_subcommand("scene", "Check scene files or print their object tree");
  scene->require_subcommand(1);

  struct Args {
    std::vector<std::string> checkFiles;
    std::string treeFile;
  };
  auto args = std::make_shared<Args>();
  auto* check = scene->add_subcommand("check", "Check scene files; one line per fault");
  check->add_option("files", args->checkFiles, "scene files (.json)")->required();
  // ReadSceneFile has already printed the faults, so this only counts the files that failed. A bad
  // file does not end the loop: one run reports on the whole list.
  check->callback([&exitCode, args] {
    Log::SetConsoleLevel(LogLevel::Error);
    int bad = 0;
    for (const std::string& file : args->checkFiles)
      if (!ReadSceneFile(file)) ++bad;
    if (bad) std::cerr << bad << " of " << args->checkFiles.size() << " scene files have faults\n";
    exitCode = bad ? 1 : 0;
  });

  struct LintArgs {
    std::vector<std::string> languages;
    std::vector<std::string> sizes;
    bool progress = false;
  };
  auto lintArgs = std::make_shared<LintArgs>();
  auto* lint = scene->add_subcommand(
      "lint",
      "Show every panel of every game scene in every language and screen size; one line per "
      "text that does not fit, is cut, breaks inside a word or overlaps");
  lint->add_option("--lang", lintArgs->languages,
                   "only these language codes (default: en zh zh_tw jp ko fr ru de ar and the "
                   "pseudo-languages xa xr)");
  lint->add_option("--size", lintArgs->sizes,
                   "only these screen sizes, WIDTHxHEIGHT (default 720x1280 1080x1920 1000x900)");
  lint->add_flag("--progress", lintArgs->progress,
                 "a line on stderr as each language and size starts");
  lint->callback([&exitCode, lintArgs] {
    Log::SetConsoleLevel(LogLevel::Error);
    LayoutCheckOptions options;
    if (!lintArgs->languages.empty()) options.languages = lintArgs->languages;
    if (!lintArgs->sizes.empty()) {
      // Given sizes replace the default ones; without the clear they would be added to them.
      options.sizes.clear();
      for (const std::string& text : lintArgs->sizes) {
        ScreenSize size;
        // For "720x1280" x is 3 and the halves are "720" and "1280". Without an 'x', npos + 1
        // wraps to 0 and both halves are the whole text, so "800" would read as 800x800; the test
        // for npos below refuses it.
        const size_t x = text.find('x');
        try {
          size = {std::stoi(text.substr(0, x)), std::stoi(text.substr(x + 1))};
        } catch (const std::exception&) {
          size = {};
        }
        if (x == std::string::npos || size.width < 64 || size.height < 64 || size.width > 8192 ||
            size.height > 8192) {
          std::cerr << "tarnel scene lint: --size \"" << text
                    << "\" is not WIDTHxHEIGHT with sides from 64 to 8192\n";
          // One malformed size ends the command before any layout is checked.
          exitCode = 1;
          return;
        }
        options.sizes.push_back(size);
      }
    }
    if (lintArgs->progress)
      options.onRun = [](const std::string& language, ScreenSize size) {
        std::cerr << "checking " << language << " at " << size.width << "x" << size.height << "\n";
      };
    const std::vector<LayoutFinding> findings = CheckLayout(options);
    for (const LayoutFinding& finding : findings) std::cout << finding.ToString() << "\n";
    // The count and the progress lines go to standard error, which leaves standard output with the
    // findings alone.
    std::cerr << findings.size() << " findings\n";
    exitCode = findings.empty() ? 0 : 1;
  });

  auto* tree = scene->add_subcommand("tree", "Print the object tree of a scene file");
  tree->add_option("file", args->treeFile, "scene file (.json)")->required();
  tree->callback([&exitCode, args] {
    Log::SetConsoleLevel(LogLevel::Error);
    auto document = ReadSceneFile(args->treeFile);
    // No message is needed here, since ReadSceneFile has printed why it returned nullptr.
    if (!document) {
      exitCode = 1;
      return;
    }
    document->PrintTree(std::cout);
    exitCode = 0;
  });

  AddSceneDocsCommand(*scene, exitCode);
  AddSceneGraphCommand(*scene, exitCode);
  AddSceneFormatCommand(*scene, exitCode);
}

}  // namespace tarnel::app

// tarnel scene docs: the reference of what scene files can name, from the registry itself.
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include <tarnel/base/AtomicFile.h>
#include <tarnel/base/Log.h>
#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/reflect/ClassInfo.h>
#include <tarnel/platform/fsm/Action.h>
#include "app/commands/ComponentReference.h"
#include "app/commands/SceneTools.h"
#include "app/commands/ScratchFolder.h"

namespace tarnel::app {

namespace {

// Looks fsm::Action up in the registry on each call and makes it the root of the second section;
// the first section leaves its root at the default.
std::vector<ReferenceSection> Sections() {
  return {
      {.title = "Components",
       .intro = "Scene objects carry these: `{\"type\": \"Button\", ...}` in an object's "
                "`components`."},
      {.title = "Machine actions",
       .intro = "A state's `actions`: `{\"type\": \"WaitTime\", ...}` in a StateMachine's "
                "states, run in order when the state is entered (docs/fsm.md).",
       .root = reflect::Registry::Instance().FindClass(typeid(fsm::Action))},
  };
}

}  // namespace

void AddSceneDocsCommand(CLI::App& scene, int& exitCode) {
  auto out = std::make_shared<std::string>();
  auto* docs = scene.add_subcommand(
      "docs", "Write the reference of every component and machine action (Markdown)");
  docs->add_option("--out", *out, "file to write (default: standard output)");
  docs->callback([&exitCode, out] {
    Log::SetConsoleLevel(LogLevel::Error);
    // Defaults are read from new instances, which may look for the engine.
    ScratchFolder data;
    // Declared after the scratch folder, so it is destroyed before it: the engine is gone by the
    // time its data folder is removed.
    Engine engine(EngineOptions{.dataFolder = data.path()});
    // The reference is built in memory first, so the output file is written in one step from the
    // finished text.
    std::ostringstream text;
    const std::vector<std::string> undescribed = WriteComponentReference(text, Sections());
    exitCode = 0;
    if (out->empty()) {
      std::cout << text.str();
    } else if (Result<void> written = WriteFileAtomically(*out, text.str()); !written) {
      std::cerr << "tarnel scene docs: " << written.error().message << "\n";
      exitCode = 1;
    }
    // Missing descriptions are reported after the reference has been written. The command then
    // exits with 1 although the output is there, and the names go to standard error, so they do
    // not mix with Markdown on standard output.
    if (!undescribed.empty()) {
      std::cerr << "tarnel scene docs: no description for";
      for (const std::string& name : undescribed) std::cerr << " " << name;
      std::cerr << " (give each a TARNEL_DESCRIBE next to its registration)\n";
      exitCode = 1;
    }
  });
}

}  // namespace tarnel::app

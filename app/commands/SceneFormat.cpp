// tarnel scene fmt: scene files rewritten in the short forms, keys in a fixed order.
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <tarnel/base/AtomicFile.h>
#include <tarnel/base/Log.h>
#include <tarnel/engine/scene/SceneFormat.h>
#include "app/commands/SceneFileRead.h"
#include "app/commands/SceneTools.h"

namespace tarnel::app {

// Each file passes through the same steps: it must read as a scene, its text is formatted, and the
// result is compared with the original. The flags then decide whether a difference is reported,
// written back or ignored in favour of printing. A file that fails is counted and the loop goes on
// to the next.
void AddSceneFormatCommand(CLI::App& scene, int& exitCode) {
  struct Args {
    std::vector<std::string> files;
    bool check = false;
    bool inPlace = false;
    // Chooses the target form in every mode, so --check with --long tests the files against the
    // long form.
    bool longForm = false;
  };
  auto args = std::make_shared<Args>();
  auto* fmt = scene.add_subcommand(
      "fmt", "Rewrite scene files in the short forms, keys in a fixed order (standard output)");
  fmt->add_option("files", args->files, "scene files (.json)")->required();
  // The option is kept so that --in-place can exclude it: the parser refuses the two flags
  // together.
  auto* check = fmt->add_flag("--check", args->check,
                              "write nothing; exit 1 when a file is not in its formatted form");
  fmt->add_flag("--in-place", args->inPlace, "rewrite the files themselves")->excludes(check);
  fmt->add_flag("--long", args->longForm,
                "the long forms instead ({\"value\": ...}, {\"variable\": ...}, binding objects, "
                "overrides)");
  fmt->callback([&exitCode, args] {
    Log::SetConsoleLevel(LogLevel::Error);
    int bad = 0;
    int unformatted = 0;
    for (const std::string& file : args->files) {
      // Only a file that reads is rewritten: its faults say what it means better than a guess.
      if (!ReadSceneFile(file)) {
        std::cerr << file << ": not formatted: the file has faults\n";
        ++bad;
        continue;
      }
      // ReadSceneFile returns a document, not its text, so the file is read again; binary mode
      // keeps the bytes exact for the comparison below.
      std::ifstream in(file, std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      Result<std::string> formatted =
          FormatScene(text.str(), args->longForm ? SceneForm::Long : SceneForm::Short);
      if (!formatted) {
        std::cerr << file << ": " << formatted.error().message << "\n";
        ++bad;
        continue;
      }
      const bool same = *formatted == text.str();
      if (args->check) {
        if (!same) {
          std::cerr << file << ": not formatted (tarnel scene fmt --in-place " << file << ")\n";
          ++unformatted;
        }
      } else if (args->inPlace) {
        // A file already in the wanted form is not written at all, which leaves its modification
        // time alone.
        if (same) continue;
        if (Result<void> written = WriteFileAtomically(file, *formatted); !written) {
          std::cerr << file << ": " << written.error().message << "\n";
          ++bad;
        }
      } else {
        // Printed even when nothing changed; several files follow one another with no separator.
        std::cout << *formatted;
      }
    }
    exitCode = bad || unformatted ? 1 : 0;
  });
}

}  // namespace tarnel::app

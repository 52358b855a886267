#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <stdlib.h>
#include <tarnel/base/Log.h>
#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/scene/SceneDocument.h>
#include <tarnel/engine/scene/SceneFiles.h>
#include "app/commands/Commands.h"
#include "app/play/LayoutCheck.h"

namespace tarnel::app {

namespace {

namespace fs = std::filesystem;

// The scenes folder a file belongs to: the nearest folder above it named "scenes" (prefab
// names resolve there), else the file's own folder.
fs::path ScenesFolder(const fs::path& file) {
  fs::path absolute = fs::absolute(file).lexically_normal();
  for (fs::path dir = absolute.parent_path(); !dir.empty() && dir != dir.root_path();
       dir = dir.parent_path())
    if (dir.filename() == "scenes") return dir;
  return absolute.parent_path();
}

// The scene's name inside its scenes folder, without ".json".
std::string SceneName(const fs::path& file, const fs::path& folder) {
  fs::path relative = fs::absolute(file).lexically_normal().lexically_relative(folder);
  relative.replace_extension();
  return relative.generic_string();
}

// A private data folder for the engine a check runs (nothing of the user's is touched).
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "tarnel-scene-XXXXXX").string();
    if (mkdtemp(pattern.data())) m_path = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!m_path.empty()) fs::remove_all(m_path, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path& path() const { return m_path; }

 private:
  fs::path m_path;
};

// Reads one file; prints each fault to stderr. nullptr when it has any.
std::unique_ptr<SceneDocument> ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::cerr << file.string() << ": cannot read the file\n";
    return nullptr;
  }
  std::ostringstream text;
  text << in.rdbuf();
  const fs::path folder = ScenesFolder(file);
  // Resources named by the file are looked up in the assets folder above the scenes folder.
  ScratchFolder data;
  Engine engine(EngineOptions{.dataFolder = data.path(), .assetsFolder = folder.parent_path()});
  std::vector<SceneFault> faults;
  const std::string name = SceneName(file, folder);
  auto document = SceneDocument::Read(name, text.str(), SceneFiles::FolderReader(folder), faults);
  // A fault names its scene ("menu", "prefabs/key"); a person at the command line is told the
  // file: the one given, or the prefab's in the scenes folder.
  for (SceneFault fault : faults) {
    fault.file = fault.file == name ? file.string()
                                    : (folder / (fault.file + ".json")).lexically_normal().string();
    std::cerr << fault.ToString() << "\n";
  }
  return document;
}

}  // namespace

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
  check->callback([&exitCode, args] {
    Log::SetConsoleLevel(LogLevel::Error);
    int bad = 0;
    for (const std::string& file : args->checkFiles)
      if (!ReadFile(file)) ++bad;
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
      options.sizes.clear();
      for (const std::string& text : lintArgs->sizes) {
        ScreenSize size;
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
    std::cerr << findings.size() << " findings\n";
    exitCode = findings.empty() ? 0 : 1;
  });

  auto* tree = scene->add_subcommand("tree", "Print the object tree of a scene file");
  tree->add_option("file", args->treeFile, "scene file (.json)")->required();
  tree->callback([&exitCode, args] {
    Log::SetConsoleLevel(LogLevel::Error);
    auto document = ReadFile(args->treeFile);
    if (!document) {
      exitCode = 1;
      return;
    }
    document->PrintTree(std::cout);
    exitCode = 0;
  });
}

}  // namespace tarnel::app

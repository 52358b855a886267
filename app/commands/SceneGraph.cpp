// tarnel scene graph: a scene's state machines as Graphviz diagrams.
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <tarnel/base/AtomicFile.h>
#include <tarnel/base/Log.h>
#include "app/commands/MachineGraph.h"
#include "app/commands/SceneFileRead.h"
#include "app/commands/SceneTools.h"
#include "app/commands/ScratchFolder.h"

// POSIX leaves the declaration of environ to the program; it is passed on so that dot runs with
// this process's environment.
extern char** environ;

namespace tarnel::app {

namespace {

namespace fs = std::filesystem;

constexpr const char* kDot = "dot";

// Runs Graphviz's dot (found on PATH, no shell) to turn `dotText` into an SVG file. An error
// text, or "" when the SVG was written.
std::string RenderSvg(const std::string& dotText, const std::string& svgFile) {
  // Holds the DOT input and is removed on every return path, so the function must not return
  // successfully before dot has finished reading it.
  ScratchFolder scratch;
  if (scratch.path().empty()) return "cannot make a temporary folder";
  const fs::path input = scratch.path() / "machines.dot";
  if (Result<void> written = WriteFileAtomically(input, dotText); !written)
    return written.error().message;
  std::vector<std::string> args = {kDot, "-Tsvg", "-o", svgFile, input.string()};
  std::vector<char*> argv;
  // argv points into the strings of args, so args must stay unchanged and alive until the spawn.
  // The list has to end with a null pointer.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // The result is the error number itself, not -1 with errno set, which is why it is compared with
  // ENOENT and given to strerror. With no file actions, dot inherits standard error and its own
  // messages show up there.
  const int spawned = posix_spawnp(&pid, kDot, nullptr, nullptr, argv.data(), environ);
  if (spawned == ENOENT)
    return "--svg needs Graphviz's `dot` program, which is not on the PATH (on Debian: "
           "apt-get install graphviz); without --svg the diagram is written as DOT text";
  if (spawned != 0) return std::string("cannot run dot: ") + std::strerror(spawned);
  int status = 0;
  // A signal can interrupt the wait with EINTR; the child is still running then, so the wait is
  // repeated. Other errors end it.
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return std::string("cannot wait for dot: ") + std::strerror(errno);
  // The exit status means something only if WIFEXITED holds. A dot that returns 1 gives "exit
  // status 1"; one ended by a signal gives "killed".
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return "dot failed (" +
           (WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                              : std::string("killed")) +
           "); its messages are above";
  return {};
}

// An empty machine selects all of the file's machines, and an empty svg sends DOT text to standard
// output.
struct GraphArgs {
  std::string file;
  std::string machine;
  std::string svg;
};

// Reads the scene, narrows its machines to the requested ones, and writes them as DOT or hands
// that text to RenderSvg. Returns the exit code: 1 for a file with faults, an unknown machine, a
// scene without machines or a failed rendering.
int Graph(const GraphArgs& args) {
  const std::unique_ptr<SceneDocument> document = ReadSceneFile(args.file);
  if (!document) return 1;
  std::vector<MachineGraph> machines = FindMachines(*document);
  if (!args.machine.empty()) {
    // The name is compared with both the machine's name and its object, and all matches are kept,
    // so one name can draw several machines.
    std::vector<MachineGraph> chosen;
    for (MachineGraph& m : machines)
      if (m.machineName == args.machine || m.object == args.machine) chosen.push_back(m);
    if (chosen.empty()) {
      std::cerr << "tarnel scene graph: no machine '" << args.machine << "' in " << args.file;
      if (!machines.empty()) {
        std::cerr << " (it has:";
        for (const MachineGraph& m : machines) std::cerr << " " << m.title();
        std::cerr << ")";
      }
      std::cerr << "\n";
      return 1;
    }
    machines = std::move(chosen);
  }
  if (machines.empty()) {
    std::cerr << "tarnel scene graph: " << args.file << " has no state machine\n";
    return 1;
  }
  // Collected as text because it has two possible destinations, standard output or dot's input
  // file.
  std::ostringstream dot;
  WriteDot(dot, document->name(), machines);
  if (args.svg.empty()) {
    std::cout << dot.str();
    return 0;
  }
  if (std::string error = RenderSvg(dot.str(), args.svg); !error.empty()) {
    std::cerr << "tarnel scene graph: " << error << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

void AddSceneGraphCommand(CLI::App& scene, int& exitCode) {
  auto args = std::make_shared<GraphArgs>();
  auto* graph = scene.add_subcommand(
      "graph", "Draw the state machines of a scene file (Graphviz DOT, or SVG with --svg)");
  graph->add_option("file", args->file, "scene file (.json)")->required();
  graph->add_option("--machine", args->machine, "only this machine (its machineName or path)");
  graph->add_option("--svg", args->svg, "write an SVG file with Graphviz's dot instead");
  graph->callback([&exitCode, args] {
    Log::SetConsoleLevel(LogLevel::Error);
    exitCode = Graph(*args);
  });
}

}  // namespace tarnel::app

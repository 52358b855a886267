// The scene authoring tools as a person runs them: the generated reference of components and
// machine actions, the diagrams of a scene's state machines, and the formatter.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/RunTarnel.h"

namespace tarnel::test {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = TARNEL_SOURCE_DIR;
const fs::path kScenes = kSource / "tests" / "app" / "scenes";

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The first line where two texts differ, both sides, for a failure message.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
  std::istringstream a(expected), b(actual);
  std::string left, right;
  for (int line = 1;; ++line) {
    const bool moreLeft = static_cast<bool>(std::getline(a, left));
    const bool moreRight = static_cast<bool>(std::getline(b, right));
    if (!moreLeft && !moreRight) return "no difference";
    if (!moreLeft || !moreRight || left != right)
      return "line " + std::to_string(line) + ":\n  committed: " + (moreLeft ? left : "(end)") +
             "\n  generated: " + (moreRight ? right : "(end)");
  }
}

bool DotOnPath() {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');)
    if (!folder.empty() && access((fs::path(folder) / "dot").c_str(), X_OK) == 0) return true;
  return false;
}

struct SceneToolsTest : TarnelHomeTest {
  Outcome Run(std::vector<std::string> args, RunOptions options = {}) {
    options.keepErrors = true;
    return RunTarnel(m_home, std::move(args), std::move(options));
  }
};

// docs/components.md is what the registry says today: a registration changed without the
// reference being written again fails here, with the command that brings it up to date.
TEST_F(SceneToolsTest, TheCommittedReferenceIsCurrent) {
  const Outcome docs = Run({"scene", "docs"});
  ASSERT_EQ(docs.exitCode, 0) << docs.err;
  const std::string committed = ReadText(kSource / "docs" / "components.md");
  EXPECT_TRUE(committed == docs.out)
      << "docs/components.md is stale; write it again from the build with\n"
         "  build/dev/app/tarnel scene docs --out docs/components.md\n"
      << "first difference at " << FirstDifference(committed, docs.out);
}

// Every class, field kind and operation has its place; --out writes the same text.
TEST_F(SceneToolsTest, TheReferenceDescribesEachClassWithItsFieldsAndOperations) {
  const Outcome docs = Run({"scene", "docs"});
  ASSERT_EQ(docs.exitCode, 0) << docs.err;
  EXPECT_EQ(docs.out.find("_No description._"), std::string::npos);
  const char* expected[] = {
      "## Components\n",
      "## Machine actions\n",
      "## Records and parameters\n",
      "## Enums\n",
      // A component: its description, its base, defaults of each kind, an enum's values.
      "### Text\n\nA label:",
      "Derives from [Drawable](#drawable)",
      "| `fontSize` | int | `14` |",
      "| `alignment` | [TextAnchor](#textanchor): `UpperLeft`, `UpperCenter`",
      "| `lineSpacing` | float | `1` |",
      "Operations: `SetText(text)`",
      // An action: a parameter record shows its constant's default.
      "### WaitTime\n",
      "| `seconds` | [FloatParam](#floatparam) | `{\"value\": 1, \"variable\": \"\"}` |",
      "| `finishEvent` | [EventRef](#eventref) | `\"\"` |",
      // A long enum is linked, and its values listed once in the enum table.
      "| `key` | [KeyCode](#keycode) | `\"None\"` |",
      "<a id=\"keycode\"></a>KeyCode | `None` 0, `Backspace` 8,",
      // Events, owned lists and abstract classes.
      "| `onClick` | event (bindings) |  |",
      "| `actions` | list of [Action](#action) objects |  |",
      "### Action\n\nBase of every step",
      "Abstract: scene files name one of the classes derived from it.",
  };
  for (const char* text : expected)
    EXPECT_NE(docs.out.find(text), std::string::npos) << "missing: " << text;
  // The machine actions come after the components and before the records.
  EXPECT_LT(docs.out.find("### Button\n"), docs.out.find("## Machine actions"));
  EXPECT_LT(docs.out.find("## Machine actions"), docs.out.find("### WaitTime\n"));
  EXPECT_LT(docs.out.find("### WaitTime\n"), docs.out.find("## Records and parameters"));
  EXPECT_GT(docs.out.find("### Transition\n"), docs.out.find("## Records and parameters"));

  const fs::path file = m_home / "components.md";
  const Outcome written = Run({"scene", "docs", "--out", file.string()});
  EXPECT_EQ(written.exitCode, 0) << written.err;
  EXPECT_EQ(written.out, "");
  EXPECT_TRUE(ReadText(file) == docs.out);
}

// The fixture's two machines (one from a prefab whose instance overrides its start state) as
// DOT, exactly: start states, action labels, events, the global transition, quoting.
TEST_F(SceneToolsTest, GraphWritesTheMachinesAsDot) {
  const Outcome graph = Run({"scene", "graph", (kScenes / "graph.json").string()});
  ASSERT_EQ(graph.exitCode, 0) << graph.err;
  const std::string expected = ReadText(kScenes / "graph.dot");
  EXPECT_TRUE(graph.out == expected)
      << "first difference at " << FirstDifference(expected, graph.out);
}

TEST_F(SceneToolsTest, GraphPicksOneMachineOrSaysWhichThereAre) {
  const std::string file = (kScenes / "graph.json").string();
  struct Case {
    std::string machine;
    int exitCode;
    std::string inOut, notInOut, inErr;
  };
  const Case cases[] = {
      {"Lamp", 0, "label=\"Lamp (Game/Porch)\"", "Round", ""},
      {"Game", 0, "label=\"Round (Game)\"", "Lamp", ""},  // by its object's path
      {"Porch", 1, "", "digraph",
       "no machine 'Porch' in " + file + " (it has: Round (Game) Lamp (Game/Porch))"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.machine);
    const Outcome graph = Run({"scene", "graph", file, "--machine", c.machine});
    EXPECT_EQ(graph.exitCode, c.exitCode) << graph.err;
    if (!c.inOut.empty()) {
      EXPECT_NE(graph.out.find(c.inOut), std::string::npos) << graph.out;
    }
    EXPECT_EQ(graph.out.find(c.notInOut), std::string::npos) << graph.out;
    if (!c.inErr.empty()) {
      EXPECT_NE(graph.err.find(c.inErr), std::string::npos) << graph.err;
    }
  }
}

// A file without machines and a file with faults are refused with what is wrong.
TEST_F(SceneToolsTest, GraphRefusesAFileWithoutMachinesOrWithFaults) {
  const fs::path plain = m_home / "scenes" / "plain.json";
  const fs::path broken = m_home / "scenes" / "broken.json";
  fs::create_directories(plain.parent_path());
  std::ofstream(plain) << R"({"objects": [{"name": "A"}]})";
  std::ofstream(broken) << R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})";

  const Outcome none = Run({"scene", "graph", plain.string()});
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_NE(none.err.find(plain.string() + " has no state machine"), std::string::npos) << none.err;
  const Outcome faulty = Run({"scene", "graph", broken.string()});
  EXPECT_EQ(faulty.exitCode, 1);
  EXPECT_EQ(faulty.out, "");
  EXPECT_NE(faulty.err.find(broken.string() + ": A: components[0]: unknown component type 'Nope'"),
            std::string::npos)
      << faulty.err;
}

TEST_F(SceneToolsTest, GraphSvgIsDrawnByGraphviz) {
  if (!DotOnPath()) GTEST_SKIP() << "Graphviz's dot is not installed (scripts/setup adds it)";
  const fs::path svg = m_home / "machines.svg";
  const Outcome graph =
      Run({"scene", "graph", (kScenes / "graph.json").string(), "--svg", svg.string()});
  ASSERT_EQ(graph.exitCode, 0) << graph.err;
  EXPECT_EQ(graph.out, "");
  const std::string text = ReadText(svg);
  EXPECT_NE(text.find("<svg"), std::string::npos) << text.substr(0, 200);
  // Graphviz writes each label as text of its own.
  for (const char* label : {">Round (Game)<", ">any state<", ">RESET<", ">glow a while<"})
    EXPECT_NE(text.find(label), std::string::npos) << label;
}

// Without Graphviz the command says what is missing and where to get it; nothing is written.
TEST_F(SceneToolsTest, GraphSvgWithoutGraphvizSaysSo) {
  const fs::path svg = m_home / "machines.svg";
  const Outcome graph =
      Run({"scene", "graph", (kScenes / "graph.json").string(), "--svg", svg.string()},
          {.env = {"PATH=" + (m_home / "no-programs").string()}});
  EXPECT_EQ(graph.exitCode, 1);
  EXPECT_NE(graph.err.find("--svg needs Graphviz's `dot` program, which is not on the PATH"),
            std::string::npos)
      << graph.err;
  EXPECT_FALSE(fs::exists(svg));
}

// fmt as CI and an author use it: --check says which files are not formatted and changes
// nothing, --in-place formats them (after which --check passes), the examples are formatted,
// and a file with faults is left alone with its faults.
TEST_F(SceneToolsTest, FormatChecksRewritesAndLeavesFaultyFilesAlone) {
  const fs::path scenes = m_home / "scenes";
  fs::create_directories(scenes);
  const std::string loose = R"({"objects": [{"components": [{"type": "Canvas"}], "name": "C",
      "children": [{"name": "B", "components": [{"type": "Button", "onClick": [
        {"target": "C", "operation": "SetActive", "argument": false}]}]}]}]})";
  std::ofstream(scenes / "loose.json") << loose;
  std::ofstream(scenes / "broken.json") << R"({"objects": [{"name": "X", "colour": 1}]})";
  const std::string loosePath = (scenes / "loose.json").string();
  const std::string brokenPath = (scenes / "broken.json").string();

  const Outcome check = Run({"scene", "fmt", "--check", loosePath});
  EXPECT_EQ(check.exitCode, 1);
  EXPECT_NE(check.err.find(loosePath + ": not formatted"), std::string::npos) << check.err;
  EXPECT_EQ(ReadText(scenes / "loose.json"), loose);

  const Outcome printed = Run({"scene", "fmt", loosePath});
  ASSERT_EQ(printed.exitCode, 0) << printed.err;
  EXPECT_NE(printed.out.find(R"("onClick": [["C", "SetActive", false]])"), std::string::npos)
      << printed.out;
  ASSERT_EQ(Run({"scene", "fmt", "--in-place", loosePath}).exitCode, 0);
  EXPECT_EQ(ReadText(scenes / "loose.json"), printed.out);
  EXPECT_EQ(Run({"scene", "fmt", "--check", loosePath}).exitCode, 0);

  const Outcome broken = Run({"scene", "fmt", "--in-place", brokenPath});
  EXPECT_EQ(broken.exitCode, 1);
  EXPECT_NE(broken.err.find("colour: unknown key"), std::string::npos) << broken.err;
  EXPECT_NE(broken.err.find(brokenPath + ": not formatted: the file has faults"), std::string::npos)
      << broken.err;
  EXPECT_EQ(ReadText(scenes / "broken.json"), R"({"objects": [{"name": "X", "colour": 1}]})");

  std::vector<std::string> examples = {"scene", "fmt", "--check"};
  for (const auto& entry : fs::recursive_directory_iterator(kSource / "docs/examples/scenes"))
    if (entry.path().extension() == ".json") examples.push_back(entry.path().string());
  const Outcome formatted = Run(examples);
  EXPECT_EQ(formatted.exitCode, 0) << formatted.err;
}

}  // namespace
}  // namespace tarnel::test

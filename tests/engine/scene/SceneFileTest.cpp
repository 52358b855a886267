/*
 * Reads scene files in JSON into a SceneDocument, builds objects from it, and checks both the
 * result and the faults. The types up front are registered with the reflection macros, which is
 * how the loader finds their fields and operations by name. Reading does the checking and returns
 * no document on a fault; only a document that was read is then populated into a scene. The first
 * tests take prefabs from a map in memory, while the later ones use real folders and the engine's
 * own service.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <tarnel/engine/core/HeadlessHost.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/scene/SceneDocument.h>
#include <tarnel/engine/scene/SceneFiles.h>
#include <tarnel/engine/ui/Text.h>
#include <tarnel/engine/ui/UiEvent.h>
#include <tarnel/engine/ui/UiService.h>
#include "support/TempDir.h"

namespace tarnel::scenetest {

enum class Shape { Round, Square };
TARNEL_ENUM(Shape, Round, Square);

struct Rule {
  std::string name;
  int32_t limit = 0;
};
TARNEL_CLASS(Rule);
TARNEL_FIELDS(Rule, name, limit);

// Held through unique_ptr<Piece>, so it needs the virtual destructor for a Knight to be destroyed
// whole and for the dynamic_cast in the test.
class Piece {
 public:
  virtual ~Piece() = default;
  std::string label;
};
TARNEL_CLASS(Piece);
TARNEL_FIELDS(Piece, label);

class Knight : public Piece {
 public:
  int32_t moves = 0;
};
// Naming Piece as the base makes a Knight fit where a Piece is expected and lets a file set label
// on it, although only moves is listed below.
TARNEL_CLASS(Knight, Piece);
TARNEL_FIELDS(Knight, moves);
// The field name given to Add is appended to the path of the object being read, so -1 in the first
// piece is reported at Gadget.pieces[0].moves.
void CheckKnight(const Knight& knight, reflect::Faults& faults) {
  if (knight.moves < 0) faults.Add("moves", "a knight cannot move backwards");
}
TARNEL_VALIDATE(Knight, CheckKnight);

// Records what the loader gives it, and when.
class Gadget : public Component {
 public:
  int32_t level = 0;
  float speed = 0;
  Shape shape = Shape::Round;
  SceneObject* target = nullptr;
  // Written in a file as an object path, like target; the loader takes the Gadget on that object
  // and reports a fault if it has none.
  Ref<Gadget> partner;
  std::vector<Rule> rules;
  // Each entry's type key picks the class to create, Piece or one derived from it; Rule is refused
  // here.
  std::vector<std::unique_ptr<Piece>> pieces;
  Rule main;
  UiEvent<> onFire;

  // Starts at -1, which no file here sets as a level, so a missing OnCreate shows.
  int levelAtCreate = -1;
  SceneObject* targetAtCreate = nullptr;
  std::vector<std::string> calls;
  void Fire() { onFire.Invoke(); }
  void Note(const std::string& text) { calls.push_back(text); }
  void Count(int32_t n) { calls.push_back(std::to_string(n)); }

 protected:
  // Copies the fields at the moment of creation, which lets a test tell values set before OnCreate
  // from ones filled in afterwards.
  void OnCreate() override {
    levelAtCreate = level;
    targetAtCreate = target;
  }
};
TARNEL_COMPONENT(Gadget, Component);
TARNEL_FIELDS(Gadget, level, speed, shape, target, partner, rules, pieces, main, onFire);
TARNEL_OPERATIONS(Gadget, Fire, Note, Count);

// Inside this namespace the name hides the engine service tarnel::SceneFiles, which is why the
// tests below write that one in full.
struct SceneFiles : ::testing::Test {
  test::TempDir data{"tarnel-scene"};
  // Needs data's path, so it must stay declared after data; destruction runs in reverse, and the
  // folder outlives the engine.
  HeadlessHost host{EngineOptions{.dataFolder = data.Path()}};
  Engine& engine = host.engine();
  std::map<std::string, std::string> files;
  std::vector<SceneFault> faults;

  // The reader looks the name up when it is called, so tests can fill files at any time before
  // Read. It keeps a pointer to the fixture. Its error text ends up in the fault, as in "not
  // found: missing".
  SceneFileReader reader() {
    return [this](std::string_view name, std::string& text, std::string& error) {
      auto it = files.find(std::string(name));
      if (it == files.end()) {
        error = "missing";
        return false;
      }
      text = it->second;
      return true;
    };
  }
  // Clears the faults of the read before, so each call reports only its own. The name test opens
  // the fault lines that lie in this text, while those in a prefab open with the prefab's name.
  std::unique_ptr<SceneDocument> Read(const std::string& text) {
    faults.clear();
    return SceneDocument::Read("test", text, reader(), faults);
  }
  std::string Messages() const {
    std::string out;
    for (const auto& f : faults) out += f.ToString() + "\n";
    return out;
  }
  void Build(const SceneDocument& document) {
    engine.Build([&](Scene& scene) { document.Populate(scene); });
  }
};

TEST_F(SceneFiles, GoodFileBuildsTreeWithFieldsSetBeforeCreate) {
  // The target starts from the prefab's own root name, Part. It must still find Tip in instances
  // renamed to Left and Right.
  files["prefabs/part"] = R"({"objects": [{"name": "Part", "components": [
      {"type": "Gadget", "level": 1, "target": "Part/Tip"}],
      "children": [{"name": "Tip"}]}]})";
  auto document = Read(R"({"objects": [
    {"name": "Root", "transform": {"position": [1, 2, 3], "scale": [2, 2]}, "components": [
      {"type": "Gadget", "level": 7, "speed": 2, "shape": "Square", "target": "Root/Child",
       "partner": "Root/Child", "main": {"name": "m", "limit": 3},
       "rules": [{"name": "a", "limit": 1}, {"name": "b"}],
       "pieces": [{"type": "Knight", "label": "k", "moves": 2}, {"type": "Piece"}]}],
     "children": [
       {"name": "Child", "active": false, "components": [{"type": "Gadget"}]},
       {"prefab": "prefabs/part", "name": "Left",
        "overrides": [{"component": "Gadget", "fields": {"level": 5}}]},
       {"prefab": "prefabs/part", "name": "Right"}]}]})");
  ASSERT_TRUE(document) << Messages();
  std::ostringstream tree;
  document->PrintTree(tree);
  EXPECT_EQ(tree.str(),
            "Root: Gadget\n  Child (inactive): Gadget\n  Left: Gadget\n    Tip\n"
            "  Right: Gadget\n    Tip\n");
  Build(*document);

  SceneObject* root = engine.Find("Root");
  ASSERT_NE(root, nullptr);
  auto* gadget = root->GetComponent<Gadget>();
  SceneObject* child = root->GetChild(0);
  // A level of 0 would mean that OnCreate ran before the fields were set, and a null target that
  // references were resolved too late.
  EXPECT_EQ(gadget->levelAtCreate, 7);
  EXPECT_EQ(gadget->targetAtCreate, child);
  EXPECT_EQ(gadget->speed, 2.0f);
  EXPECT_EQ(gadget->shape, Shape::Square);
  EXPECT_EQ(gadget->partner.get(), child->GetComponent<Gadget>());
  EXPECT_EQ(gadget->main.limit, 3);
  ASSERT_EQ(gadget->rules.size(), 2u);
  EXPECT_EQ(gadget->rules[1].name, "b");
  ASSERT_EQ(gadget->pieces.size(), 2u);
  auto* knight = dynamic_cast<Knight*>(gadget->pieces[0].get());
  ASSERT_NE(knight, nullptr);
  EXPECT_EQ(knight->moves, 2);
  EXPECT_EQ(knight->label, "k");
  EXPECT_EQ(root->transform()->localPosition, (Vector3{1, 2, 3}));
  // Two numbers in the file leave z at 1.
  EXPECT_EQ(root->transform()->localScale, (Vector3{2, 2, 1}));
  EXPECT_FALSE(child->ownActive());

  // Each prefab instance refers within itself; an override changes only its instance.
  SceneObject* left = root->GetChild(1);
  SceneObject* right = root->GetChild(2);
  EXPECT_EQ(left->name(), "Left");
  EXPECT_EQ(left->GetComponent<Gadget>()->level, 5);
  EXPECT_EQ(right->GetComponent<Gadget>()->level, 1);
  EXPECT_EQ(left->GetComponent<Gadget>()->target, left->GetChild(0));
  EXPECT_EQ(right->GetComponent<Gadget>()->target, right->GetChild(0));
}

TEST_F(SceneFiles, BindingsCallOperationsWithTheirArgument) {
  // B stands after A, so paths must resolve to objects further down the file. The last binding
  // names no component and calls SetActive on the object itself.
  auto document = Read(R"({"objects": [
    {"name": "A", "components": [{"type": "Gadget", "onFire": [
      {"target": "B", "component": "Gadget", "operation": "Note", "argument": "hi"},
      {"target": "B", "component": "Gadget", "operation": "Count", "argument": 3},
      {"target": "B", "operation": "SetActive", "argument": false}]}]},
    {"name": "B", "components": [{"type": "Gadget"}]}]})");
  ASSERT_TRUE(document) << Messages();
  Build(*document);
  SceneObject* b = engine.Find("B");
  auto* target = b->GetComponent<Gadget>();
  engine.Find("A")->GetComponent<Gadget>()->Fire();
  EXPECT_EQ(target->calls, (std::vector<std::string>{"hi", "3"}));
  EXPECT_FALSE(b->ownActive());
}

// Paths into a long list of siblings, where a name that stands twice means its first child,
// before and after the list grows past the size that is scanned rather than indexed.
TEST_F(SceneFiles, PathsIntoLongListsNameTheFirstChildOfThatName) {
  for (const int count : {3, 40}) {
    SCOPED_TRACE(count);
    std::string children;
    // The modulus gives the last child the first one's name: with 3 children Row0, Row1, Row0,
    // with 40 Row0 to Row38 and Row0 again. The level records the index, so the wrong Row0 would
    // show 2 or 39.
    for (int i = 0; i < count; ++i)
      children += R"({"name": "Row)" + std::to_string(i % (count - 1)) + R"(", "components": [
          {"type": "Gadget", "level": )" +
                  std::to_string(i) + "}]},";
    // Drops the comma after the last child, which JSON does not allow.
    children.pop_back();
    auto document = Read(R"({"objects": [
      {"name": "Probe)" + std::to_string(count) +
                         R"(", "components": [{"type": "Gadget", "target": "List/Row1",
        "partner": "List/Row0"}]},
      {"name": "List", "children": [)" +
                         children + "]}]}");
    ASSERT_TRUE(document) << Messages();
    Build(*document);
    // The count in the name keeps this from finding the probe of the pass before.
    auto* probe = engine.Find("Probe" + std::to_string(count))->GetComponent<Gadget>();
    ASSERT_TRUE(probe->target && probe->partner);
    EXPECT_EQ(probe->target->GetComponent<Gadget>()->level, 1);
    EXPECT_EQ(probe->partner->level, 0);  // not the last "Row0"
  }
}

TEST_F(SceneFiles, EachKindOfFaultIsNamedAndNothingIsCreated) {
  // The two prefabs include each other. The chain in the fault starts at the scene and ends where
  // loop would be entered a second time.
  files["prefabs/loop"] =
      R"({"objects": [{"name": "P", "children": [{"prefab": "prefabs/loop2"}]}]})";
  files["prefabs/loop2"] =
      R"({"objects": [{"name": "L", "children": [{"prefab": "prefabs/loop"}]}]})";
  files["prefabs/one"] = R"({"objects": [{"name": "One", "components": [{"type": "Gadget"}]}]})";
  struct Case {
    const char* text;
    // Null where the text itself is broken JSON: a fault is required, but its wording is left
    // open.
    const char* fault;
  };
  const std::vector<Case> cases = {
      {R"({"objects": [{"name": "X", "components": [{"type": "Gadgett"}]}]})",
       "test: X: components[0]: unknown component type 'Gadgett'"},
      {R"({"objects": [{"name": "X", "components": [{"type": "Gadget", "lvl": 1}]}]})",
       "test: X: Gadget.lvl: no field 'lvl' on Gadget"},
      {R"({"objects": [{"name": "X", "components": [{"type": "Gadget", "level": "high"}]}]})",
       "test: X: Gadget.level: expected int, got \"high\""},
      {R"({"objects": [{"name": "X", "components": [{"type": "Gadget", "level": 1.5}]}]})",
       "test: X: Gadget.level: expected int, got 1.5"},
      {R"({"objects": [{"name": "X", "components": [{"type": "Gadget", "shape": "Oval"}]}]})",
       "test: X: Gadget.shape: 'Oval' is not a value of Shape (Round, Square)"},
      {R"({"objects": [{"name": "X", "components": [{"type": "Gadget", "target": "X/Nope"}]}]})",
       "test: X: Gadget.target: no object 'X/Nope'"},
      {R"({"objects": [{"name": "X", "components": [{"type": "Gadget", "partner": "Y"}]},
                       {"name": "Y"}]})",
       "test: X: Gadget.partner: 'Y' has no Gadget"},
      {R"({"objects": [{"name": "X", "components": [{"type": "Gadget", "onFire": [
          {"target": "X", "component": "Gadget", "operation": "Explode"}]}]}]})",
       "test: X: Gadget.onFire[0]: no operation 'Explode' on Gadget"},
      {R"({"objects": [{"name": "X", "components": [{"type": "Gadget", "onFire": [
          {"target": "X", "component": "Gadget", "operation": "Count", "argument": "x"}]}]}]})",
       "test: X: Gadget.onFire[0]: argument: expected int, got \"x\""},
      {R"({"objects": [{"name": "X", "components": [{"type": "Gadget", "onFire": [
          {"target": "X", "component": "Gadget", "operation": "Count"}]}]}]})",
       "test: X: Gadget.onFire[0]: Count needs an argument (int)"},
      {R"({"objects": [{"name": "X", "components": [{"type": "Gadget", "pieces": [
          {"type": "Rule"}]}]}]})",
       "test: X: Gadget.pieces[0]: Rule is not a Piece"},
      {R"({"objects": [{"name": "X", "components": [{"type": "Gadget", "pieces": [
          {"type": "Knight", "moves": -1}]}]}]})",
       "test: X: Gadget.pieces[0].moves: a knight cannot move backwards"},
      {R"({"objects": [{"name": "X", "components": [{"type": "Gadget", "rules": [
          {"name": "r", "limit": true}]}]}]})",
       "test: X: Gadget.rules[0].limit: expected int, got true"},
      {R"({"objects": [{"prefab": "prefabs/loop"}]})",
       "prefabs/loop2: P/L: prefab: prefab cycle: test -> prefabs/loop -> prefabs/loop2 -> "
       "prefabs/loop"},
      {R"({"objects": [{"prefab": "prefabs/none"}]})",
       "test: prefab: prefab 'prefabs/none' not found: missing"},
      {R"({"objects": [{"prefab": "prefabs/one", "overrides": [
          {"component": "Gadget", "fields": {"levl": 2}}]}]})",
       "test: One: Gadget.levl: no field 'levl' on Gadget"},
      {R"({"objects": [{"name": "X", "rect": {"pivot": [1]}}]})",
       "test: X: rect.pivot: expected [x, y], got [1]"},
      {R"({"objects": [{"name": "X", "rect": {"keepLeftToRight": 1}}]})",
       "test: X: rect.keepLeftToRight: expected true or false, got number"},
      {R"({"objects": [{"name": "X", "colour": 1}]})",
       "test: X: colour: unknown key (name, active, transform, rect, components, children, "
       "prefab)"},
      {R"({"objects": [{"components": []}]})", "test: ?: name: an object needs a name"},
      {R"({"objects": [)", nullptr},
  };
  for (const Case& c : cases) {
    // Counted before each read to show that even a failed one adds no object to the active scene.
    const size_t before = engine.activeScene().roots().size();
    auto document = Read(c.text);
    EXPECT_EQ(document, nullptr) << c.text;
    ASSERT_FALSE(faults.empty()) << c.text;
    if (c.fault) {
      EXPECT_EQ(faults.front().ToString(), c.fault) << Messages();
    }
    EXPECT_EQ(engine.activeScene().roots().size(), before);
  }
}

TEST_F(SceneFiles, BadBuildListSceneKeepsThePreviousScene) {
  test::TempDir assets{"tarnel-scene-assets"};
  std::filesystem::create_directories(assets.Path() / "scenes");
  auto write = [&](const char* name, const char* text) {
    std::ofstream(assets.Path() / "scenes" / name) << text;
  };
  write("build.json", R"({"scenes": ["good", "bad"]})");
  write("good.json", R"({"objects": [{"name": "G", "components": [{"type": "Gadget"}]}]})");
  write("bad.json", R"({"objects": [{"name": "B", "components": [{"type": "Nope"}]}]})");
  HeadlessHost own{EngineOptions{.dataFolder = data.Path() / "own", .assetsFolder = assets.Path()}};
  Engine& e = own.engine();
  // Registered before the build list, so it takes index 0, and good and bad follow as 1 and 2.
  e.RegisterScene("code", [](Scene& scene) { scene.CreateSceneObject("FromCode"); });
  ASSERT_TRUE(e.Service<tarnel::SceneFiles>().RegisterBuildList());
  // The bad scene counts too: registering the list does not refuse it, loading does.
  EXPECT_EQ(e.sceneCount(), 3);
  EXPECT_TRUE(e.LoadScene("good"));
  EXPECT_EQ(e.activeScene().buildIndex(), 1);
  EXPECT_NE(e.Find("G"), nullptr);
  EXPECT_FALSE(e.LoadScene(2));
  EXPECT_FALSE(e.LoadSceneAsync("bad"));
  // The step would carry out a pending load; none may be left by the refused calls.
  own.Step();
  EXPECT_EQ(e.activeScene().name(), "good");
  EXPECT_NE(e.Find("G"), nullptr);
  // Asynchronous loading keeps its frame rule: the scene changes in the next step.
  EXPECT_TRUE(e.LoadSceneAsync(0));
  EXPECT_NE(e.Find("G"), nullptr);
  own.Step();
  EXPECT_NE(e.Find("FromCode"), nullptr);
  EXPECT_EQ(e.Find("G"), nullptr);
}

// A prefab is read from inside the scenes folder only: a name that climbs out, an absolute
// one and a link that points out are all refused, by the folder reader (`tarnel scene check`)
// and by the engine's own.
TEST_F(SceneFiles, PrefabsOutsideTheScenesFolderAreRefused) {
  namespace fs = std::filesystem;
  test::TempDir root{"tarnel-scene-root"};
  const fs::path scenes = root.Path() / "assets" / "scenes";
  fs::create_directories(scenes / "prefabs");
  const char* prefab = R"({"objects": [{"name": "Stray"}]})";
  // The one readable file. The stray copies hold the same valid prefab, so a reader that let one
  // through would yield a document and fail the test.
  std::ofstream(scenes / "prefabs" / "inside.json") << prefab;
  std::ofstream(root.Path() / "assets" / "stray.json") << prefab;
  std::ofstream(root.Path() / "stray.json") << prefab;
  // This link leaves the assets folder altogether, while near only leaves scenes and stays within
  // assets, and up is a linked folder on the way to the file.
  fs::create_symlink(root.Path() / "stray.json", scenes / "prefabs" / "linked.json");
  fs::create_symlink(root.Path() / "assets" / "stray.json", scenes / "prefabs" / "near.json");
  fs::create_directory_symlink(root.Path(), scenes / "prefabs" / "up");
  // Names carry no extension; the readers add .json, so this one points to a file that exists.
  const std::string absolute = (root.Path() / "stray").string();

  HeadlessHost own{
      EngineOptions{.dataFolder = data.Path() / "own", .assetsFolder = root.Path() / "assets"}};
  const SceneFileReader readers[] = {tarnel::SceneFiles::FolderReader(scenes),
                                     own.engine().Service<tarnel::SceneFiles>().reader()};
  // Every refusal is one fault line that names the prefab and says it lies outside (of the
  // scenes folder, or for the engine's reader of the assets folder when a link leaves that).
  const std::pair<std::string, bool> cases[] = {
      {"prefabs/inside", true},    {"../stray", false},       {"prefabs/../../stray", false},
      {absolute, false},           {"prefabs/linked", false}, {"prefabs/near", false},
      {"prefabs/up/stray", false},
  };
  for (size_t r = 0; r < std::size(readers); ++r)
    for (const auto& [name, readable] : cases) {
      SCOPED_TRACE(std::to_string(r) + ": " + name);
      std::vector<SceneFault> found;
      const std::string text = R"({"objects": [{"prefab": ")" + name + R"("}]})";
      auto document = SceneDocument::Read("test", text, readers[r], found);
      EXPECT_EQ(document != nullptr, readable);
      if (readable) continue;
      ASSERT_EQ(found.size(), 1u);
      const std::string line = found[0].ToString();
      // The text after this beginning may differ between the readers, so only the words "outside
      // the" are looked for in it.
      EXPECT_TRUE(line.starts_with("test: prefab: prefab '" + name + "' not found: ")) << line;
      EXPECT_NE(line.find(" outside the "), std::string::npos) << line;
    }
}

TEST_F(SceneFiles, SampleButtonClickedThroughPointerCallsItsOperations) {
  // The shipped sample, read as the build list's scenes are (it is not in the game's list).
  auto& files = engine.Service<tarnel::SceneFiles>();
  // Here files is the engine's service and hides the fixture's map of the same name. The callback
  // runs at LoadScene, so the captured service must still be there then.
  engine.RegisterScene("sample", [&files](Scene& scene) {
    auto document = files.Read("sample");
    ASSERT_TRUE(document);
    document->Populate(scene);
  });
  ASSERT_TRUE(engine.LoadScene("sample"));
  host.Step();
  SceneObject* title = engine.Find("Title");
  SceneObject* hint = engine.Find("Hint");
  ASSERT_NE(title, nullptr);
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(engine.Find("Play")->FirstInTree<Text>()->text, u"Play");
  auto& ui = engine.Service<UiService>();
  ui.PointerDown(360, 640);
  // Down and up at one point make the click, so the point has to lie on the sample's button;
  // moving the button there would break the test.
  ui.PointerUp(360, 640);
  // No step lies between the click and these checks, so the operations must have run by the time
  // PointerUp returns.
  EXPECT_EQ(title->GetComponent<Text>()->text, u"Clicked");
  EXPECT_FALSE(hint->ownActive());
}

}  // namespace tarnel::scenetest

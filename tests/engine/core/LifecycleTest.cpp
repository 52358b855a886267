/*
 * Pins down in which frame and in what order the engine calls a component's lifecycle methods.
 * Recorder components append lines such as "r.OnStart@1" to the fixture's journal; a case changes
 * the scene, steps the headless host and takes the journal, which also empties it, so an
 * expectation covers what happened since the last take. The number is the frame count: 0 before
 * the first Step, 1 from that step until the next. Later cases cover scene loading, a
 * single-instance component and tree queries.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <tarnel/base/Log.h>
#include <tarnel/engine/core/HeadlessHost.h>
#include "tests/engine/core/Recorder.h"
#include "tests/support/TempDir.h"

namespace tarnel {
namespace {

using test::Recorder;
using ::testing::ElementsAre;

struct Fixture : ::testing::Test {
  // Declared first: the engine (and its components) must go before the journal they write to.
  std::vector<std::string> journal;
  // Declared before the host: members are destroyed in reverse order, so the data folder outlives
  // the engine that was given it.
  tarnel::test::TempDir temp{"tarnel-lifecycle"};
  HeadlessHost host{EngineOptions{.dataFolder = temp.Path()}};
  Engine& engine = host.engine();

  // Moves the lines out but keeps the same vector object, so the references held by the recorders
  // stay valid.
  std::vector<std::string> Take() { return std::exchange(journal, {}); }
};

TEST_F(Fixture, ComponentAddedBetweenFramesIsCreatedAtOnceAndStartsInTheNextFrame) {
  SceneObject* go = engine.CreateSceneObject("a");
  go->AddComponent<Recorder>(journal);
  EXPECT_THAT(Take(), ElementsAre("r.OnCreate@0", "r.OnActivate@0"));
  host.Step();
  EXPECT_THAT(Take(), ElementsAre("r.OnStart@1", "r.OnFrame@1", "r.OnLateFrame@1"));
}

class Spawner : public Component {
 public:
  explicit Spawner(std::vector<std::string>& journal) : m_journal(journal) {}
  void OnFrame() override {
    // Without the flag another recorder would be added in each frame and the lines of frame 2
    // would not match.
    if (!m_done) {
      m_done = true;
      sceneObject()->AddComponent<Recorder>(m_journal, "child");
    }
  }

 private:
  std::vector<std::string>& m_journal;
  bool m_done = false;
};

TEST_F(Fixture, ComponentAddedDuringUpdateStartsInTheFollowingFrame) {
  engine.CreateSceneObject("a")->AddComponent<Spawner>(journal);
  host.Step();  // frame 1: Spawner adds the recorder during OnFrame
  // OnCreate and OnActivate run inside AddComponent even in the middle of a frame. OnStart waits
  // for the next one, and since OnFrame and OnLateFrame do not come before it, frame 1 shows
  // neither.
  EXPECT_THAT(Take(), ElementsAre("child.OnCreate@1", "child.OnActivate@1"));
  host.Step();
  EXPECT_THAT(Take(), ElementsAre("child.OnStart@2", "child.OnFrame@2", "child.OnLateFrame@2"));
}

TEST_F(Fixture, BuildDefersOnCreateUntilTheBuilderHasSetFields) {
  struct Reader : Component {
    int field = 0;
    // -1 would mean that OnCreate never ran, 0 that it ran before the builder set the field.
    int seenInOnCreate = -1;
    void OnCreate() override { seenInOnCreate = field; }
  };
  Reader* reader = nullptr;
  // Outside Build, AddComponent calls OnCreate before it returns, too early for the assignment
  // below. Within the builder the call is held back until the lambda is done.
  engine.Build([&](Scene& scene) {
    reader = scene.CreateSceneObject("r")->AddComponent<Reader>();
    reader->field = 7;
  });
  EXPECT_EQ(reader->seenInOnCreate, 7);
}

TEST_F(Fixture, InactiveObjectIsCreatedOnFirstActivationAndSwitchingIsBalanced) {
  SceneObject* parent = engine.CreateSceneObject("p");
  SceneObject* child = parent->CreateChild("c");
  parent->SetActive(false);
  // The child itself was not switched off; an inactive parent is enough to hold back its OnCreate.
  child->AddComponent<Recorder>(journal);
  EXPECT_TRUE(Take().empty());
  host.Step();
  EXPECT_TRUE(Take().empty()) << "no Start or OnFrame while inactive";
  parent->SetActive(true);
  EXPECT_THAT(Take(), ElementsAre("r.OnCreate@1", "r.OnActivate@1"));
  parent->SetActive(false);
  // The second switch-off changes nothing, so a single OnDeactivate is recorded.
  parent->SetActive(false);
  EXPECT_THAT(Take(), ElementsAre("r.OnDeactivate@1"));
}

TEST_F(Fixture, DisabledComponentGetsNoUpdateButKeepsItsStart) {
  auto* r = engine.CreateSceneObject("a")->AddComponent<Recorder>(journal);
  Take();
  // Disabled before its first frame, the component is still owed its OnStart, which then comes in
  // frame 2, after the OnActivate recorded between the frames.
  r->SetEnabled(false);
  host.Step();
  EXPECT_THAT(Take(), ElementsAre("r.OnDeactivate@0"));
  r->SetEnabled(true);
  host.Step();
  EXPECT_THAT(Take(),
              ElementsAre("r.OnActivate@1", "r.OnStart@2", "r.OnFrame@2", "r.OnLateFrame@2"));
}

TEST_F(Fixture, DestroyedObjectIsGoneOnlyAtTheEndOfTheFrame) {
  SceneObject* go = engine.CreateSceneObject("doomed");
  go->AddComponent<Recorder>(journal);
  Ref<SceneObject> ref(go);
  host.Step();
  Take();
  // Destroy marks the object and returns. It still takes part in the whole of frame 2, and
  // OnDeactivate and OnRemove follow after OnLateFrame.
  engine.Destroy(go);
  EXPECT_TRUE(ref) << "still there until the frame ends";
  host.Step();
  EXPECT_THAT(Take(),
              ElementsAre("r.OnFrame@2", "r.OnLateFrame@2", "r.OnDeactivate@2", "r.OnRemove@2"));
  EXPECT_FALSE(ref);
  EXPECT_EQ(engine.Find("doomed"), nullptr);
}

TEST_F(Fixture, DestroyingAParentDestroysItsChildrenAndDestroyingAComponentKeepsTheObject) {
  SceneObject* parent = engine.CreateSceneObject("p");
  SceneObject* child = parent->CreateChild("c");
  child->AddComponent<Recorder>(journal, "c");
  auto* own = parent->AddComponent<Recorder>(journal, "p");
  Ref<SceneObject> childRef(child);
  Ref<Recorder> ownRef(own);
  engine.Destroy(own);
  host.Step();
  EXPECT_FALSE(ownRef);
  EXPECT_NE(engine.Find("p"), nullptr);
  engine.Destroy(parent);
  host.Step();
  EXPECT_FALSE(childRef);
}

// The first copy claims Instance and moves its object to the persistent scene, where it survives a
// scene load. A later copy finds the place taken and destroys its own object instead.
struct Single : Component {
  static inline Single* Instance = nullptr;
  void OnCreate() override {
    if (Instance && Instance != this) {
      sceneObject()->engine().Destroy(sceneObject());
      return;
    }
    Instance = this;
    sceneObject()->engine().MakePersistent(sceneObject());
  }
  void OnRemove() override {
    // A copy that gave way gets OnRemove too and must not clear the pointer of the one in charge.
    // When that one goes, the static must be reset, since it outlives the engine and would
    // otherwise dangle in the next one.
    if (Instance == this) Instance = nullptr;
  }
};

TEST_F(Fixture, SingleInstancePatternDestroysTheSecondCopy) {
  engine.RegisterScene("first",
                       [](Scene& s) { s.CreateSceneObject("single")->AddComponent<Single>(); });
  engine.RegisterScene("second",
                       [](Scene& s) { s.CreateSceneObject("single")->AddComponent<Single>(); });
  // Build indices follow the order of registration, so 0 is "first".
  engine.LoadScene(0);
  Single* first = Single::Instance;
  ASSERT_NE(first, nullptr);
  engine.LoadScene("second");
  // The second copy asked for its own destruction while the scene was loading; a frame has to end
  // before it is gone from the active scene.
  host.Step();
  EXPECT_EQ(Single::Instance, first) << "the kept one survives, the new copy destroyed itself";
  EXPECT_EQ(first->sceneObject()->scene(), &engine.persistentScene());
  EXPECT_EQ(engine.persistentScene().roots().size(), 1u);
  EXPECT_TRUE(engine.activeScene().roots().empty());
}

TEST_F(Fixture, AsyncSceneLoadCompletesInALaterFrame) {
  std::vector<std::string>& j = journal;
  engine.RegisterScene("boot", [](Scene&) {});
  engine.RegisterScene("menu",
                       [&j](Scene& s) { s.CreateSceneObject("m")->AddComponent<Recorder>(j); });
  engine.LoadScene(0);
  // True means that the load was accepted; the active scene is still "boot" until the next step.
  // The switch then comes early enough in frame 1 for the new recorder to be created, started and
  // updated in that same frame.
  EXPECT_TRUE(engine.LoadSceneAsync(1));
  EXPECT_EQ(engine.activeScene().name(), "boot");
  host.Step();
  EXPECT_EQ(engine.activeScene().name(), "menu");
  EXPECT_THAT(Take(), ElementsAre("r.OnCreate@1", "r.OnActivate@1", "r.OnStart@1", "r.OnFrame@1",
                                  "r.OnLateFrame@1"));
}

TEST_F(Fixture, UnknownSceneIsRefusedWithALogLine) {
  LogCapture log;
  EXPECT_FALSE(engine.LoadSceneAsync(3));
  EXPECT_FALSE(engine.LoadScene("nowhere"));
  EXPECT_TRUE(log.Contains("[Scene] no scene with build index 3"));
  EXPECT_TRUE(log.Contains("[Scene] no scene named 'nowhere'"));
}

TEST_F(Fixture, TreeQueriesAndReparenting) {
  SceneObject* root = engine.CreateSceneObject("root");
  SceneObject* a = root->CreateChild("a");
  SceneObject* b = root->CreateChild("b");
  a->CreateChild("deep")->AddComponent<Recorder>(journal, "deep");
  // The search goes deeper than the direct children: "deep" is a grandchild of root.
  EXPECT_EQ(root->FindChild("deep")->parent(), a);
  EXPECT_EQ(root->ComponentsInTree<Recorder>().size(), 1u);
  a->SetActive(false);
  // The recorder's object is still on itself, but its parent a is off, so the default search
  // passes over it.
  EXPECT_TRUE(root->ComponentsInTree<Recorder>().empty());
  EXPECT_EQ(root->ComponentsInTree<Recorder>(TreeSearch::WithInactive).size(), 1u);
  // The front is the end of the sibling list. From a, b the first call changes nothing and the
  // second gives b, a, which makes b child 0.
  b->BringToFront();
  a->BringToFront();
  EXPECT_EQ(root->GetChild(0), b);
  LogCapture log;
  // Would make a cycle, since a is a child of root; the call is refused and root stays without a
  // parent.
  root->SetParent(a);
  EXPECT_TRUE(log.Contains("below itself"));
  EXPECT_EQ(root->parent(), nullptr);
}

}  // namespace
}  // namespace tarnel

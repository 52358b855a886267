/*
 * Checks that Elements saves which objects are active when it hides them and restores just those
 * when shown again.
 */
#include <tarnel/game/Common/Elements.h>

#include <gtest/gtest.h>

#include <tarnel/base/Log.h>
#include "tests/game/Common/WidgetScene.h"

namespace widgets_test {
namespace {

using namespace tarnel::game;

struct ElementsTest : WidgetScene {
  ElementsTest() {
    for (const char* name : {"a", "b", "c"}) objects.push_back(engine.CreateSceneObject(name));
    for (auto* o : objects) elements.element.emplace_back(o);
  }
  // Reads each object's own flag, in the order of creation.
  std::vector<bool> Active() const {
    std::vector<bool> out;
    for (auto* o : objects) out.push_back(o->ownActive());
    return out;
  }
  std::vector<tarnel::SceneObject*> objects;
  Elements elements;
};

TEST_F(ElementsTest, HidesOnceAndRestoresOnlyWhatWasActiveBefore) {
  objects[1]->SetActive(false);
  elements.Show(true);  // already shown: nothing
  EXPECT_EQ(Active(), (std::vector<bool>{true, false, true}));

  elements.Show(false);
  EXPECT_EQ(Active(), (std::vector<bool>{false, false, false}));
  objects[0]->SetActive(true);
  // Saving again here would record a as the only active object, and c would stay hidden after the
  // next Show.
  elements.Show(false);  // a second hide does not save the states again
  objects[0]->SetActive(false);

  elements.Show(true);
  EXPECT_EQ(Active(), (std::vector<bool>{true, false, true}));
}

TEST_F(ElementsTest, ObjectsThatAreGoneOrAddedInBetweenAreSkipped) {
  tarnel::LogCapture log;
  elements.Show(false);
  engine.Destroy(objects[2]);
  // The destroyed object is gone only after a frame.
  host.Step();
  // The list now has four entries against three saved states; the first object must still come
  // back.
  elements.element.emplace_back(engine.CreateSceneObject("late"));
  elements.Show(true);
  EXPECT_TRUE(objects[0]->ownActive());
  EXPECT_TRUE(log.Contains("saved states"));
}

}  // namespace
}  // namespace widgets_test

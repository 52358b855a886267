#include <tarnel/engine/ui/ColumnLayout.h>

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/ui/UiScene.h"

namespace tarnel {
namespace {

// A 400 × 600 column holding children 100, 50 and 80 units high; the middle one has its pivot
// at the top and its anchors at the column's bottom edge, which the stack must not mind.
struct Column : test::UiScene {
  ColumnLayout* layout = nullptr;
  std::vector<RectTransform*> children;

  Column() {
    RectTransform* column = AddRect(canvasObject, "column", {0, 0}, {400, 600});
    layout = column->sceneObject()->AddComponent<ColumnLayout>();
    layout->spacing = 10;
    for (float height : {100.0f, 50.0f, 80.0f})
      children.push_back(AddRect(column->sceneObject(), "child", {30, 0}, {200, height}));
    children[1]->SetAnchors({0.5f, 0}, {0.5f, 0});
    children[1]->SetPivot({0.5f, 1});
  }

  // The top edge of each child in the column's space, and whether it is active.
  std::vector<float> Tops() {
    layout->SetLayoutNow();
    std::vector<float> tops;
    for (RectTransform* child : children) {
      const Rect own = child->rect();
      tops.push_back(child->sceneObject()->ownActive() ? child->localPosition.y + own.y + own.height
                                                       : -1000);
    }
    return tops;
  }
};

TEST_F(Column, StacksFromTheTopWithSpacingAndKeepsTheHorizontalPlaces) {
  EXPECT_EQ(Tops(), (std::vector<float>{300, 190, 130}));
  for (RectTransform* child : children) EXPECT_FLOAT_EQ(child->anchoredPosition().x, 30);
  layout->padding = 20;
  EXPECT_EQ(Tops(), (std::vector<float>{280, 170, 110}));
}

TEST_F(Column, AChildSwitchedOffLeavesNoHole) {
  children[1]->sceneObject()->SetActive(false);
  EXPECT_EQ(Tops(), (std::vector<float>{300, -1000, 190}));
  children[1]->sceneObject()->SetActive(true);
  EXPECT_EQ(Tops(), (std::vector<float>{300, 190, 130}));
}

TEST_F(Column, MiddleCentresTheStack) {
  layout->alignment = ColumnLayout::Alignment::Middle;
  // 100 + 10 + 50 + 10 + 80 = 250 units, centred in 600.
  EXPECT_EQ(Tops(), (std::vector<float>{125, 15, -45}));
  children[0]->sceneObject()->SetActive(false);
  EXPECT_EQ(Tops(), (std::vector<float>{-1000, 70, 10}));
}

TEST_F(Column, TheLatePhaseOfAFramePlacesTheChildren) {
  children[0]->sceneObject()->SetActive(false);
  host.Step();
  const Rect own = children[1]->rect();
  EXPECT_FLOAT_EQ(children[1]->localPosition.y + own.y + own.height, 300);
}

}  // namespace
}  // namespace tarnel

/*
 * Copies the inverse of a TopScore flag to an image each frame; the image is looked up once, in
 * OnStart, so one added later goes unnoticed.
 */
#include <tarnel/game/Common/LoadingIconRotate.h>

#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/ui/Image.h>
#include <tarnel/game/Common/TopScore.h>

namespace tarnel::game {

TARNEL_COMPONENT(LoadingIconRotate, Component);
TARNEL_DESCRIBE(LoadingIconRotate, "Shows its image while the scores are loading.");

void LoadingIconRotate::OnStart() {
  image = GetComponent<Image>();
}

void LoadingIconRotate::OnFrame() {
  if (image) image->SetEnabled(!TopScore::ScoresLoaded);
}

}  // namespace tarnel::game

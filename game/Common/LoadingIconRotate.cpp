/*
 * Keeps the image on its own object enabled until TopScore::ScoresLoaded turns true, polling that
 * flag each frame.
 */
#include "game/Common/LoadingIconRotate.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/Image.h"
#include "game/Common/TopScore.h"

TARNEL_COMPONENT(LoadingIconRotate, tarnel::Component);

void LoadingIconRotate::OnStart() {
  image = GetComponent<tarnel::Image>();
}

void LoadingIconRotate::OnFrame() {
  if (image) image->SetEnabled(!TopScore::ScoresLoaded);
}

#include "game/Common/LoadingIconRotate.h"

#include "engine/ui/Image.h"
#include "game/Common/TopScore.h"

void LoadingIconRotate::Start() {
  image = GetComponent<tarnel::Image>();
}

void LoadingIconRotate::Update() {
  if (image) image->SetEnabled(!TopScore::ScoresLoaded);
}

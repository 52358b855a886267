#include "game/Common/LoadingIconRotate.h"

#include "engine/ui/Image.h"
#include "game/Common/TopScore.h"

void LoadingIconRotate::OnStart() {
  image = GetComponent<tarnel::Image>();
}

void LoadingIconRotate::OnFrame() {
  if (image) image->SetEnabled(!TopScore::ScoresLoaded);
}

#pragma once

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/Object.h>

namespace tarnel {
class Image;
}

namespace tarnel::game {

// Shows the image on its own object exactly while TopScore::ScoresLoaded is false, checked
// every frame. Without an image it does nothing.
class LoadingIconRotate : public Component {
 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  Ref<Image> image;
};

}  // namespace tarnel::game

#pragma once

#include <string>
#include <string_view>

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/Routine.h>

namespace tarnel::game {

// The share-a-screenshot control. Sharing a picture is not offered on this platform: both
// operations do nothing and the fields are kept only for scene data.
class ShareScreenShot : public Component {
 public:
  std::u16string mensaje;

  void ButtonShare(std::u16string_view message) { (void)message; }
  // A routine that ends at once.
  Routine ShareScreenshot();

 private:
  [[maybe_unused]] bool isProcessing = false;
};

}  // namespace tarnel::game

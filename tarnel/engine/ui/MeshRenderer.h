#pragma once

#include <memory>

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/ui/Material.h>

namespace tarnel {

// Draws the mesh of its object with `material`. The only mesh this engine has is the
// one a TextMesh on the same object builds: the renderer's material tints it (and may supply
// its font), and disabling the renderer hides it. On an object without a TextMesh it draws
// nothing. Swapping `material` takes effect at the next frame drawn.
class MeshRenderer : public Component {
 public:
  std::shared_ptr<Material> material;
};

}  // namespace tarnel

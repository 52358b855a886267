#pragma once

#include <memory>

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/Object.h>
#include <tarnel/engine/ui/Material.h>
#include <tarnel/engine/ui/MeshRenderer.h>

namespace tarnel::game {

// Gives `m_MeshRenderer` the material for the chosen language at creation: `mat_cn` (a font
// with Chinese glyphs) for simplified or unspecified Chinese, `mat_en` for every other
// language, traditional Chinese included. Nothing happens, with a log line, without a renderer.
class MaterialLoc : public Component {
 public:
  Ref<MeshRenderer> m_MeshRenderer;
  std::shared_ptr<Material> mat_en;
  std::shared_ptr<Material> mat_cn;

  // Applies the current language again (a change of language calls it).
  void Apply();

 protected:
  void OnCreate() override { Apply(); }
};

}  // namespace tarnel::game

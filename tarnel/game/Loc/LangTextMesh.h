#pragma once

#include <string>

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/Object.h>
#include <tarnel/engine/ui/TextMesh.h>

namespace tarnel::game {

// Shows the localised text of `locID` in `textMesh` at creation (and at Apply), the way Lang does
// for a UI text (see Lang::ShownText): no table or a format error keeps the mesh's text.
class LangTextMesh : public Component {
 public:
  std::u16string locID;
  Ref<TextMesh> textMesh;

  // Applies the current language again (a change of language calls it).
  void Apply();

 protected:
  void OnCreate() override { Apply(); }
};

}  // namespace tarnel::game

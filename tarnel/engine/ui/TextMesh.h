#pragma once

#include <string>

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/Math.h>
#include <tarnel/engine/ui/TextAnchor.h>

namespace tarnel {

class FrameSignature;
struct UiPaint;

// Text placed at its transform rather than in a rectangle (a 3D text mesh in other engines).
// `anchor` says which point of the text sits at the transform's position; the characters are
// `fontSize` × `characterSize` units high, times the transform's scale.
// It is drawn only with an enabled MeshRenderer on the same object, whose material tints it
// and may give it a font (the engine's DejaVu Sans otherwise). Below a canvas it is drawn in
// the canvas's order, in canvas units; elsewhere before all canvases, with world units being
// screen pixels (origin bottom left, y up).
class TextMesh : public Component {
 public:
  std::u16string text;
  Color color{1, 1, 1, 1};
  int fontSize = 13;
  float characterSize = 1;
  TextAnchor anchor = TextAnchor::MiddleCenter;
  float lineSpacing = 1;

  // Draws the text (called by the UI service).
  void Paint(const UiPaint& paint) const;
  // Mixes in what Paint draws from besides the paint.
  void MixSignature(FrameSignature& signature) const;

 protected:
  void OnActivate() override;
  void OnDeactivate() override;
};

}  // namespace tarnel

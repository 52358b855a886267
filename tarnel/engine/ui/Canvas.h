#pragma once

#include <tarnel/engine/core/Component.h>

namespace tarnel {

class RectTransform;

// The root of a UI tree, drawn as a screen-space overlay on top of everything else.
//
// A root canvas lays itself over the whole screen: its units are scaled by the screen width
// alone, scaleFactor = screen width / reference width, where the reference is
// `referenceWidthPortrait` (720) on a screen taller than wide and `referenceWidthLandscape`
// (1280) otherwise. Its rectangle is the screen size divided by that factor, its pivot is the
// centre, and its transform maps canvas units to screen pixels (origin bottom left, y up).
// The geometry is refreshed when the canvas is created, at the start of every frame and before
// drawing, whenever the screen size changed.
//
// A Canvas below another canvas only adds a sorting point: it is drawn as part of its parent.
// Root canvases are drawn in order of `sortingOrder`, then in the order they were enabled.
// Adding a Canvas gives the object a RectTransform if it has none.
class Canvas : public Component {
 public:
  int referenceWidthPortrait = 720;
  int referenceWidthLandscape = 1280;
  int sortingOrder = 0;
  // Lays everything under a root canvas out mirrored, for a right-to-left language (see
  // RectTransform); texts aligned left align right and the other way round.
  bool rightToLeft = false;

  float scaleFactor() const { return m_scaleFactor; }
  // The canvas above this one, or nullptr for a root canvas.
  Canvas* parentCanvas() const;
  bool isRootCanvas() const { return parentCanvas() == nullptr; }
  RectTransform* rectTransform() const;

  // Lays the canvas over a screen of this size (in pixels). Called by the UI service.
  void FitScreen(int screenWidth, int screenHeight);

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  float m_scaleFactor = 1;
  int m_fittedWidth = 0;
  int m_fittedHeight = 0;
  int m_fittedReference = 0;
};

}  // namespace tarnel

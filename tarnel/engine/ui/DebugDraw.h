#pragma once

#include <vector>

#include <tarnel/engine/core/Math.h>
#include <tarnel/engine/ui/RenderService.h>

namespace tarnel {

class Engine;

// Lines for development views, drawn over everything. Points are world positions, which for
// overlay canvases are screen pixels with the origin at the bottom left, y up.
// Drawing is off unless switched on with SetEnabled(true) or by TARNEL_DEBUG_DRAW=1 in the
// environment; while off, DrawLine keeps nothing. A line with duration 0 shows in the next
// frame drawn only; a longer one until `duration` seconds of real time have passed.
class DebugDraw {
 public:
  explicit DebugDraw(Engine& engine);
  ~DebugDraw();
  DebugDraw(const DebugDraw&) = delete;
  DebugDraw& operator=(const DebugDraw&) = delete;

  // Shortcut to the current engine's service.
  static DebugDraw& Get();

  bool enabled() const { return m_enabled; }
  void SetEnabled(bool enabled);

  void DrawLine(Vector3 from, Vector3 to, Color color, float duration = 0);
  size_t pendingLines() const { return m_lines.size(); }

 private:
  struct Line {
    Vector2 from, to;
    Color color;
    double until;
    bool drawn;
  };
  void Draw(Framebuffer& target);

  Engine& m_engine;
  RenderService& m_render;
  RenderService::PassId m_pass = 0;
  bool m_enabled = false;
  std::vector<Line> m_lines;
};

}  // namespace tarnel

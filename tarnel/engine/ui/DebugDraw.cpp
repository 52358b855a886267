/*
 * Queues line segments with an expiry in real time and draws them in a debug render pass, which
 * also drops the finished ones. Lines leave the queue only when that pass draws or when drawing is
 * switched off.
 */
#include <tarnel/engine/ui/DebugDraw.h>

#include <cstdlib>
#include <string_view>

#include <tarnel/engine/core/Engine.h>

namespace tarnel {

DebugDraw::DebugDraw(Engine& engine) : m_engine(engine), m_render(engine.Service<RenderService>()) {
  const char* flag = std::getenv("TARNEL_DEBUG_DRAW");
  // Only the exact value "1" switches drawing on.
  m_enabled = flag && std::string_view(flag) == "1";
  // Lines come and go with their durations: a frame with any is taken to change.
  m_pass = m_render.AddPass(
      RenderService::kDebugPass, "debug lines", [this](Framebuffer& target) { Draw(target); }, {},
      [this] { return m_lines.empty() ? std::optional<uint64_t>(0) : std::nullopt; });
}

DebugDraw::~DebugDraw() {
  // The pass's callbacks capture this object, so they must go before it does.
  m_render.RemovePass(m_pass);
}

DebugDraw& DebugDraw::Get() {
  return Engine::Current().Service<DebugDraw>();
}

void DebugDraw::SetEnabled(bool enabled) {
  m_enabled = enabled;
  if (!enabled) m_lines.clear();
}

void DebugDraw::DrawLine(Vector3 from, Vector3 to, Color color, float duration) {
  if (!m_enabled) return;
  const double now = m_engine.time().realTimeSinceStartUp;
  // A negative duration counts as 0.
  m_lines.push_back({from.xy(), to.xy(), color, now + std::max(0.0f, duration), false});
}

void DebugDraw::Draw(Framebuffer& target) {
  const double now = m_engine.time().realTimeSinceStartUp;
  const float height = static_cast<float>(target.height());
  for (Line& line : m_lines) {
    // Flips y for the framebuffer, which counts downwards: on a target 720 high, y = 100 lands at
    // 620.
    target.DrawLine({line.from.x, height - line.from.y}, {line.to.x, height - line.to.y},
                    line.color, 2.0f);
    line.drawn = true;
  }
  // Expiry alone is not enough: a line of duration 0 has already expired when first drawn, and
  // must still show once.
  std::erase_if(m_lines, [now](const Line& l) { return l.drawn && l.until <= now; });
}

}  // namespace tarnel

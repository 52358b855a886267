#include <tarnel/engine/ui/RenderService.h>

#include <algorithm>

#include <tarnel/engine/core/Engine.h>

namespace tarnel {

RenderService::RenderService(Engine& engine) : m_renderer(engine.Service<Renderer>()) {
  engine.AddFrameHook(FramePhase::Render, [this] { Render(); });
}

RenderService::PassId RenderService::AddPass(int order, std::string name,
                                             std::function<void(Framebuffer&)> draw,
                                             std::function<bool(const Framebuffer&)> coversAll) {
  const PassId id = m_nextId++;
  Pass pass{id, order, std::move(name), std::move(draw), std::move(coversAll)};
  auto at = std::upper_bound(m_passes.begin(), m_passes.end(), order,
                             [](int o, const Pass& p) { return o < p.order; });
  m_passes.insert(at, std::move(pass));
  return id;
}

void RenderService::RemovePass(PassId id) {
  std::erase_if(m_passes, [id](const Pass& p) { return p.id == id; });
}

void RenderService::Render() {
  Framebuffer& target = m_renderer.BeginFrame();
  // A pass may add or remove passes; it works on a snapshot so the loop stays valid.
  const std::vector<Pass> passes = m_passes;
  // The last pass that covers the screen hides the clear and every pass before it.
  size_t start = 0;
  bool covered = false;
  for (size_t i = passes.size(); i-- > 0 && !covered;)
    if (passes[i].coversAll && passes[i].coversAll(target)) {
      start = i;
      covered = true;
    }
  if (!covered) target.Clear(clearColor);
  for (size_t i = start; i < passes.size(); ++i) {
    passes[i].draw(target);
    target.ResetClip();
  }
  ++m_framesRendered;
}

}  // namespace tarnel

/*
 * Keeps draw passes sorted by order and, in the Render phase, runs them into the renderer's
 * framebuffer. AddPass and RemovePass forget the last drawn signature, so the next Render cannot
 * match it. Render combines the pass signatures into one value and, when skipping is on, leaves
 * the old picture in place if that value has not changed. Otherwise it draws a snapshot of the
 * list.
 */
#include <tarnel/engine/ui/RenderService.h>

#include <algorithm>

#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/render/FrameSignature.h>

namespace tarnel {

RenderService::RenderService(Engine& engine)
    : m_engine(engine), m_renderer(engine.Service<Renderer>()) {
  // The hook holds a bare `this`, so the service must stay alive and in place for as long as the
  // engine may run it.
  engine.AddFrameHook(FramePhase::Render, [this] { Render(); });
}

RenderService::PassId RenderService::AddPass(int order, std::string name,
                                             std::function<void(Framebuffer&)> draw,
                                             std::function<bool(const Framebuffer&)> coversAll,
                                             std::function<std::optional<uint64_t>()> signature) {
  const PassId id = m_nextId++;
  Pass pass{
      id, order, std::move(name), std::move(draw), std::move(coversAll), std::move(signature)};
  m_drawn.reset();
  // Finds the first pass with a greater order, so equals keep their insertion order: adding 100 to
  // 0, 100, 1000 puts it at index 2.
  auto at = std::upper_bound(m_passes.begin(), m_passes.end(), order,
                             [](int o, const Pass& p) { return o < p.order; });
  m_passes.insert(at, std::move(pass));
  return id;
}

void RenderService::RemovePass(PassId id) {
  std::erase_if(m_passes, [id](const Pass& p) { return p.id == id; });
  m_drawn.reset();
}

std::optional<uint64_t> RenderService::FrameSignatureNow() const {
  FrameSignature signature;
  signature.Mix(m_engine.screenWidth());
  signature.Mix(m_engine.screenHeight());
  signature.Mix(clearColor);
  for (const Pass& pass : m_passes) {
    if (!pass.signature) return std::nullopt;
    const std::optional<uint64_t> own = pass.signature();
    if (!own) return std::nullopt;
    signature.Mix(pass.id);
    signature.Mix(*own);
  }
  return signature.value();
}

bool RenderService::FrameNeedsDrawing() const {
  if (m_redrawRequested || !m_drawn) return true;
  const std::optional<uint64_t> now = FrameSignatureNow();
  return !now || *now != *m_drawn;
}

void RenderService::Render() {
  const std::optional<uint64_t> signature = FrameSignatureNow();
  if (m_skipUnchangedFrames && !m_redrawRequested && signature && m_drawn &&
      *signature == *m_drawn) {
    m_lastFrameDrawn = false;
    return;
  }
  // Both fields are set before the passes run, so a pass that requests a redraw or changes the
  // pass list while drawing still forces the next frame.
  m_redrawRequested = false;
  m_drawn = signature;
  m_lastFrameDrawn = true;
  Framebuffer& target = m_renderer.BeginFrame();
  // A pass may add or remove passes; it works on a snapshot so the loop stays valid.
  // (Kept between frames: copying into the same storage allocates nothing.)
  m_passSnapshot = m_passes;
  const std::vector<Pass>& passes = m_passSnapshot;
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

#pragma once

#include <cstdint>
#include <vector>

#include <tarnel/engine/core/Math.h>
#include <tarnel/engine/ui/Drawable.h>

namespace tarnel {

// Square particles on a canvas: a steady stream (`rate` per second of game time) and bursts
// (the Burst operation). Particles start at the emitter's own place and live in its parent's
// space, so an emitter below a moving object leaves a trail behind it. They fly out at
// `speed` (± `speedSpread`) within `spread` degrees of `angle` (0 is right, 90 is up), fall
// by `gravity` (units per second², y up), shrink or grow from `startSize` to `endSize` and
// fade from `color` to `endColor` over `lifetime` seconds. At most `capacity` live at once:
// the store is made once, when the emitter is created, and a frame never allocates; a
// particle beyond it is not emitted. Game time drives them, so a paused game holds them.
class ParticleEmitter : public Drawable {
 public:
  int32_t capacity = 64;
  float rate = 0;
  float lifetime = 0.6f;
  float speed = 300;
  float speedSpread = 100;
  float angle = 90;
  float spread = 360;
  Vector2 gravity{0, -600};
  float startSize = 14;
  float endSize = 2;
  Color endColor{1, 1, 1, 0};
  int32_t seed = 1;

  // Emits `count` particles at once (as many as there is room for).
  void Burst(int32_t count);
  // Forgets every live particle.
  void Clear();
  int liveCount() const { return m_live; }

  void Paint(const UiPaint& paint) const override;
  void MixSignature(FrameSignature& signature) const override;

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  struct Particle {
    Vector2 position;  // in the parent's space
    Vector2 velocity;
    float age = 0;
  };
  void Emit(Vector2 origin);
  float Uniform();  // in [0, 1)

  std::vector<Particle> m_particles;  // the first m_live are alive
  int m_live = 0;
  float m_owed = 0;  // fraction of a particle the stream owes
  uint32_t m_state = 1;
  uint32_t m_revision = 0;
};

}  // namespace tarnel

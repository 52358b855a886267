/*
 * Simulates and draws square particles held in a fixed array whose first m_live entries are alive.
 * OnCreate sizes the array and seeds the generator, so it has to run before anything can be
 * emitted. OnFrame ages and moves the live particles and then emits what the stream owes, Burst
 * adds more through the same Emit, and Paint works out size and colour from a particle's age.
 * OnFrame, Burst and Clear raise m_revision, which MixSignature passes on so that the frame
 * signature follows the movement.
 */
#include <tarnel/engine/ui/ParticleEmitter.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/core/Transform.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/render/FrameSignature.h>
#include <tarnel/engine/ui/UiDraw.h>

namespace tarnel {

TARNEL_COMPONENT(ParticleEmitter, Drawable);
TARNEL_DESCRIBE(ParticleEmitter,
                "Square particles: a stream and bursts that fly out, fall, shrink and fade.");
TARNEL_FIELDS(ParticleEmitter, capacity, rate, lifetime, speed, speedSpread, angle, spread, gravity,
              startSize, endSize, endColor, seed);
TARNEL_OPERATIONS(ParticleEmitter, Burst, Clear);

namespace {

constexpr int32_t kMaxCapacity = 4096;

Vector2 Origin(const SceneObject* object) {
  const Vector3 p = object->transform()->localPosition;
  return {p.x, p.y};
}

}  // namespace

void ParticleEmitter::OnCreate() {
  Drawable::OnCreate();
  // Capacity is read only here, so a later change does not resize the store. A negative value
  // gives an empty one, into which Emit puts nothing.
  m_particles.resize(static_cast<size_t>(std::clamp(capacity, 0, kMaxCapacity)));
  m_state = static_cast<uint32_t>(seed) * 2654435761u + 1;
}

float ParticleEmitter::Uniform() {
  // xorshift32: a few instructions, no allocation, the same sequence for the same seed.
  m_state ^= m_state << 13;
  m_state ^= m_state >> 17;
  m_state ^= m_state << 5;
  // The top 24 bits fit a float exactly, so the quotient never rounds up to 1.
  return static_cast<float>(m_state >> 8) / static_cast<float>(1u << 24);
}

void ParticleEmitter::Emit(Vector2 origin) {
  if (m_live >= static_cast<int>(m_particles.size())) return;
  constexpr float kRadians = std::numbers::pi_v<float> / 180;
  // With angle 90 and spread 360 the direction runs from -90 up to 270 degrees.
  const float direction = (angle + (Uniform() - 0.5f) * spread) * kRadians;
  const float v = speed + (Uniform() * 2 - 1) * speedSpread;
  m_particles[static_cast<size_t>(m_live++)] = {
      .position = origin, .velocity = {std::cos(direction) * v, std::sin(direction) * v}};
}

void ParticleEmitter::Burst(int32_t count) {
  const Vector2 origin = Origin(sceneObject());
  for (int32_t i = 0; i < count; ++i) Emit(origin);
  ++m_revision;
}

void ParticleEmitter::Clear() {
  m_live = 0;
  m_owed = 0;
  ++m_revision;
}

void ParticleEmitter::OnFrame() {
  const float dt = sceneObject()->engine().time().deltaTime;
  if (dt <= 0) return;
  if (m_live == 0 && rate <= 0) return;
  for (int i = 0; i < m_live;) {
    Particle& p = m_particles[static_cast<size_t>(i)];
    p.age += dt;
    if (p.age >= lifetime) {
      // The particle swapped in has not been aged yet this frame, so i stays put and the loop
      // visits it next.
      p = m_particles[static_cast<size_t>(--m_live)];  // order does not matter: swap the last in
      continue;
    }
    p.velocity.x += gravity.x * dt;
    p.velocity.y += gravity.y * dt;
    p.position.x += p.velocity.x * dt;
    p.position.y += p.velocity.y * dt;
    ++i;
  }
  if (rate > 0) {
    // At rate 30 and frames of 0.02 s, 0.6 is owed, then 1.2: one particle goes out and 0.2
    // carries over. The debt is paid off even when the store is full, so no backlog bursts out
    // later.
    m_owed += rate * dt;
    const Vector2 origin = Origin(sceneObject());
    for (; m_owed >= 1; m_owed -= 1) Emit(origin);
  }
  ++m_revision;
}

void ParticleEmitter::Paint(const UiPaint& paint) const {
  if (m_live == 0 || lifetime <= 0) return;
  const Vector2 origin = Origin(sceneObject());
  const Color start = DrawColor(paint);
  for (int i = 0; i < m_live; ++i) {
    const Particle& p = m_particles[static_cast<size_t>(i)];
    const float t = std::clamp(p.age / lifetime, 0.0f, 1.0f);
    const float size = startSize + (endSize - startSize) * t;
    if (size <= 0) continue;
    const Color c{start.r + (endColor.r - start.r) * t, start.g + (endColor.g - start.g) * t,
                  start.b + (endColor.b - start.b) * t,
                  start.a + (endColor.a * paint.alpha - start.a) * t};
    if (c.a <= 0) continue;
    // Taking off the emitter's current origin leaves particles already out where they are when the
    // emitter moves.
    const float x = p.position.x - origin.x, y = p.position.y - origin.y;
    DrawUiRect(paint, Rect{x - size / 2, y - size / 2, size, size}, c);
  }
}

void ParticleEmitter::MixSignature(FrameSignature& signature) const {
  Drawable::MixSignature(signature);
  signature.Mix(m_live);
  signature.Mix(m_revision);
}

}  // namespace tarnel

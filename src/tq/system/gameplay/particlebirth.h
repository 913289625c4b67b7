#pragma once
// Small pieces every particle birth shares, for the particle system's own
// translation units.

#include <cmath>
#include <cstdint>

#include <SFML/System/Vector2.hpp>

#include "tq/common/log.h"
#include "tq/common/strongalias.h"
#include "tq/component/particleemitter.h"

namespace tq::particles {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr float kPiF = 3.14159265f;

// The velocity of a heading (degrees, 0 along +y) at a speed.
inline sf::Vector2f Heading(float degrees, float speed) {
  const float a = degrees * static_cast<float>(kPi / 180.0);
  return {std::sin(a) * speed, std::cos(a) * speed};
}

// A straight-line particle: fixed heading and speed.
inline void Head(Particle& p, float degrees, float speed) {
  p.angle = p.angleStart = p.angleEnd = degrees;
  p.speed = p.speedStart = p.speedEnd = speed;
  p.velocity = Heading(degrees, speed);
}

// The drawing's animation phase of the particle that made the count n.
inline std::uint8_t Phase(int n) {
  return static_cast<std::uint8_t>((IntHash::Hash(static_cast<std::uint32_t>(n)) % 16u) * 16u);
}

// The colour of the first key; an emitter without keys cannot colour a birth.
template <int N>
void TakeFirstColour(const ParticleEmitterState<N>& pe, Particle& p) {
  TQ_GCHECK(pe.rgbaFunction.size() > 0);
  if (pe.rgbaFunction.size() > 0) p.colour = pe.rgbaFunction[0].first;
}

// Claims the next slot (the caller has checked the capacity); n is the new
// count.
template <int N>
Particle& Claim(ParticleEmitterState<N>& pe, int& n) {
  n = ++pe.particleCount;
  return pe.particles[n - 1];
}

// The size of a particle at age fraction t by the emitter's curve: 0
// linear, 1 pop (grows to the start size in the first quarter, then shrinks
// to the end size), 2 pulse; any other curve keeps the size.
inline float CurveSize(int curve, const Particle& p, float t) {
  switch (curve) {
    case 0:
      return p.sizeStart + (p.sizeEnd - p.sizeStart) * t;
    case 1:
      return t < 0.25f ? p.sizeEnd + (p.sizeStart - p.sizeEnd) * 4.0f * t
                       : p.sizeStart + (p.sizeEnd - p.sizeStart) * (t - 0.25f) / 0.75f;
    case 2:
      return t < 0.5f ? p.sizeStart + (p.sizeEnd - p.sizeStart) * 2.0f * t
                      : p.sizeEnd + (p.sizeStart - p.sizeEnd) * 2.0f * (t - 0.5f);
    default:
      return p.size;
  }
}

}  // namespace tq::particles

#pragma once
// Particle emitters. tq::ParticleEmitterState is the one emitter record: its
// settings (filled by the emitter builders), its colour function, its
// running state and its particles, inline, so that a running emitter never
// allocates. A component emitter (tq::ParticleEmitter) holds 256 particles;
// the particle system's own emitters hold 2048, 4096 or 8192. The particle
// system runs them and the render system draws them.

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/common/colour.h"
#include "tq/common/log.h"
#include "tq/component/component.h"
#include "vek/inlined_vector.h"

namespace tq {

// One particle slot.
struct Particle {
  float life = 1.0f;       // seconds left; the particle dies below 0
  float lifeTotal = 1.0f;  // life at birth
  float size = 1.0f;       // blocks
  float sizeStart = 1.0f;
  float sizeEnd = 1.0f;
  float scaleX = 1.0f;  // drawing scale
  float scaleY = 1.0f;
  std::array<float, 4> colour{0.0f, 0.0f, 0.0f, 0.0f};  // r, g, b, a in 0..1
  float angle = 0.0f;  // degrees, 0 along +y
  float angleStart = 0.0f;
  float angleEnd = 0.0f;
  float wobble = 0.0f;  // turn rate
  float wobbleStart = 0.0f;
  float wobbleEnd = 0.0f;
  float turnDirection = 0.0f;  // +pi or -pi
  float turnTimer = 0.0f;
  sf::Vector2f force{0.0f, 0.0f};
  sf::Vector2f forceStart{0.0f, 0.0f};
  sf::Vector2f forceEnd{0.0f, 0.0f};
  float speed = 0.0f;  // blocks per second
  float speedStart = 0.0f;
  float speedEnd = 0.0f;
  std::int32_t variant = 0;  // sprite set of the drawing
  std::uint8_t phase = 0;    // animation phase of the drawing, a multiple of 16
  sf::Vector2<double> position{0.0, 0.0};  // world, or entity-relative with localSpace
  sf::Vector2f velocity{0.0f, 0.0f};
  bool falling = false;  // ballistic: gravity, no steering, no recolouring
  std::int32_t paletteIndex = 0;  // laser particles' palette
};

// Red, green, blue and alpha (0 to 1), then the key's time in the particle's life.
using ParticleColourKey = std::pair<std::array<float, 4>, float>;
constexpr int kMaxParticleColourKeys = 24;
using ParticleColourKeys = vek::inlined_vector<ParticleColourKey, kMaxParticleColourKeys>;

// Rebuilds colour keys from a colour list: steps keys between each pair,
// key k of n colours at time (1 + k) / n. Colours change in steps, so the
// last colour itself is only reached past the end of life. Keys beyond 24
// are dropped with a warning.
inline void SetParticleColours(ParticleColourKeys& keys, const std::vector<sf::Color>& colours, int steps) {
  TQ_CHECK(colours.size() > 0);
  keys.clear();
  const int n = static_cast<int>(colours.size());
  for (int i = 0; i + 1 < n; ++i) {
    for (int j = 0; j < steps; ++j) {
      const float t = static_cast<float>(j) / static_cast<float>(steps);
      const sf::Color c = LerpColor(colours[i], t, colours[i + 1]);
      const float time = static_cast<float>(1 + i * steps + j) / static_cast<float>(n);
      keys.push_back({{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}, time});
    }
  }
}

template <int N>
struct ParticleEmitterState {
  static constexpr int kCapacity = N;

  // Rebuilds rgbaFunction from a colour list: `steps` keys for each pair of
  // neighbours, stepping from the first towards the second, at the times
  // (1 + key number) / number of colours. With two colours the keys sit at
  // 1/2, 1 and 3/2 of the life for 3 steps, so a particle shows the first
  // colour for half its life and the next step after that.
  void setColours(const std::vector<sf::Color>& colours, int steps) {
    SetParticleColours(rgbaFunction, colours, steps);
  }

  // Settings.
  std::int32_t particleRenderType = 0;  // 1, 2 and 4 additive; 0 and 3 alpha-blended
  bool spareFlag = true;
  bool pixelSnap = true;
  float duration = -1.0f;  // > 0: emission stops once elapsed exceeds it
  float lifeMean = 0.0f;
  float lifeSigma = 0.0f;
  bool stopped = false;
  float sizeStartMean = 0.0f;
  float sizeStartSigma = 0.0f;
  float sizeEndMean = 0.0f;  // negative: the end size is the start size
  float sizeEndSigma = 0.0f;
  float scaleStartX = 1.0f;
  float scaleStartY = 1.0f;
  float scaleEndX = 1.0f;
  float scaleEndY = 1.0f;
  float drawDelay = 0.0f;  // particles younger than this are not drawn
  float density = 1.0f;
  std::int32_t minParticles = -1;
  std::int32_t maxParticles = -1;
  bool jitter = false;
  float wobbleStartMean = 0.0f;
  float wobbleSigma = 0.0f;
  float wobbleEndMean = 0.0f;
  bool windAffected = false;
  float forceStartX = 0.0f;
  float forceStartY = 0.0f;
  float forceEndX = 0.0f;
  float forceEndY = 0.0f;
  std::int32_t sizeCurve = 0;  // 0 linear, 1 pop, 2 pulse
  std::int32_t rateMode = 0;   // 0 constant, 1 fading, 2 and up none
  std::int32_t variantMode = 0;
  std::int32_t variant = 0;
  std::int32_t shape = 0;  // 0 directed box, 1 side spray, 2 burst, 3 ring
  ParticleColourKeys rgbaFunction;  // by time
  float boxX = 0.0f;  // the emission box: x .. x + width, y - height .. y
  float boxY = 0.0f;
  float boxWidth = 0.0f;
  float boxHeight = 0.0f;
  float positionSigmaX = 0.0f;
  float positionSigmaY = 0.0f;
  float speedMean = 0.0f;
  float speedSigma = 0.0f;
  float angleMean = 0.0f;
  float angleSigma = 0.0f;
  float ringOffsetX = 0.0f;
  float ringOffsetY = 0.0f;
  float ringRadius = 0.0f;
  float ringOffsetSigmaX = 0.0f;
  float ringOffsetSigmaY = 0.0f;
  float ringSpeedMean = 0.0f;
  float ringSpeedSigma = 0.0f;
  bool localSpace = false;  // positions relative to the entity, drawn with it
  bool castsLight = false;
  float lightStrength = 0.0f;  // above 0 also casts the light
  bool drawEmissive = false;   // also drawn in the emissive pass
  bool lightByCount = true;
  bool collideWithWorld = false;
  sf::Vector2<double> anchorPosition{0.0, 0.0};  // the entity position, set when drawn

  // Running state.
  bool initialised = false;
  bool prewarmed = false;
  double elapsed = 0.0;
  double emitAccumulator = 0.0;
  Particle particles[N];
  std::int32_t particleCount = 0;  // slots 0 .. particleCount - 1 are alive
  float emitInterval = 0.0f;
};


struct ParticleEmitter : Component, ParticleEmitterState<256> {
  void setColours(const std::vector<sf::Color>& colours, int steps) { SetParticleColours(rgbaFunction, colours, steps); }
};

}  // namespace tq

#pragma once
// tq::ParticleEmitter: an entity that emits particles: the emitter's
// settings (filled by the emitter builders), its colour function, its running
// state and its 256 particles, inline, so that a running emitter never
// allocates. The particle system runs and draws it.

#include <cstdint>
#include <utility>

#include "tq/component/component.h"
#include "vek/inlined_vector.h"

namespace tq {

// One particle slot.
struct Particle {
  float factors[7] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
  std::uint32_t words[22] = {};
  bool flag = false;
  double doubles[2] = {0.0, 0.0};
  std::int32_t ints[2] = {0, 0};
  bool flag2 = false;
  std::int32_t value = 0;
};

struct ParticleEmitter : Component {
  static constexpr int kMaxParticles = 256;
  static constexpr int kMaxColourKeys = 24;

  // Red, green, blue and alpha (0 to 1), then the key's position in the
  // particle's life.
  struct RGBA {
    float c[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  };
  using ColourKey = std::pair<RGBA, float>;

  ParticleEmitter() = default;
  ParticleEmitter(const ParticleEmitter&) = default;
  ParticleEmitter& operator=(const ParticleEmitter&) = default;
  ~ParticleEmitter() { rgbaFunction.clear(); }

  // Settings.
  std::int32_t mode = 0;
  bool settingFlags[2] = {true, true};
  float duration = -1.0f;  // not positive: endless
  float lifetime = 0.0f;
  float lifetimeSigma = 0.0f;
  bool stopped = false;  // duration has run out
  float size = 0.0f;
  float sizeSigma = 0.0f;
  float endSize = 0.0f;  // negative: keep the starting size
  float endSizeSigma = 0.0f;
  float particleFactors[4] = {1.0f, 1.0f, 1.0f, 1.0f};  // the first two go to each particle
  float settingA = 0.0f;
  float settingB = 1.0f;
  std::int32_t maxParticles = -1;  // -1: no limit
  std::int32_t settingInt = -1;
  bool settingFlag = false;
  std::uint32_t settingWords[3] = {0, 0, 0};
  bool settingFlag2 = false;
  std::uint32_t particleWords[4] = {0, 0, 0, 0};  // copied into each particle
  std::uint32_t settingWord = 0;
  std::int32_t emitMode = 0;   // 0 steady, 1 a burst that dies away
  std::int32_t frameMode = 0;  // how a new particle picks its frame
  std::int32_t frame = 0;
  std::int32_t placement = 0;  // where new particles appear and how they move
  vek::inlined_vector<ColourKey, kMaxColourKeys> rgbaFunction;  // ascending positions
  float area[4] = {0.0f, 0.0f, 0.0f, 0.0f};  // left, top, width, height
  float areaExtra[2] = {0.0f, 0.0f};
  float speed = 0.0f;
  float speedSigma = 0.0f;
  float angle = 0.0f;  // degrees
  float angleSigma = 0.0f;
  std::uint32_t ringWords[15] = {};  // used by the ring placement
  bool worldSpace = false;  // starting points are used unchanged
  bool settingFlag3 = false;
  float settingC = 0.0f;
  bool settingFlags2[3] = {false, true, false};
  std::uint8_t settingBytes[16] = {};

  // State.
  bool initialised = false;
  bool prewarmed = false;
  double time = 0.0;       // seconds run, pre-warm included
  double emitClock = 0.0;  // consumed by emission
  Particle particles[kMaxParticles];
  std::int32_t particleCount = 0;
  float emitInterval = 0.0f;  // seconds between particles
};

}  // namespace tq

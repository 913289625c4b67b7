#pragma once
// tq::ParticleSystem: the owner of every drawn particle of a region that is
// not a physics particle: the component emitters and six emitters of its own
// (fire, smoke, laser, embers, ore glints and the weather), and the wind
// field that moves wind-affected particles. The render system draws its
// emitters and sways renderables in its wind.
//
// particlesystem.cpp: the component system, component emitters, emission
// and the simulation step; particleambient.cpp: the built-in emitters, the
// weather and the wind. All particle randomness is cosmetic (tq::CRand).

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/component/particleemitter.h"
#include "tq/system/entity/componentsystem.h"
#include "vek/inlined_vector.h"

namespace tq {

class Entity;

class ParticleSystem final : public ComponentSystem {
 public:
  using ColourKeys = ParticleColourKeys;

  ParticleSystem();
  ~ParticleSystem() override;
  ParticleSystem(const ParticleSystem&) = delete;
  ParticleSystem& operator=(const ParticleSystem&) = delete;

  // ---- component system ----
  bool handlesComponentType(int typeIndex) override;
  // Sets the emitter up again at its next update (not the prewarm).
  void onComponentEnabled(Entity& entity, ComponentID id) override;
  void onComponentDisabled(Entity& entity, ComponentID id) override;
  void update(int phase, double dt) override;
  // Drops the fire points and every built-in emitter's particles.
  void clearFrameState() override;
  void onEvent(EventType kind, void* record) override;
  std::string getName() override { return "particle system"; }

  // The global wind at the system's time.
  sf::Vector2<double> wind() const;
  // The local wind at a world position (blocks).
  sf::Vector2<double> windAt(const sf::Vector2<double>& position) const;
  // The local wind the particle step moves particles by, at full strength
  // (localWindFactor() scales it to windAt): the field sampled every
  // kWindSpacing blocks and kWindInterval seconds of the clock and blended
  // between the samples around the position and time. The field turns over
  // some thirty blocks and several seconds, so to the eye the blend is the
  // field, at a fraction of its cost.
  sf::Vector2<double> sampledWindAt(const sf::Vector2<double>& position);
  // The region's share of the local wind (1 outdoors, a tenth inside).
  double localWindFactor() const;
  static constexpr double kWindSpacing = 2.0;
  static constexpr double kWindInterval = 0.25;

  // Applies mWeather (the caller stores the mode first) and sets the
  // intensity back to 1.
  void setWeather();

  // ---- the steps, public for the tests and the benchmark ----
  // One component emitter's update: set-up and prewarm on its first, then
  // emission and simulation while in view.
  void updateEmitter(Entity& entity, ParticleEmitter& emitter, double dt);
  // New particles of a component emitter for the time owed.
  void emitParticles(Entity& entity, ParticleEmitter& emitter);
  // One simulation step of dt for any emitter but the laser.
  template <int N>
  void updateParticles(ParticleEmitterState<N>& pe, double dt);

  void emitFire();
  void emitSmoke();
  void updateLaser(double dt);
  void updateEmbers(double dt);
  void updateGlints(double dt);
  void emitSnow();
  void updateRain(double dt);
  void emitSpores();

  // The colour keys of a laser palette from three colours.
  static ColourKeys buildPalette(const std::array<float, 4>& c0, const std::array<float, 4>& c1,
                                 const std::array<float, 4>& c2);
  // The palette of a laser particle's paletteIndex.
  const ColourKeys& laserPalette(int paletteIndex) const;
  // Which of the four neighbours of a cell (+x, -x, +y, -y) hold no block.
  static std::array<bool, 4> exposedSides(int x, int y);

  // A burning cell the fire emitter sends flames from this frame.
  struct FireEmitPoint {
    unsigned x = 0;  // the burning cell
    unsigned y = 0;
    bool top = false;     // flames start at the cell's top edge
    bool bottom = false;  // flames start at the cell's bottom edge
  };
  static constexpr std::size_t kMaxFireEmitPoints = 128;

  // The renderer's update, once a frame: zeroes the per-frame counters,
  // takes the block rectangle in view and drops the fire points of the frame
  // before.
  void beginFrame(const sf::IntRect& view);

  int mFrameCounters[2] = {0, 0};
  // Blocks in view: columns left .. left + width - 1, rows top - height ..
  // top - 1 (y grows upward).
  sf::IntRect mViewRect{0, 0, 1, 1};
  vek::inlined_vector<FireEmitPoint, kMaxFireEmitPoints> mFires;

  ParticleEmitterState<4096> mFireEmitter;
  ParticleEmitterState<4096> mSmokeEmitter;
  ParticleEmitterState<8192> mLaserEmitter;
  std::array<ColourKeys, 6> mLaserPalettes;
  ParticleEmitterState<2048> mEmberEmitter;
  ParticleEmitterState<2048> mGlintEmitter;
  int mWeather = 0;  // 0 none, 1 snow, 2 rain, 3 spores
  ParticleEmitterState<2048> mWeatherEmitter;
  // Divides the ember, glint and weather intervals; the region scene lowers
  // it for light snow (the backdrop draws three snow layers from 0.5 on).
  double mWeatherIntensity = 1.0;
  double mRainTimer = 0.0;
  double mRainWaterTimer = 0.0;
  double mTime = 0.0;  // the wind field's clock

 private:
  // The built-in emitters' settings, colours and palettes.
  void setUpBuiltInEmitters();
  // Fire, smoke, embers, glints, laser and weather, in that order.
  void updateBuiltInEmitters(double dt);
  // A kill in a solid block; every 16th lays snow while it snows.
  void countSolidKill(int x, int y);
  // Snow on the cell above a solid block, when it may lie there.
  void laySnow(int x, int y);

  // The settings of this update.
  int mGraphicsLevel = 0;
  bool mEnableParticles = false;
  std::uint32_t mSolidKills = 0;
  int mSnowVariants = -1;  // the snow block's sprite variations, read once

  // A square of the wind's sample grid between nodes (i, j) and
  // (i + 1, j + 1). Its corners (x first) hold the samples at the start and
  // the end of a kWindInterval of the clock, and their blend for the
  // clock's time, which the particles read. Cells live in a 64 x 64 grid of
  // slots that wraps around, so that neighbouring particles find
  // neighbouring slots; a cell 128 blocks away takes the slot over.
  struct alignas(64) WindCell {
    int i = 0;
    int j = 0;
    double time = std::numeric_limits<double>::quiet_NaN();  // of now; matches no clock
    sf::Vector2f now[4];
    std::int64_t interval = std::numeric_limits<std::int64_t>::min();  // of start and end
    sf::Vector2f start[4];
    sf::Vector2f end[4];
  };
  static constexpr int kWindSlotBits = 6;
  static constexpr int kWindSlotMask = (1 << kWindSlotBits) - 1;
  WindCell& windSlot(int i, int j) {
    return mWindCells[static_cast<std::size_t>((i & kWindSlotMask) << kWindSlotBits | (j & kWindSlotMask))];
  }
  // Brings a cell to the clock's time: the samples of its interval, each
  // corner taken from a neighbour that holds it or from the interval before
  // when it can be, then their blend.
  void updateWindCell(WindCell& cell, int i, int j);
  std::vector<WindCell> mWindCells = std::vector<WindCell>(std::size_t{1} << (2 * kWindSlotBits));
};

inline sf::Vector2<double> ParticleSystem::sampledWindAt(const sf::Vector2<double>& position) {
  const double gx = position.x * (1.0 / kWindSpacing);
  const double gy = position.y * (1.0 / kWindSpacing);
  int i = static_cast<int>(gx);
  int j = static_cast<int>(gy);
  i -= gx < i;  // floor
  j -= gy < j;
  WindCell& cell = windSlot(i, j);
  if (cell.i != i || cell.j != j || cell.time != mTime) updateWindCell(cell, i, j);
  const float u = static_cast<float>(gx - i);
  const float v = static_cast<float>(gy - j);
  const sf::Vector2f below = cell.now[0] + (cell.now[1] - cell.now[0]) * u;
  const sf::Vector2f above = cell.now[2] + (cell.now[3] - cell.now[2]) * u;
  return sf::Vector2<double>(below + (above - below) * v);
}

}  // namespace tq

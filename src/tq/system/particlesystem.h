#pragma once
// tq::ParticleSystem: the owner of every drawn particle of a region that is
// not a physics particle: the component emitters and six emitters of its own
// (fire, smoke, laser, embers, ore glints and the weather), and the wind
// field that moves wind-affected particles. The render system draws its
// emitters and sways renderables in its wind.

#include <cstddef>
#include <vector>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/component/particleemitter.h"

namespace tq {

class ParticleSystem {
 public:
  ParticleSystem() = default;
  ParticleSystem(const ParticleSystem&) = delete;
  ParticleSystem& operator=(const ParticleSystem&) = delete;

  // The global wind at the system's time.
  sf::Vector2<double> wind() const;
  // The local wind at a world position (blocks).
  sf::Vector2<double> windAt(const sf::Vector2<double>& position) const;

  ParticleEmitterState<4096> mFireEmitter;
  ParticleEmitterState<4096> mSmokeEmitter;
  ParticleEmitterState<8192> mLaserEmitter;
  ParticleEmitterState<2048> mEmberEmitter;
  ParticleEmitterState<2048> mGlintEmitter;
  int mWeather = 0;  // 0 none, 1 snow, 2 rain, 3 spores
  ParticleEmitterState<2048> mWeatherEmitter;
  // How heavily it snows (0..1); three snow layers are drawn from 0.5 on.
  double mSnowAmount = 0.0;
  double mTime = 0.0;  // the wind field's clock

  // A burning cell the fire emitter may send flames from this frame.
  struct FireEmitPoint {
    sf::Vector2<double> position;  // the cell, in blocks
    bool blockBelow = false;
    bool noForegroundBelow = false;
  };
  static constexpr std::size_t kMaxFireEmitPoints = 128;

  // The renderer's update, once a frame: zeroes the per-frame counters,
  // takes the visible block rectangle (left, top, width, height; y up) and
  // drops the fire emit points of the frame before.
  void beginFrame(const sf::Rect<double>& visible);

  int mFrameCounters[2] = {0, 0};
  sf::Rect<double> mVisibleRect;
  std::vector<FireEmitPoint> mFireEmitPoints;
};

}  // namespace tq

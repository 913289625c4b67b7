// ---- sound manager: ambience beds, environmental loops and emitters ----

#include <algorithm>

#include "tq/common/log.h"
#include "tq/system/audio/soundmanager.h"

namespace tq {

namespace {
constexpr int kBeds[] = {SFX_AMBIENCE_MARSH, SFX_AMBIENCE_CAVE, SFX_AMBIENCE_FOREST, SFX_AMBIENCE_WIND,
                         SFX_AMBIENCE_RAIN};

bool IsBed(int id) { return id >= SFX_AMBIENCE_MARSH && id <= SFX_AMBIENCE_RAIN; }

// How loud each emitter kind plays beside its row's volume.
float KindFactor(int kind, float effectsVolume) {
  switch (kind) {
    case 1:
      return 3.0f * effectsVolume * 0.125f;
    case 2:
      return 3.0f * 0.12f;
    case 3:
      return 3.0f * 0.35f;
    case 4:
      return 3.0f * 0.2f;
    default:
      return 0.0f;
  }
}
}  // namespace

void SoundManager::setAmbienceActive(bool on) {
  mAmbienceActive = on;
  if (on) {
    // Everything but the marsh fades in again.
    for (auto& [id, loop] : mLoops) {
      if (id != SFX_AMBIENCE_MARSH) loop.level = 0.0;
    }
    update(0.5);
    return;
  }
  for (auto& [id, loop] : mLoops) {
    if (loop.valid) loop.sound->setVolume(0.0f);
  }
}

void SoundManager::setAmbienceLevel(double level, int id) {
  if (IsBed(id)) {
    AmbientLoop& loop = mLoops[id];
    loop.id = id;
    loop.target = level;
    return;
  }
  static bool warned = false;
  if (!warned) {
    warned = true;
    TQ_LOG(WARN) << "Unsupported ambience: " << SfxIdToString(id);
  }
}

void SoundManager::ambienceStep(double dt) {
  mAmbienceTimer += dt;
  if (mAmbienceTimer <= 0.1) return;
  mAmbienceTimer = 0.0;

  for (auto& [id, loop] : mLoops) {
    if (!loop.valid || loop.level == loop.target) continue;
    const double step = (id == SFX_UNDERWATER ? 5.0 : 0.1) * 0.1;
    const double before = loop.level;
    if (loop.level < loop.target) {
      loop.level = std::min(loop.level + step, loop.target);
    } else {
      loop.level = std::max(loop.level - step, loop.target);
    }
    if (before == 0.0 && loop.level > 0.0) {
      loop.sound->play();
    } else if (before > 0.0 && loop.level == 0.0) {
      loop.sound->pause();
    }
  }

  const double underwater = mLoops[SFX_UNDERWATER].level;
  mUnderwater = underwater;
  const double c = std::clamp(1.0 - underwater, 0.2, 1.0);
  double a = c;
  double b = c;
  if (mDevice->musicPlaying()) {
    a = 0.75 * c;
    b = 0.5 * c;
  }

  double sum = 0.0;
  for (const int id : kBeds) sum += mLoops[id].level;
  const double g = mAmbientVolume * 3.0 * 100.0 * 0.25 * b * mMasterVolume;
  for (const int id : kBeds) {
    AmbientLoop& loop = mLoops[id];
    if (!loop.valid) continue;
    const double share = sum > 1.0 ? loop.level / sum : loop.level;
    loop.sound->setVolume(static_cast<float>(loop.baseVolume * share * g));
  }

  const double e = mEffectsVolume * 1.2 * mMasterVolume;
  const auto mix = [&](int id, double factor) {
    AmbientLoop& loop = mLoops[id];
    if (!loop.valid) return;
    const double l = std::clamp(loop.level, 0.0, 1.0);
    loop.sound->setVolume(static_cast<float>(loop.baseVolume * e * 100.0 * l * factor));
  };
  mix(SFX_FIRE_NORMAL, 3.0 * a);
  // The underwater loop is not muffled by itself.
  mix(SFX_UNDERWATER, 1.5 * a / c);
  mix(SFX_WATER_FLOW, 0.8 * a);
  mix(SFX_LAVA_NOISE, 2.0 * a);
}

void SoundManager::mixEmitters() {
  const double u = mUnderwater;
  const float pitchFactor = static_cast<float>(1.0 - 0.4 * u);
  const float volumeFactor = static_cast<float>(1.0 - 0.2 * u);
  for (int i = 0; i < kGridSize; ++i) {
    for (int j = 0; j < kGridSize; ++j) {
      AmbientCell& cell = mCells[static_cast<std::size_t>(i * kGridSize + j)];
      if (cell.loops.empty()) continue;
      const sf::Vector2<double> centre{258.0 + 4.0 * i, 258.0 + 4.0 * j};
      const double g = DistanceGain(48.0, centre, mListener);
      if (g <= 0.0) {
        for (AmbientLoopSound& loop : cell.loops) {
          if (loop.sound && loop.sound->status() == SoundVoice::Status::Playing) loop.sound->pause();
        }
        continue;
      }
      const float pan = static_cast<float>(StereoPan(centre.x - mListener.x));
      for (AmbientLoopSound& loop : cell.loops) {
        if (!loop.sound || loop.kind < 1 || loop.kind > 4) continue;
        SoundVoice& sound = *loop.sound;
        if (sound.status() != SoundVoice::Status::Playing) {
          for (const AmbientLoopSound& other : cell.loops) {
            if (&other != &loop && other.kind == loop.kind && other.sound &&
                other.sound->status() == SoundVoice::Status::Playing) {
              sound.setOffset(other.sound->offset());
              break;
            }
          }
          sound.play();
        }
        placeVoice(sound, pan);
        sound.setVolume(static_cast<float>(loop.volume * KindFactor(loop.kind, mEffectsVolume) * volumeFactor * g *
                                           100.0 * mSfxVolume * mMasterVolume));
        sound.setPitch(loop.pitch * pitchFactor);
      }
    }
  }
}

}  // namespace tq

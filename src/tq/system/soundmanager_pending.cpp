// ---- sound manager ----
// Nothing is played yet: the audio work fills these in. Listed in
// core_systems.cpp with the other calls not built yet.

#include "tq/system/soundmanager.h"

#include <utility>

namespace tq {

namespace {
SoundHook& Hook() {
  static SoundHook hook;
  return hook;
}
}  // namespace

void SoundManager::playSound(int sfx, double x, double y, float volume) {
  // (not built yet)
  if (Hook()) Hook()(sfx, x, y, volume);
}

void SetSoundHookForTests(SoundHook hook) { Hook() = std::move(hook); }

// No ambient cells yet: nothing to drop.                     (not built yet)
void SoundManager::removeAmbientEntries(EntityID /*entity*/) {}

}  // namespace tq

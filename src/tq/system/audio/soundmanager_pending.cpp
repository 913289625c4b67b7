// ---- sound manager ----
// Nothing is played yet: the audio work fills these in. Listed in
// core_systems.cpp with the other calls not built yet.

#include "tq/system/audio/soundmanager.h"

#include <sstream>
#include <string>
#include <utility>

#include "tq/common/log.h"
#include "tq/common/data/resourceid.h"

namespace tq {

namespace {
SoundHook& Hook() {
  static SoundHook hook;
  return hook;
}
MiningSoundHook& MiningHook() {
  static MiningSoundHook hook;
  return hook;
}
SoundCallHook& CallHook() {
  static SoundCallHook hook;
  return hook;
}

void TellCall(const std::string& call) {
  if (CallHook()) CallHook()(call);
}

BlockSoundHook& BlockHook() {
  static BlockSoundHook hook;
  return hook;
}

AmbientSourceHook& AmbientHook() {
  static AmbientSourceHook hook;
  return hook;
}
}  // namespace

void SoundManager::playSound(int sfx, double x, double y, float volume, float /*pitch*/) {
  // (not built yet)
  if (Hook()) Hook()(sfx, x, y, volume);
}

// Nothing waits yet: a later sound reaches the hook at once, like one due
// now (the audio work queues it for its delay).               (not built yet)
void SoundManager::playSoundDelayed(int sfx, double x, double y, float volume, float pitch, float /*delay*/) {
  playSound(sfx, x, y, volume, pitch);
}

void SetSoundHookForTests(SoundHook hook) { Hook() = std::move(hook); }

void SoundManager::playMiningSound(WeaponSoundMaterial material, WeaponSoundType type, TargetSoundMaterial target,
                                   double x, double y, float volume) {
  // (not built yet)
  if (MiningHook()) MiningHook()({false, material, type, target, x, y, volume});
}

void SoundManager::playMiningFailSound(WeaponSoundMaterial material, WeaponSoundType type,
                                       TargetSoundMaterial target, double x, double y) {
  // (not built yet)
  if (MiningHook()) MiningHook()({true, material, type, target, x, y, 1.0f});
}

void SetMiningSoundHookForTests(MiningSoundHook hook) { MiningHook() = std::move(hook); }

void SoundManager::playDestroySound(TargetSoundMaterial material, double x, double y) {
  if (BlockHook()) BlockHook()({false, material, x, y});
}

void SoundManager::playPlaceSound(TargetSoundMaterial material, double x, double y) {
  if (BlockHook()) BlockHook()({true, material, x, y});
}

void SetBlockSoundHookForTests(BlockSoundHook hook) { BlockHook() = std::move(hook); }

void SoundManager::playMobDestroySound(int mobSoundKind, double x, double y) {
  std::ostringstream out;
  out << "playMobDestroySound " << mobSoundKind << ' ' << x << ' ' << y;
  TellCall(out.str());
}

void SoundManager::playSpatial(ResourceID sound, double x, double y) {
  std::ostringstream out;
  out << "playSpatial " << sound.value << ' ' << x << ' ' << y;
  TellCall(out.str());
}

// No effect has a name yet: the audio work brings the table.  (not built yet)
std::string SoundManager::getSfxName(int /*sfx*/) const { return "SFX_NONE"; }

void SoundManager::playSoundAtCell(int sfx, int x, int y) {
  TellCall("playSoundAtCell " + std::to_string(sfx) + " " + std::to_string(x) + " " + std::to_string(y));
}

// No sound files yet: every id has none, and the package lists none.
//                                                            (not built yet)
int SoundManager::getSfxVariantCount(int /*sfx*/) const { return 0; }
std::vector<ResourceID> SoundManager::getSoundFiles() const { return {}; }

void SoundManager::setUnderwater(bool on) { TellCall(on ? "setUnderwater 1" : "setUnderwater 0"); }
void SoundManager::resetSound() { TellCall("resetSound"); }
void SoundManager::stopAllSounds() { TellCall("stopAllSounds"); }

void SoundManager::setAmbienceLevel(double level, int id) {
  if (id >= SFX_AMBIENCE_MARSH && id <= SFX_AMBIENCE_RAIN) {
    AmbientLoop& loop = mLoops[id];
    loop.id = id;
    loop.target = level;
    return;
  }
  static bool warned = false;
  if (!warned) {
    warned = true;
    TQ_LOG(WARN) << "Unsupported ambience: " << id;
  }
}

// Nothing plays yet: the loops keep their targets.           (not built yet)
void SoundManager::update(double dt) {
  std::ostringstream out;
  out << "update " << dt;
  TellCall(out.str());
}

void SetSoundCallHookForTests(SoundCallHook hook) { CallHook() = std::move(hook); }

// No ambient cells yet: nothing is registered.               (not built yet)
void SoundManager::addAmbientSource(EntityID entity, int kind, int x, int y) {
  if (AmbientHook()) AmbientHook()(entity, kind, x, y);
}

void SetAmbientSourceHookForTests(AmbientSourceHook hook) { AmbientHook() = std::move(hook); }

// No ambient cells yet: nothing to drop.                     (not built yet)
void SoundManager::removeAmbientEntries(EntityID /*entity*/) {}

void SoundManager::setInGame(bool /*inGame*/) {}

}  // namespace tq

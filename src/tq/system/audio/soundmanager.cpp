// ---- sound manager: one-shot effects ----

#include "tq/system/audio/soundmanager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <numbers>
#include <sstream>
#include <unordered_set>
#include <utility>

#include <SFML/Audio/Sound.hpp>

#include "tq/common/data/dictionary.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/system/audio/audiooutput.h"
#include "tq/system/audio/musicmanager.h"
#include "tq/system/audio/soundbuffer.h"
#include "tq/system/core/core.h"
#include "tq/system/resources/resourcemanager.h"
#include "tq/system/resources/resourcepackage.h"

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
BlockSoundHook& BlockHook() {
  static BlockSoundHook hook;
  return hook;
}
AmbientSourceHook& AmbientHook() {
  static AmbientSourceHook hook;
  return hook;
}
void TellCall(const std::string& call) {
  if (CallHook()) CallHook()(call);
}

// ---- the SFML output ----

class SfmlVoice final : public SoundVoice {
 public:
  void setBuffer(const SoundBuffer& buffer) override { mSound.setBuffer(buffer.buffer); }
  bool hasBuffer() const override { return mSound.getBuffer() != nullptr; }
  void setPitch(float pitch) override { mSound.setPitch(pitch); }
  void setVolume(float volume) override { mSound.setVolume(volume); }
  void setLoop(bool loop) override { mSound.setLoop(loop); }
  void setPlacement(bool relative, float x, float y, float z) override {
    mSound.setRelativeToListener(relative);
    mSound.setPosition(x, y, z);
    mSound.setMinDistance(1.0f);
    mSound.setAttenuation(1.0f);
  }
  void play() override { mSound.play(); }
  void pause() override { mSound.pause(); }
  void stop() override { mSound.stop(); }
  Status status() const override {
    switch (mSound.getStatus()) {
      case sf::Sound::Playing:
        return Status::Playing;
      case sf::Sound::Paused:
        return Status::Paused;
      default:
        return Status::Stopped;
    }
  }
  float offset() const override { return mSound.getPlayingOffset().asSeconds(); }
  void setOffset(float seconds) override { mSound.setPlayingOffset(sf::seconds(seconds)); }

 private:
  sf::Sound mSound;
};

class SfmlDevice final : public SoundDevice {
 public:
  std::unique_ptr<SoundVoice> makeVoice() override { return std::make_unique<SfmlVoice>(); }
  const SoundBuffer* findBuffer(ResourceID sound) override {
    if (gCore == nullptr || gCore->resources == nullptr) return nullptr;
    return gCore->resources->get<SoundBuffer>(sound);
  }
  Dictionary* settings() override { return gCore != nullptr ? gCore->settings : nullptr; }
  bool hasOutput() override { return AudioOutputAvailable(); }
  // The ambience ducks while a track plays at full volume.
  bool musicPlaying() override {
    return gCore != nullptr && gCore->musicManager != nullptr && gCore->musicManager->mState == MusicState::Playing;
  }
};

// The one source for the climbing pitch of pickups and landings.
int& PickupCounter() {
  static int counter = 0;
  return counter;
}

// Resources already reported missing: each warns once a run.
bool FirstReportOf(ResourceID id) {
  static std::mutex mutex;
  static std::unordered_set<unsigned int> reported;
  const std::lock_guard<std::mutex> lock(mutex);
  return reported.insert(id.value).second;
}

const SoundEffect& DefaultEffect() {
  static const SoundEffect row;
  return row;
}

bool IsOrigin(double x, double y) { return x == 0.0 && y == 0.0; }

// One resource of the row: the single one, else one of the list.
ResourceID ChooseResource(const SoundEffect& row) {
  if (row.single != ResourceID()) return row.single;
  const int n = static_cast<int>(row.files.size());
  const int k = n >= 2 ? CRand() % n : 0;
  return row.files[static_cast<std::size_t>(k)];
}

bool HasSound(const SoundEffect& row) { return row.single != ResourceID() || !row.files.empty(); }

}  // namespace

// The pan of a voice as a position about the listener.
void SoundManager::placeVoice(SoundVoice& voice, float pan) const {
  if (!mSpatialised) {
    voice.setPlacement(true, 0.0f, 0.0f, 0.0f);
    return;
  }
  const double a = pan * std::numbers::pi / 2.0;
  voice.setPlacement(true, static_cast<float>(std::sin(a)), 0.0f, static_cast<float>(std::cos(a)));
}

namespace {
std::string Fixed2(float value) {
  char text[32];
  std::snprintf(text, sizeof(text), "%.2f", static_cast<double>(value));
  return text;
}

// Output sources left for emitter loops: OpenAL Soft gives 256, the voices
// and the nine loops come first and the music keeps a few.
constexpr int kEmitterVoiceBudget = 256 - SoundManager::kVoiceCount - 9 - 8;
}  // namespace

std::unique_ptr<SoundDevice> MakeDefaultSoundDevice() { return std::make_unique<SfmlDevice>(); }

double DistanceGain(double range, sf::Vector2<double> a, sf::Vector2<double> b) {
  const double dx = a.x - b.x;
  const double dy = a.y - b.y;
  const double d = std::sqrt(dx * dx + dy * dy);
  if (d < 4.0) return 1.0;
  const double fall = std::max(0.0, (std::min(d, range) - 4.0) / (range - 4.0));
  return std::pow(1.0 - fall, 1.5);
}

double StereoPan(double dx) {
  const double a = std::abs(dx) - 16.0;
  const double sign = dx > 0.0 ? 1.0 : (dx < 0.0 ? -1.0 : 0.0);
  return std::clamp(std::max(a, 0.0) * sign / 34.0, -1.0, 1.0);
}

SoundManager::SoundManager()
    : mCells(static_cast<std::size_t>(kGridSize * kGridSize)), mDevice(MakeDefaultSoundDevice()) {}

SoundManager::~SoundManager() {
}

void SoundManager::setDevice(std::unique_ptr<SoundDevice> device) {
  mDevice = std::move(device);
  mOutputAsked = false;
}

bool SoundManager::hasOutput() {
  if (!mOutputAsked) {
    mOutputAsked = true;
    mHasOutput = mDevice->hasOutput();
  }
  return mHasOutput;
}

bool SoundManager::ensureVoices() {
  if (!mVoices.empty()) return true;
  if (!hasOutput()) return false;
  mVoices.reserve(kVoiceCount);
  for (int i = 0; i < kVoiceCount; ++i) {
    std::unique_ptr<SoundVoice> voice = mDevice->makeVoice();
    if (!voice) break;
    mVoices.push_back(std::move(voice));
  }
  if (static_cast<int>(mVoices.size()) < kVoiceCount) {
    TQ_LOG(WARN) << "SoundManager: only " << mVoices.size() << " voices";
    mVoices.clear();
    return false;
  }
  return true;
}

void SoundManager::startUp() { startUpWith(soundData()); }

void SoundManager::startUpWith(std::span<const SoundDataRow> table) {
  TQ_LOG(INFO) << "SoundManager::startUp";
  if (Dictionary* settings = mDevice->settings()) {
    mDebugLogSfx = settings->get<bool>("debug_log_sfx", false);
    mMasterVolume = static_cast<float>(std::clamp(settings->get<double>("sound.master_volume", 100.0) / 100.0, 0.0, 2.0));
    mAmbientVolume = static_cast<float>(std::clamp(settings->get<double>("sound.ambient_volume", 100.0) / 100.0, 0.0, 1.0));
    mEffectsVolume = static_cast<float>(std::clamp(settings->get<double>("sound.effects_volume", 100.0) / 100.0, 0.0, 1.0));
    mSpatialised = settings->get<bool>("sound.spatialised", true);
  }
  mSfxVolume = 1.0f;

  mEffects.clear();
  for (const SoundDataRow& row : table) {
    mEffects.emplace(row.id, row.effect);
  }
  for (int id = 1; id < kSfxCount; ++id) {
    if (mEffects.find(id) == mEffects.end()) TQ_LOG(WARN) << "SoundEffect " << id << " not in soundData list!";
  }

  // Without an output there is nothing to prepare (and nothing more to say).
  if (!hasOutput()) return;
  if (mDevice->findBuffer(GetResourceID("wav/eat")) == nullptr) {
    TQ_LOG(DEBUG) << "No sounds available. Skipping startup";
    return;
  }

  // The loops start paused at a random point, so that beds never play in phase.
  for (const int id : {SFX_AMBIENCE_MARSH, SFX_AMBIENCE_FOREST, SFX_AMBIENCE_CAVE, SFX_AMBIENCE_WIND,
                       SFX_AMBIENCE_RAIN, SFX_FIRE_NORMAL, SFX_UNDERWATER, SFX_WATER_FLOW, SFX_LAVA_NOISE}) {
    auto p = mLoops.emplace(id, AmbientLoop{});
    TQ_CHECK(p.second);
    AmbientLoop& loop = p.first->second;
    loop.id = id;
    const SoundEffect& row = getSoundEffect(id);
    if (row.single == ResourceID()) continue;
    const SoundBuffer* buffer = mDevice->findBuffer(row.single);
    if (buffer == nullptr) continue;
    loop.sound = mDevice->makeVoice();
    if (!loop.sound) continue;
    loop.sound->setBuffer(*buffer);
    loop.sound->setPitch(row.pitch);
    loop.sound->setLoop(true);
    loop.sound->setVolume(0.0f);
    loop.sound->setOffset(static_cast<float>(RandRange(0.0, buffer->buffer.getDuration().asSeconds())));
    loop.baseVolume = row.volume;
    loop.valid = true;
  }
  mUnderwater = 0.0;
}

const SoundEffect& SoundManager::getSoundEffect(int sfx) const {
  const auto it = mEffects.find(sfx);
  return it != mEffects.end() ? it->second : DefaultEffect();
}

void SoundManager::playSound(int sfx, double x, double y, float volume, float pitch) {
  if (Hook()) Hook()(sfx, x, y, volume);
  playEffect(sfx, x, y, volume, pitch);
}

void SoundManager::playEffect(int sfx, double x, double y, float volume, float pitch) {
  if (sfx == SFX_NONE) return;
  for (const auto& recent : mRecentPlays) {
    if (recent.first == sfx) return;
  }
  const SoundEffect& row = getSoundEffect(sfx);
  if (!HasSound(row)) {
    if (mEnabled) TQ_LOG(WARN) << "No sound effect for " << SfxIdToString(sfx);
    return;
  }
  const ResourceID resource = ChooseResource(row);

  double g = 1.0;
  if (row.spatial && !IsOrigin(x, y)) {
    g = row.volume * DistanceGain(48.0, {x, y}, mListener);
    if (g <= 0.0) return;
  }
  double p = (row.pitch + row.pitchVariation * (2.0 * RandUnit() - 1.0)) * pitch;
  double v = std::max(row.volume + row.volumeVariation * (2.0 * RandUnit() - 1.0), 0.1) * volume;
  if (sfx == SFX_PICKUP_ITEM || sfx == SFX_ITEM_LANDED || sfx == SFX_BLOCK_LANDED) {
    int& c = PickupCounter();
    p = (0.9 + 0.02 * c) * row.pitch * pitch;
    c = (c + 1) % 20;
  } else if (sfx == 95) {
    p = (1.0 + 0.05 * std::sin(0.5 * mTime)) * row.pitch * pitch;
  } else if (sfx == 96) {
    p = (1.0 + 0.1 * std::sin(0.2 * mTime)) * row.pitch * pitch;
  }
  if (mUnderwater > 0.0) {
    p *= 1.0 - 0.4 * mUnderwater;
    v *= 1.0 - 0.2 * mUnderwater;
  }
  const double pan = x == 0.0 ? 0.0 : StereoPan(x - mListener.x);
  v *= g;
  playSoundResource(resource, static_cast<float>(pan), static_cast<float>(p), static_cast<float>(v));
  mRecentPlays.emplace_back(sfx, mTime);
}

void SoundManager::playSoundResource(ResourceID sound, float pan, float pitch, float volume) {
  if (!mEnabled || !hasOutput()) return;
  const SoundBuffer* buffer = mDevice->findBuffer(sound);
  if (buffer == nullptr) {
    if (FirstReportOf(sound)) TQ_LOG(WARN) << "Can't play sound " << GetResourceName(sound) << " [" << sound << "]";
    return;
  }
  if (!ensureVoices()) return;
  if (mVoices[static_cast<std::size_t>(mNextVoice)]->status() == SoundVoice::Status::Playing) return;
  if (mDebugLogSfx) TQ_LOG(INFO) << "SFX: Playing " << buffer->name << " [" << Fixed2(pitch) << "," << Fixed2(volume) << "]";
  playSoundBuffer(buffer, pan, pitch, volume);
}

void SoundManager::playSoundBuffer(const SoundBuffer* sb, float pan, float pitch, float volume) {
  TQ_CHECK(sb != nullptr) << "SoundManager::playSoundBuffer received nullptr!";
  if (sb == nullptr || volume <= 0.0f) return;
  if (!ensureVoices()) return;
  if (mVoices[static_cast<std::size_t>(mNextVoice)]->status() == SoundVoice::Status::Playing) {
    int found = -1;
    for (int step = 1; step < kVoiceCount; ++step) {
      const int i = (mNextVoice + step) % kVoiceCount;
      if (mVoices[static_cast<std::size_t>(i)]->status() == SoundVoice::Status::Stopped) {
        found = i;
        break;
      }
    }
    if (found < 0) return;
    mNextVoice = found;
  }
  SoundVoice& voice = *mVoices[static_cast<std::size_t>(mNextVoice)];
  voice.setBuffer(*sb);
  voice.setPitch(std::max(pitch, 0.1f));
  voice.setVolume(std::clamp(volume, 0.0f, 2.0f) * 300.0f * mSfxVolume * mMasterVolume);
  placeVoice(voice, pan);
  voice.play();
  mNextVoice = (mNextVoice + 1) % kVoiceCount;
}

void SoundManager::playUISound(int sfx, float volume) {
  const SoundEffect& row = getSoundEffect(sfx);
  if (!HasSound(row)) {
    if (mEnabled) TQ_LOG(WARN) << "No sound effect for " << SfxIdToString(sfx);
    return;
  }
  const ResourceID resource = ChooseResource(row);
  if (!mEnabled || !hasOutput()) return;
  const SoundBuffer* buffer = mDevice->findBuffer(resource);
  if (buffer == nullptr || !ensureVoices()) return;
  for (int step = 0; step < kVoiceCount; ++step) {
    const int i = (mNextVoice + step) % kVoiceCount;
    if (mVoices[static_cast<std::size_t>(i)]->status() == SoundVoice::Status::Stopped) {
      mNextVoice = i;
      break;
    }
  }
  SoundVoice& voice = *mVoices[static_cast<std::size_t>(mNextVoice)];
  if (voice.status() != SoundVoice::Status::Stopped) return;
  voice.setBuffer(*buffer);
  voice.setPitch(row.pitch);
  voice.setVolume(std::max(row.volume, 0.1f) * volume * 100.0f);
  voice.setPlacement(true, 0.0f, 0.0f, 0.0f);
  voice.play();
  mNextVoice = (mNextVoice + 1) % kVoiceCount;
}

void SoundManager::playSpatial(ResourceID sound, double x, double y, float volume, float pitch) {
  std::ostringstream out;
  out << "playSpatial " << sound.value << ' ' << x << ' ' << y;
  TellCall(out.str());
  double v = volume;
  if (!IsOrigin(x, y)) v *= DistanceGain(48.0, {x, y}, mListener);
  v *= 1.0 + (0.2 * RandUnit() - 0.1);
  const double p = pitch * (1.0 + (0.2 * RandUnit() - 0.1));
  playSoundResource(sound, 0.0f, static_cast<float>(p), static_cast<float>(v));
}

void SoundManager::playSoundDelayed(int sfx, double x, double y, float volume, float pitch, float delay) {
  if (Hook()) Hook()(sfx, x, y, volume);
  if (delay <= 0.0f) {
    playEffect(sfx, x, y, volume, pitch);
    return;
  }
  mDelayed.push_back(DelayedSound{sfx, {x, y}, pitch, volume, delay, 0.0f});
}

void SoundManager::playSoundAtCell(int sfx, int x, int y) {
  TellCall("playSoundAtCell " + std::to_string(sfx) + " " + std::to_string(x) + " " + std::to_string(y));
  playEffect(sfx, x + 0.5, y + 0.5, 1.0f, 1.0f);
}

void SoundManager::setSpatialised(bool on) {
  if (on == mSpatialised) return;
  mSpatialised = on;
  if (Dictionary* settings = mDevice->settings()) settings->set("sound.spatialised", on);
}

void SoundManager::setDebugLogSfx(bool on) {
  mDebugLogSfx = on;
  if (Dictionary* settings = mDevice->settings()) settings->set("debug_log_sfx", on);
}

// ---- material sounds ----

void SoundManager::playMiningSound(WeaponSoundMaterial material, WeaponSoundType type, TargetSoundMaterial target,
                                   double x, double y, float volume) {
  if (MiningHook()) MiningHook()({false, material, type, target, x, y, volume});
  if (target == TargetSoundMaterial::Ore) {
    playEffect(SFX_VS_ORE, x, y, volume, 1.0f);
    return;
  }
  const int id = HitSoundForMaterial(target);
  if (mDebugLogSfx) {
    TQ_LOG(INFO) << "SFX: MIN: " << WeaponSoundMaterialToString(material) << "_" << WeaponSoundTypeToString(type)
                 << "_VS_" << TargetSoundMaterialToString(target);
  }
  if (id != SFX_NONE) playEffect(id, x, y, volume, 1.0f);
}

void SoundManager::playMiningFailSound(WeaponSoundMaterial material, WeaponSoundType type,
                                       TargetSoundMaterial target, double x, double y) {
  if (MiningHook()) MiningHook()({true, material, type, target, x, y, 1.0f});
  const int id = FailSoundForMaterial(target);
  if (mDebugLogSfx) {
    TQ_LOG(INFO) << "SFX: MIN: " << WeaponSoundMaterialToString(material) << "_" << WeaponSoundTypeToString(type)
                 << "_VS_" << TargetSoundMaterialToString(target) << "_FAIL";
  }
  playEffect(SFX_GENERIC_HIT_FAIL, x, y, id != SFX_NONE ? 0.8f : 1.0f, 1.0f);
  if (id != SFX_NONE) playEffect(id, x, y, 0.5f, 1.0f);
}

void SoundManager::playDestroySound(TargetSoundMaterial material, double x, double y) {
  if (BlockHook()) BlockHook()({false, material, x, y});
  if (mDebugLogSfx) TQ_LOG(INFO) << "SFX: " << TargetSoundMaterialToString(material) << "_DESTROY";
  playEffect(DestroySoundForMaterial(material), x, y, 1.0f, 1.0f);
}

void SoundManager::playPlaceSound(TargetSoundMaterial material, double x, double y) {
  if (BlockHook()) BlockHook()({true, material, x, y});
  if (mDebugLogSfx) TQ_LOG(INFO) << "SFX: PLC: " << TargetSoundMaterialToString(material) << "_PLACE";
  playEffect(PlaceSoundForMaterial(material), x, y, 1.0f, 1.0f);
}

void SoundManager::playMobDestroySound(TargetSoundMaterial material, double x, double y) {
  std::ostringstream out;
  out << "playMobDestroySound " << static_cast<int>(material) << ' ' << x << ' ' << y;
  TellCall(out.str());
  if (mDebugLogSfx) TQ_LOG(INFO) << "SFX: MOB_" << TargetSoundMaterialToString(material) << "_DESTROY";
  playEffect(SFX_GIBS_MEDIUM_CREATE, x, y, 1.0f, 1.0f);
}

// ---- per frame ----

void SoundManager::update(double dt) {
  std::ostringstream out;
  out << "update " << dt;
  TellCall(out.str());
  if (!mEnabled) return;
  mTime += dt;
  if (mSaveCountdown > 0.0f) {
    mSaveCountdown -= static_cast<float>(dt);
    if (mSaveCountdown <= 0.0f) {
      mSaveCountdown = 0.0f;
      saveVolumes();
    }
  }
  mixEmitters();
  while (!mRecentPlays.empty() && mTime > mRecentPlays.front().second + 0.039) mRecentPlays.pop_front();
  // A sound played here may queue another; the index walk sees it next frame.
  for (std::size_t i = 0; i < mDelayed.size();) {
    DelayedSound& entry = mDelayed[i];
    entry.elapsed += static_cast<float>(dt);
    if (entry.elapsed >= entry.delay) {
      const DelayedSound due = entry;
      mDelayed.erase(mDelayed.begin() + static_cast<std::ptrdiff_t>(i));
      playEffect(due.id, due.position.x, due.position.y, due.volume, due.pitch);
    } else {
      ++i;
    }
  }
  if (mAmbienceActive) ambienceStep(dt);
}

void SoundManager::saveVolumes() {
  Dictionary* settings = mDevice->settings();
  if (settings == nullptr) return;
  const auto percent = [](float volume) { return static_cast<int>(std::floor(volume * 100.0f)); };
  settings->set("sound.master_volume", percent(mMasterVolume));
  settings->set("sound.sfx_volume", percent(mSfxVolume));
  settings->set("sound.ambient_volume", percent(mAmbientVolume));
  settings->set("sound.effects_volume", percent(mEffectsVolume));
}

void SoundManager::stopAll() {
  TellCall("stopAll");
  if (!mEnabled) return;
  for (auto& voice : mVoices) voice->stop();
  for (auto& [id, loop] : mLoops) {
    if (!loop.valid) continue;
    loop.sound->stop();
    loop.level = 0.0;
    loop.target = 0.0;
  }
  for (AmbientCell& cell : mCells) {
    for (AmbientLoopSound& loop : cell.loops) {
      if (loop.sound) loop.sound->stop();
    }
    cell.loops.clear();
    cell.emitters.clear();
  }
}

int SoundManager::getSfxVariantCount(int sfx) const {
  const SoundEffect& row = getSoundEffect(sfx);
  if (row.single != ResourceID()) return 1;
  return static_cast<int>(row.files.size());
}

// ---- loader ----

void* SoundManager::loadSound(const std::string& fileName, const std::string& name, ResourceID id) {
  TQ_CHECK(gCore->resourcePackage != nullptr);
  auto* sound = new SoundBuffer;
  sound->name = name;
  if (gCore->resourcePackage != nullptr) {
    // One read buffer for every sound file; the loads follow one another.
    static std::string bytes;
    if (bytes.capacity() < 6291456) bytes.reserve(6291456);
    bytes.clear();
    if (!gCore->resourcePackage->readFile(fileName, bytes) ||
        !sound->buffer.loadFromMemory(bytes.data(), bytes.size())) {
      TQ_LOG(WARN) << "Couldn't load " << fileName;
    }
  }
  mLoadedSounds.push_back(id);
  return sound;
}

void SetSoundHookForTests(SoundHook hook) { Hook() = std::move(hook); }
void SetMiningSoundHookForTests(MiningSoundHook hook) { MiningHook() = std::move(hook); }
void SetBlockSoundHookForTests(BlockSoundHook hook) { BlockHook() = std::move(hook); }
void SetSoundCallHookForTests(SoundCallHook hook) { CallHook() = std::move(hook); }
void SetAmbientSourceHookForTests(AmbientSourceHook hook) { AmbientHook() = std::move(hook); }

// ---- ambience ----

void SoundManager::setUnderwater(bool on) {
  TellCall(on ? "setUnderwater 1" : "setUnderwater 0");
  mLoops[SFX_UNDERWATER].target = on ? 1.0 : 0.0;
}

void SoundManager::resetUnderwater() {
  TellCall("resetUnderwater");
  mUnderwater = 0.0;
  AmbientLoop& loop = mLoops[SFX_UNDERWATER];
  loop.level = 0.0;
  loop.target = 0.0;
}

AmbientCell* SoundManager::cellAt(int x, int y) {
  const int i = (x - 256) / 4;
  const int j = (y - 256) / 4;
  if (i < 0 || i >= kGridSize || j < 0 || j >= kGridSize) return nullptr;
  return &mCells[static_cast<std::size_t>(i * kGridSize + j)];
}

std::unique_ptr<SoundVoice> SoundManager::makeEmitterVoice() {
  int live = 0;
  for (const AmbientCell& cell : mCells) {
    for (const AmbientLoopSound& loop : cell.loops) live += loop.sound != nullptr ? 1 : 0;
  }
  std::unique_ptr<SoundVoice> voice;
  if (!hasOutput()) return voice;
  if (live < kEmitterVoiceBudget) voice = mDevice->makeVoice();
  if (!voice) {
    if (!mEmitterBudgetWarned) {
      mEmitterBudgetWarned = true;
      TQ_LOG(WARN) << "SoundManager: no sound source left for an emitter loop; it stays silent";
    }
    return nullptr;
  }
  return voice;
}

void SoundManager::addAmbientEmitter(int key, int type, int x, int y) {
  if (AmbientHook()) AmbientHook()(EntityID(static_cast<unsigned int>(key)), type, x, y);
  AmbientCell* cell = cellAt(x, y);
  if (cell == nullptr || !mEnabled || !hasOutput()) return;
  int effect = SFX_NONE;
  switch (type) {
    case 1:
      effect = SFX_FIRE_SMALL;
      break;
    case 2:
      effect = SFX_MOON_MACHINE;
      break;
    case 3:
      effect = SFX_MOONSTONE;
      break;
    default:
      return;
  }
  const SoundEffect& row = getSoundEffect(effect);
  if (row.single == ResourceID()) return;
  cell->addEmitter(key, type, row, *this);
}

void AmbientCell::addEmitter(int key, int kind, const SoundEffect& row, SoundManager& owner) {
  const SoundBuffer* buffer = owner.device().findBuffer(row.single);
  if (buffer == nullptr) {
    TQ_LOG(WARN) << "Invalid sound id: " << row.single;
    return;
  }
  const bool heard = std::any_of(emitters.begin(), emitters.end(), [kind](const Emitter& e) { return e.kind == kind; });
  if (!heard) {
    AmbientLoopSound loop;
    loop.kind = kind;
    loop.sound = owner.makeEmitterVoice();
    if (loop.sound) {
      loop.sound->setBuffer(*buffer);
      loop.sound->setPitch(row.pitch);
      loop.sound->setLoop(true);
      loop.sound->setVolume(0.0f);
    }
    loop.volume = row.volume;
    loop.pitch = row.pitch;
    loops.push_back(std::move(loop));
  }
  emitters.push_back({key, kind});
}

void AmbientCell::removeEmitter(int key) {
  std::vector<int> removedKinds;
  for (const Emitter& e : emitters) {
    if (e.key == key) removedKinds.push_back(e.kind);
  }
  if (removedKinds.empty()) return;
  std::erase_if(emitters, [key](const Emitter& e) { return e.key == key; });
  for (const int kind : removedKinds) {
    const bool left = std::any_of(emitters.begin(), emitters.end(), [kind](const Emitter& e) { return e.kind == kind; });
    if (left) continue;
    for (auto it = loops.begin(); it != loops.end(); ++it) {
      if (it->kind != kind) continue;
      if (it->sound) it->sound->stop();
      loops.erase(it);
      break;
    }
  }
}

}  // namespace tq

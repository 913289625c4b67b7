#pragma once
// tq::SoundManager, the core's player of sound effects and ambience. Effects
// are addressed by their ids (sfxtable.h); one-shots play on a pool of 64
// voices, the ambience beds, environmental loops and object emitters on
// looping voices of their own. Output goes through a SoundDevice, so that
// tests can stand in for OpenAL.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <SFML/System/Vector2.hpp>

#include "tq/common/gametypes.h"
#include "tq/common/strongalias.h"
#include "tq/system/audio/sfxtable.h"

namespace tq {

class Dictionary;
struct SoundBuffer;

// One voice of the output: an sf::Sound, or a recorder in tests. Volumes are
// on SFML's scale (100 nominal).
class SoundVoice {
 public:
  enum class Status { Stopped, Paused, Playing };
  virtual ~SoundVoice() = default;
  virtual void setBuffer(const SoundBuffer& buffer) = 0;
  virtual bool hasBuffer() const = 0;
  virtual void setPitch(float pitch) = 0;
  virtual void setVolume(float volume) = 0;
  virtual void setLoop(bool loop) = 0;
  // Relative to the listener at (x, y, z), minimum distance 1, attenuation
  // 1; unplaced voices sit on the listener.
  virtual void setPlacement(bool relative, float x, float y, float z) = 0;
  virtual void play() = 0;
  virtual void pause() = 0;
  virtual void stop() = 0;
  virtual Status status() const = 0;
  virtual float offset() const = 0;  // seconds
  virtual void setOffset(float seconds) = 0;
};

// Where the manager's voices, buffers, settings and the music's state come
// from. The default one uses SFML, the core's resource table and settings.
class SoundDevice {
 public:
  virtual ~SoundDevice() = default;
  // A new voice, or null when the output has no source left.
  virtual std::unique_ptr<SoundVoice> makeVoice() = 0;
  virtual const SoundBuffer* findBuffer(ResourceID sound) = 0;
  virtual Dictionary* settings() = 0;
  // Whether there is an output at all (asked once by the manager; without
  // one it makes no voice and plays nothing).
  virtual bool hasOutput() { return true; }
  // Whether a music track is playing (the ambience ducks under it).
  virtual bool musicPlaying() = 0;
};
std::unique_ptr<SoundDevice> MakeDefaultSoundDevice();

// 1 within 4 blocks, falling to 0 at range and beyond.
double DistanceGain(double range, sf::Vector2<double> a, sf::Vector2<double> b);
// Centred within 16 blocks, fully to one side from 50 blocks on.
double StereoPan(double dx);

// One looping sound of the ambience: its level follows the target.
struct AmbientLoop {
  int id = 0;
  std::unique_ptr<SoundVoice> sound;
  double level = 0.0;
  double target = 0.0;
  float baseVolume = 1.0f;
  bool valid = false;
};

// The looping voice of one emitter kind in a cell.
struct AmbientLoopSound {
  int kind = 0;
  std::unique_ptr<SoundVoice> sound;  // null when the output refused a source
  float volume = 1.0f;
  float pitch = 1.0f;
};

class SoundManager;

// One 4 x 4 block cell of the emitter grid.
struct AmbientCell {
  struct Emitter {
    int key = 0;
    int kind = 0;
  };
  std::vector<Emitter> emitters;
  std::vector<AmbientLoopSound> loops;

  void addEmitter(int key, int kind, const SoundEffect& row, SoundManager& owner);
  // Every emitter of the key; a kind left without emitters loses its loop.
  void removeEmitter(int key);
};

struct DelayedSound {
  int id = SFX_NONE;
  sf::Vector2<double> position{0.0, 0.0};
  float pitch = 1.0f;
  float volume = 1.0f;
  float delay = 0.0f;
  float elapsed = 0.0f;
};

class SoundManager {
 public:
  static constexpr int kVoiceCount = 64;
  static constexpr int kGridSize = 64;
  // The editor's sounds window lists the ids 0 to 165.
  static constexpr int kSfxCount = 166;

  SoundManager();
  ~SoundManager();
  SoundManager(const SoundManager&) = delete;
  SoundManager& operator=(const SoundManager&) = delete;

  // Before any sound plays (tests hand in their own).
  void setDevice(std::unique_ptr<SoundDevice> device);
  SoundDevice& device() { return *mDevice; }
  // The device's answer, asked on the first call and kept.
  bool hasOutput();

  // Reads the settings, builds the maps from the effect table, prepares the
  // ambience loops; startUpWith takes another table (tests).
  void startUp();
  void startUpWith(std::span<const SoundDataRow> table);
  void update(double dt);

  // (0, 0) is no position: no distance gain, and x 0 no pan.
  void playSound(int sfx, double x, double y, float volume = 1.0f, float pitch = 1.0f);
  void playSoundDelayed(int sfx, double x, double y, float volume, float pitch, float delay);
  // One sound file at a world point (the editor's sound tester).
  void playSpatial(ResourceID sound, double x, double y, float volume, float pitch);
  void playSoundResource(ResourceID sound, float pan, float pitch, float volume);
  void playSoundBuffer(const SoundBuffer* buffer, float pan, float pitch, float volume);
  // No position, no spread, no master volume (the settings' previews).
  void playUISound(int sfx, float volume);
  // One of the effect's sounds at the centre of a world cell.
  void playSoundAtCell(int sfx, int x, int y);
  // Stops every voice and loop and empties the emitter grid.
  void stopAll();

  const SoundEffect& getSoundEffect(int sfx) const;
  void setSpatialised(bool on);
  void setDebugLogSfx(bool on);

  void playMiningSound(WeaponSoundMaterial material, WeaponSoundType type, TargetSoundMaterial target, double x,
                       double y, float volume);
  void playMiningFailSound(WeaponSoundMaterial material, WeaponSoundType type, TargetSoundMaterial target, double x,
                           double y);
  void playDestroySound(TargetSoundMaterial material, double x, double y);
  void playPlaceSound(TargetSoundMaterial material, double x, double y);
  void playMobDestroySound(TargetSoundMaterial material, double x, double y);

  // Loader of the resource kind "wav": a new SoundBuffer.
  void* loadSound(const std::string& fileName, const std::string& name, ResourceID id);

  // ---- ambience ----
  void setAmbienceActive(bool on);
  // The target of one of the five beds (150 to 154).
  void setAmbienceLevel(double level, int id);
  void setUnderwater(bool on);
  void resetUnderwater();
  // key: the owning world object; type 1 a small fire, 2 a moon machine,
  // 3 a moonstone; block position (x, y).
  void addAmbientEmitter(int key, int type, int x, int y);
  // The cell of a block position, or null outside the grid.
  AmbientCell* cellAt(int x, int y);

  // The editor's sounds window: how many files the effect chooses among.
  int getSfxVariantCount(int sfx) const;
  const std::vector<ResourceID>& getSoundFiles() const { return mLoadedSounds; }

  // A voice for an emitter loop, or null past the output's source budget
  // (warned once).
  std::unique_ptr<SoundVoice> makeEmitterVoice();
  // A voice's pan as its place about the listener (none when not spatialised).
  void placeVoice(SoundVoice& voice, float pan) const;

  std::vector<ResourceID> mLoadedSounds;
  std::unordered_map<int, SoundEffect, IntHash> mEffects;
  bool mEnabled = true;
  bool mAmbienceActive = false;
  bool mDebugLogSfx = false;
  double mTime = 0.0;
  double mAmbienceTimer = 0.0;
  bool mSpatialised = true;
  float mMasterVolume = 1.0f;
  float mSfxVolume = 1.0f;
  float mAmbientVolume = 1.0f;
  float mEffectsVolume = 1.0f;
  float mSaveCountdown = 0.0f;
  sf::Vector2<double> mListener{0.0, 0.0};
  std::vector<std::unique_ptr<SoundVoice>> mVoices;  // made with the first sound
  int mNextVoice = 0;
  std::deque<std::pair<int, double>> mRecentPlays;
  std::vector<AmbientCell> mCells;  // kGridSize x kGridSize, column-major
  std::vector<DelayedSound> mDelayed;
  std::map<int, AmbientLoop> mLoops;
  double mUnderwater = 0.0;

 private:
  // playSound without the tests' hook: the manager's own plays (materials,
  // due delayed sounds) are not requests of the callers.
  void playEffect(int sfx, double x, double y, float volume, float pitch);
  bool ensureVoices();
  void ambienceStep(double dt);
  void mixEmitters();
  void saveVolumes();

  std::unique_ptr<SoundDevice> mDevice;
  bool mEmitterBudgetWarned = false;
  bool mOutputAsked = false;
  bool mHasOutput = false;
};

// What tests see of every playSound and playSoundDelayed request (a delayed
// one when it is asked for); an empty hook stops watching.
using SoundHook = std::function<void(int sfx, double x, double y, float volume)>;
void SetSoundHookForTests(SoundHook hook);

// What tests see of every addAmbientEmitter call; an empty hook stops watching.
using AmbientSourceHook = std::function<void(EntityID entity, int kind, int x, int y)>;
void SetAmbientSourceHookForTests(AmbientSourceHook hook);

// What tests see of every mining sound call; a failed hit has volume 1.
struct MiningSoundCall {
  bool failed = false;
  WeaponSoundMaterial material = WeaponSoundMaterial::Generic;
  WeaponSoundType type = WeaponSoundType::Generic;
  TargetSoundMaterial target = TargetSoundMaterial::None;
  double x = 0.0;
  double y = 0.0;
  float volume = 1.0f;
};
using MiningSoundHook = std::function<void(const MiningSoundCall& call)>;
void SetMiningSoundHookForTests(MiningSoundHook hook);

// What tests see of every destroy and place sound call.
struct BlockSoundCall {
  bool placed = false;  // else destroyed
  TargetSoundMaterial material = TargetSoundMaterial::None;
  double x = 0.0;
  double y = 0.0;
};
using BlockSoundHook = std::function<void(const BlockSoundCall& call)>;
void SetBlockSoundHookForTests(BlockSoundHook hook);

// What tests see of the other calls, as text: "playMobDestroySound 26 300.5
// 301", "playSoundAtCell 83 300 301", "playSpatial 1234 300.5 301",
// "setUnderwater 1", "resetUnderwater", "stopAll", "update 0.5".
using SoundCallHook = std::function<void(const std::string& call)>;
void SetSoundCallHookForTests(SoundCallHook hook);

}  // namespace tq

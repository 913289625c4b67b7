#pragma once
// tq::SoundManager, the core's player of sound effects. Effects are addressed
// by their SFX ids. Only what the game calls today is declared here; playing
// comes with the audio work (soundmanager_pending.cpp), and until then tests
// watch the calls through a hook.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <SFML/System/Vector2.hpp>

#include "tq/common/gametypes.h"
#include "tq/common/strongalias.h"

namespace tq {

// Sound effect ids (the ones the game addresses by name).
enum SfxId : int {
  SFX_MENU_SHOW = 63,
  SFX_MENU_HIDE = 64,
  SFX_MENU_CLICK = 65,
  SFX_MENU_HOVER = 66,
  SFX_WOOSH_OUT = 70,
  SFX_WOOSH_IN = 71,
  SFX_PICKUP_ITEM = 74,
  SFX_SPACESHIP = 84,
  SFX_SWISH_SMALL = 86,
  SFX_SWISH_MED_SLASH = 87,
  SFX_SWISH_LARGE_SLASH = 88,
  SFX_WIELD_ITEM = 102,
  SFX_DROWN = 77,
  SFX_DOOR_WOOD_OPEN = 78,
  SFX_OPEN_INVENTORY = 106,
  SFX_CLOSE_GENERIC = 110,
  SFX_EFFECT_POSITIVE = 113,
  SFX_EFFECT_NEGATIVE = 114,
  SFX_TELEPORT = 118,
  SFX_SQUISH_LITTLE = 120,
  SFX_HUMAN_INTERACT = 127,
  SFX_AMBIENCE_MARSH = 150,
  SFX_AMBIENCE_CAVE = 151,
  SFX_AMBIENCE_FOREST = 152,
  SFX_AMBIENCE_WIND = 153,
  SFX_AMBIENCE_RAIN = 154,
  SFX_FIRE_NORMAL = 156,
  SFX_WATER_EXIT = 158,
  SFX_WATER_SPLASH = 159,
  SFX_WATER_FLOW = 160,
  SFX_LAVA_NOISE = 162,
};

// One looping sound of the ambience: its level follows the target.
struct AmbientLoop {
  int id = 0;
  double level = 0.0;
  double target = 0.0;
  float baseVolume = 1.0f;
  bool valid = false;
};

class SoundManager {
 public:
  // The target of one of the five ambience beds (SFX_AMBIENCE_MARSH ..
  // SFX_AMBIENCE_RAIN); another id warns, once.
  void setAmbienceLevel(double level, int id);
  // Once a frame: moves the loops towards their targets and plays what is due.
  void update(double dt);

  // Where sounds are heard from (world blocks); the region scene writes it.
  sf::Vector2<double> mListener{0.0, 0.0};
  // The looping sounds by effect id; the region scene writes the targets of
  // the water, lava and fire loops directly.
  std::map<int, AmbientLoop> mLoops;

  // Plays one of the effect's sounds at (x, y); (0, 0) is not spatial. pitch
  // multiplies the sound's own.
  void playSound(int sfx, double x, double y, float volume, float pitch = 1.0f);
  // playSound after delay seconds; a delay of 0 or less plays at once.
  void playSoundDelayed(int sfx, double x, double y, float volume, float pitch, float delay);
  // Registers the entity as an ambient source of the sound cell holding
  // world cell (x, y): kind 1 a fire, 2 a moon machine, 3 a moonstone. Other
  // kinds and cells outside the centre chunk register nothing.
  void addAmbientSource(EntityID entity, int kind, int x, int y);
  // Drops the entity's entries from every ambient cell.
  void removeAmbientEntries(EntityID entity);
  // The hit of a weapon (its material and stroke) on a target material at
  // (x, y), and the dull sound of a hit that did nothing.
  void playMiningSound(WeaponSoundMaterial material, WeaponSoundType type, TargetSoundMaterial target, double x,
                       double y, float volume);
  void playMiningFailSound(WeaponSoundMaterial material, WeaponSoundType type, TargetSoundMaterial target, double x,
                           double y);
  // The sound of a block of the material breaking, or being placed, at (x, y).
  void playDestroySound(TargetSoundMaterial material, double x, double y);
  void playPlaceSound(TargetSoundMaterial material, double x, double y);
  // A raw sound file at the world point (x, y), louder the nearer the
  // listener.
  void playSpatial(ResourceID sound, double x, double y);
  // The effect's name ("SFX_NONE" for an unknown id).
  std::string getSfxName(int sfx) const;
  // The effect named "MOB_" + the kind's name + "_DESTROY" at (x, y).
  void playMobDestroySound(int mobSoundKind, double x, double y);
  // One of the effect's sounds at a cell.
  void playSoundAtCell(int sfx, int x, int y);
  // The underwater sound (161): on or off, and its play state reset.
  void setUnderwater(bool on);
  void resetSound();
  // Stops every sound that plays (the region editor's "Stop All").
  void stopAllSounds();
  // Whether a game's regions are being played (the game turns it off when
  // it ends).
  void setInGame(bool inGame);

  // The editor's sounds window: the effect ids 0 (SFX_NONE) to 165, how
  // many sound files each chooses among, and the package's raw sound files.
  static constexpr int kSfxCount = 166;
  int getSfxVariantCount(int sfx) const;
  std::vector<ResourceID> getSoundFiles() const;
};

// What tests see of every playSound call; an empty hook stops watching.
using SoundHook = std::function<void(int sfx, double x, double y, float volume)>;
void SetSoundHookForTests(SoundHook hook);

// What tests see of every addAmbientSource call; an empty hook stops watching.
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
// "setUnderwater 1", "resetSound", "update 0.5".
using SoundCallHook = std::function<void(const std::string& call)>;
void SetSoundCallHookForTests(SoundCallHook hook);

}  // namespace tq

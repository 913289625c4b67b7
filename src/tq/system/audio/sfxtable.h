#pragma once
// The sound-effect table: every effect id with its name, the sound files it
// chooses among and its base volume and pitch with their random spread, and
// the material columns that turn a block's or creature's material into the
// sound of hitting, failing to hit, breaking and placing it. The rows are
// data (sfxtable.cpp), built once per process on first use.

#include <string>
#include <vector>

#include "tq/common/gametypes.h"
#include "tq/common/strongalias.h"

namespace tq {

// Effect ids; 0 is no sound. Rows 95 and 96 both carry the name
// "SFX_LASER_FIRE" and row 32 has no "SFX_" prefix in its name; the
// enumerators are unique all the same.
enum SfxId : int {
  SFX_NONE = 0,
  SFX_GENERIC_DESTROY = 1,
  SFX_GENERIC_PLACE = 2,
  SFX_SOIL_DESTROY = 3,
  SFX_SOIL_PLACE = 4,
  SFX_SAND_DESTROY = 5,
  SFX_SAND_PLACE = 6,
  SFX_CLAY_DESTROY = 7,
  SFX_WOODTRUNK_DESTROY = 8,
  SFX_WOODWALL_DESTROY = 9,
  SFX_WOODWALL_PLACE = 10,
  SFX_WOODTHIN_DESTROY = 11,
  SFX_WOODTHIN_PLACE = 12,
  SFX_CRUMBLYROCK_DESTROY = 13,
  SFX_CRUMBLYROCK_PLACE = 14,
  SFX_SOLIDSTONE_DESTROY = 15,
  SFX_SOLIDSTONE_PLACE = 16,
  SFX_STONEBRICK_DESTROY = 17,
  SFX_STONEBRICK_PLACE = 18,
  SFX_SLATE_DESTROY = 19,
  SFX_SLATE_PLACE = 20,
  SFX_METALSOLID_DESTROY = 21,
  SFX_METALSOLID_PLACE = 22,
  SFX_GLASS_DESTROY = 23,
  SFX_GLASS_PLACE = 24,
  SFX_PLANTMUSHROOM_DESTROY = 25,
  SFX_GENERIC_HIT_FAIL = 26,
  SFX_METAL_HIT_BASH_FAIL = 27,
  SFX_METAL_HIT_SLASH_FAIL = 28,
  SFX_WOOD_HIT_BASH_FAIL = 29,
  SFX_WOOD_HIT_CHOP_SLASH_FAIL = 30,
  SFX_STONE_HIT_BASH_FAIL = 31,
  SFX_STONE_HIT_CHOP_SLASH_FAIL = 32,
  SFX_VS_GENERIC = 33,
  SFX_VS_GENERIC_FAIL = 34,
  SFX_VS_SAND = 35,
  SFX_VS_SOIL = 36,
  SFX_VS_SOIL_FAIL = 37,
  SFX_VS_SMALL_CREATURE = 38,
  SFX_VS_SMALL_BUG = 39,
  SFX_VS_CLAY = 40,
  SFX_VS_CLAY_FAIL = 41,
  SFX_VS_FLESH = 42,
  SFX_VS_HIDE = 43,
  SFX_VS_TRUNK = 44,
  SFX_VS_TRUNK_FAIL = 45,
  SFX_VS_CRUMBLYROCK = 46,
  SFX_VS_CRUMBLYROCK_FAIL = 47,
  SFX_VS_ORE = 48,
  SFX_VS_ORE_FAIL = 49,
  SFX_VS_STONE = 50,
  SFX_VS_STONE_FAIL = 51,
  SFX_VS_METALSOLID = 52,
  SFX_VS_METALSOLID_FAIL = 53,
  SFX_VS_METALARMOUR = 54,
  SFX_VS_METALARMOUR_FAIL = 55,
  SFX_VS_GLASS = 56,
  SFX_VS_SNOW = 57,
  SFX_VS_LEAVES = 58,
  SFX_VS_PLANTLEAFY = 59,
  SFX_VS_PLANTMUSHROOM = 60,
  SFX_VS_SPIDEREGGS = 61,
  SFX_VS_BONE = 62,
  SFX_MENU_SHOW = 63,
  SFX_MENU_HIDE = 64,
  SFX_MENU_CLICK = 65,
  SFX_MENU_HOVER = 66,
  SFX_MENU_SELECT = 67,
  SFX_MENU_SWITCH_CHARACTER = 68,
  SFX_MENU_SELECT_CHARACTER = 69,
  SFX_WOOSH_OUT = 70,
  SFX_WOOSH_IN = 71,
  SFX_TINK = 72,
  SFX_TINK_LOW = 73,
  SFX_PICKUP_ITEM = 74,
  SFX_EAT_FOOD = 75,
  SFX_DRINK_POTION = 76,
  SFX_DROWN = 77,
  SFX_DOOR_WOOD_OPEN = 78,
  SFX_DOOR_WOOD_CLOSE = 79,
  SFX_DOOR_METAL_OPEN = 80,
  SFX_DOOR_METAL_CLOSE = 81,
  SFX_ITEM_LANDED = 82,
  SFX_BLOCK_LANDED = 83,
  SFX_SPACESHIP = 84,
  SFX_SWISH_OLD = 85,
  SFX_SWISH_SMALL = 86,
  SFX_SWISH_MED_SLASH = 87,
  SFX_SWISH_LARGE_SLASH = 88,
  SFX_GENERIC_JUMP = 89,
  SFX_LANDING_SOFT = 90,
  SFX_LANDING_HARD = 91,
  SFX_CROSSBOW_FIRE_SUCCESS = 92,
  SFX_CROSSBOW_FIRE_FAIL = 93,
  SFX_LASER_ONESHOT = 94,
  SFX_LASER_FIRE = 95,       // the glass beam
  SFX_LASER_FIRE_HOT = 96,   // the fire beam; its row is named "SFX_LASER_FIRE" too
  SFX_PISTOL_FIRE_SUCCESS = 97,
  SFX_PISTOL_FIRE_FAIL = 98,
  SFX_INV_HOVER_ITEM = 99,
  SFX_INV_PICKUP_ITEM = 100,
  SFX_DROP_ITEM = 101,
  SFX_WIELD_ITEM = 102,
  SFX_GENERIC_ITEM_BREAK = 103,
  SFX_WEAR_GENERIC = 104,
  SFX_UNWEAR_GENERIC = 105,
  SFX_OPEN_INVENTORY = 106,
  SFX_OPEN_FURNACE = 107,
  SFX_OPEN_CHEST = 108,
  SFX_OPEN_GENERIC = 109,
  SFX_CLOSE_GENERIC = 110,
  SFX_CRAFT_ITEM = 111,
  SFX_PLACE_OBJECT = 112,
  SFX_EFFECT_POSITIVE = 113,
  SFX_EFFECT_NEGATIVE = 114,
  SFX_EXPLOSION_FIRE = 115,
  SFX_EXPLOSION_POISON = 116,
  SFX_EARTHQUAKE = 117,
  SFX_TELEPORT = 118,
  SFX_SQUISH_OLD = 119,
  SFX_SQUISH_LITTLE = 120,
  SFX_SQUISH_MEDIUM = 121,
  SFX_GIBS_SMALL_CREATE = 122,
  SFX_GIBS_SMALL_LAND = 123,
  SFX_GIBS_MEDIUM_CREATE = 124,
  SFX_GIBS_MEDIUM_LAND = 125,
  SFX_GIBS_BONES = 126,
  SFX_HUMAN_INTERACT = 127,
  SFX_GENERIC_TINY_EMOTE = 128,
  SFX_GENERIC_SMALL_EMOTE = 129,
  SFX_GENERIC_SMALL_HURT = 130,
  SFX_GENERIC_SMALL_JUMP = 131,
  SFX_SPIDER_JUMP = 132,
  SFX_SPIDERSMALL_JUMP = 133,
  SFX_MOTH_FLUTTER = 134,
  SFX_BUG_SCUTTLE = 135,
  SFX_GENERIC_MEDIUM_EMOTE = 136,
  SFX_GENERIC_MEDIUM_HURT = 137,
  SFX_GENERIC_HUMAN_HURT = 138,
  SFX_SMALL_BITING = 139,
  SFX_GENERIC_LARGE_EMOTE = 140,
  SFX_GENERIC_LARGE_HURT = 141,
  SFX_HOUND_EMOTE = 142,
  SFX_HOUND_HURT = 143,
  SFX_KOMODO_EMOTE = 144,
  SFX_KOMODO_SPIT = 145,
  SFX_HORSE_EMOTE = 146,
  SFX_BRUTE_EMOTE = 147,
  SFX_BRUTE_HURT = 148,
  SFX_ZOMBIE_EMOTE = 149,
  SFX_AMBIENCE_MARSH = 150,
  SFX_AMBIENCE_CAVE = 151,
  SFX_AMBIENCE_FOREST = 152,
  SFX_AMBIENCE_WIND = 153,
  SFX_AMBIENCE_RAIN = 154,
  SFX_FIRE_SMALL = 155,
  SFX_FIRE_NORMAL = 156,
  SFX_WATER_COLLECT = 157,
  SFX_WATER_EXIT = 158,
  SFX_WATER_SPLASH = 159,
  SFX_WATER_FLOW = 160,
  SFX_UNDERWATER = 161,
  SFX_LAVA_NOISE = 162,
  SFX_MOON_MACHINE = 163,
  SFX_MOONSTONE = 164,
  SFX_SPECIAL_OBJECT = 165,
};

// The highest effect id of the table.
inline constexpr int kLastSfxId = 165;

// One effect: one sound resource (single) or a list to choose from (files,
// empty when single is set), and the base volume and pitch with the
// half-widths of their random offsets.
struct SoundEffect {
  ResourceID single;
  std::vector<ResourceID> files;
  float volume = 1.0f;
  float volumeVariation = 0.1f;
  float pitch = 1.0f;
  float pitchVariation = 0.1f;
  bool spatial = true;
};

// One row of the table, in the table's order.
struct SoundDataRow {
  SoundEffect effect;
  const char* name = "";
  int id = SFX_NONE;
};

// The table's rows, built on first use (thread-safe): by id, except that 24
// comes before 23 and 163 appears twice (after 162 and after 164).
const std::vector<SoundDataRow>& soundData();

// The name of the first row of the id, "SFX_NONE" for an id without a row.
std::string SfxIdToString(int id);

// The material columns; a material outside the table takes each column's
// default (hit SFX_VS_GENERIC, fail SFX_VS_GENERIC_FAIL, destroy
// SFX_GENERIC_DESTROY, place SFX_GENERIC_PLACE). SFX_NONE: no sound.
SfxId HitSoundForMaterial(TargetSoundMaterial material);
SfxId FailSoundForMaterial(TargetSoundMaterial material);
SfxId DestroySoundForMaterial(TargetSoundMaterial material);
SfxId PlaceSoundForMaterial(TargetSoundMaterial material);

}  // namespace tq

#pragma once
// The small vocabularies of regions: region types, positions inside a region,
// ore types, custom region kinds, mob-spawn sets and gear tags, and the
// region tag tq::Tag.

#include <cstdint>
#include <map>
#include <string>

#include "tq/common/strongalias.h"

namespace tq {

class Archive;

enum class RegionType : std::int32_t {
  Invalid = 0,
  GenericStart = 1,
  SolomonsHouse = 2,
  Town = 3,
  ForestNew = 4,
  Mountain = 5,
  Seed = 6,
  Ember = 7,
  GenericCave = 8,
  SubRoom = 9,
  SubStonecove = 10,
  SubHive = 11,
  SubCastle = 12,
  SubRuins = 13,
  SubCaveCustom = 14,
  SubCathedral = 15,
  SubTomb = 16,
  SubVeilDungeon = 17,
  Beach = 18,
  SubPyreCathedral = 19,
  SubPyreArchive = 20,
  SubSurfaceCustom = 21,
  ConnectorTunnel = 22,
  ConnectorSurface = 23,
  ConnectorCorridor = 24,
  ConnectorTunnelSurface = 25,
  ConnectorHive = 26,
  FreebuildEmpty = 27,
  Test = 28,
  Test2 = 29,
};

// The "RT_" name of a listed type; any other value (0 included) warns
// "Unknown region type" and gives "RT_INVALID".
std::string RegionTypeToString(int type);
inline std::string RegionTypeToString(RegionType type) { return RegionTypeToString(static_cast<int>(type)); }
// The type of an "RT_" name, also accepting three former names; any other
// text warns and gives 0.
int StringToRegionType(const std::string& name);
// "Forest", "Cave" ...; "Unknown" for values outside the table.
std::string RegionTypeDisplayName(int type);
bool IsSurfaceRegion(int type);
inline bool IsSurfaceRegion(RegionType type) { return IsSurfaceRegion(static_cast<int>(type)); }

// Where in a region a door, NPC, world object, feature or checkpoint goes.
enum class RegionPosition : std::int32_t {
  Invalid = 0,
  Standard = 1,
  Absolute = 2,
  Entrance = 4,
  Moonstone = 5,
  SignLeft = 8,
  SignCenter = 9,
  SignRight = 10,
  NearNpc = 16,
  NearDoor = 17,
  NearWo = 18,
  NearFeature = 19,
  NearFeatureSpawn = 20,
  NearFeatureWo = 21,
  NearFeatureDoor = 22,
  SolomonSpawn = 32,
  Center = 48,
  TunnelLeft = 49,
  TunnelRight = 50,
  TunnelCenter = 51,
  ForestSurface = 64,
  ForestUnderforest = 65,
  ForestSurfaceSignLeft = 66,   // deprecated
  ForestSurfaceSignRight = 67,  // deprecated
  ForestCave = 68,
  TownCenter = 96,
  House = 97,
  TownSignLeft = 110,          // deprecated
  TownSignRight = 111,         // deprecated
  TownDoorUnderground = 112,   // deprecated
  MountainSignLeft = 128,      // deprecated
  MountainSignRight = 129,     // deprecated
  MountainSurface = 130,
  MountainSurfaceLeft = 131,
  MountainSurfaceRight = 132,
  MountainLower = 133,
  MountainUpper = 134,
  MountainSky = 135,
  MountainCastle = 137,
  CastleKing = 140,
  TombChamber = 160,
  TombAntechamber = 161,
  VolcanoSurface = 300,
  VolcanoSurfaceLeft = 301,
  VolcanoSurfaceRight = 302,
  VolcanoIsland = 303,
  VolcanoLava = 304,
  TestLeft = 1024,
  TestRight = 1025,
  TestOuterLeft = 1026,
  TestOuterRight = 1027,
};

// The "RP_" name; an empty text for values not listed.
std::string RegionPositionToString(int position);
inline std::string RegionPositionToString(RegionPosition position) {
  return RegionPositionToString(static_cast<int>(position));
}

// "OT_IRON_ORE" ...; "OT_UNKNOWN" for values outside 0..8.
std::string OreTypeToString(int oreType);

// The kinds of custom regions the planner asks for.
enum class CustomRegionType : std::uint8_t {
  Unknown = 0,
  StartSolomonsHouse = 1,
  StartTemple = 2,
  StartCrashSite = 3,
  StartGrove = 4,
  StartWerewolfDen = 5,
  StartContractHouse = 6,
  StartWizardHouse = 12,
  StartFibb = 13,
  TunnelToSurfaceCave = 16,
  TunnelToSurfaceMine = 17,
  TunnelToSurfaceForest = 18,
  TunnelToSurfaceWell = 19,
  RoomFoodCache = 32,
  RoomGallery = 33,
  RoomGaol = 34,
  RoomReadingRoom = 35,
  RoomBarracks = 36,
  RoomBellTower = 37,
  RoomCathedralSewer = 38,
  RoomCorridor = 39,
  RoomMachine = 40,
  RoomSmallConnector = 41,
  RoomStudy = 42,
  SurfaceStable = 64,
  SurfaceCache = 65,
  SurfacePantheon = 66,
  SurfacePodTown = 67,
  SurfaceRoyalHideout = 68,
  SurfaceBeach = 69,
  SurfaceClimb = 70,
  SurfaceGrove = 71,
  SurfacePyramid = 72,
  SurfaceSandpit = 73,
  SurfaceStatue = 74,
  SurfaceWitchHut = 75,
  SurfaceIceCave = 76,
  CaveIce = 90,
  CaveLake = 91,
  CaveChasm = 92,
  CaveGrotto = 93,
  CaveHouse = 94,
};

// The enumerator's name; "Unknown" for values not listed.
std::string CustomRegionTypeToString(std::uint8_t type);
inline std::string CustomRegionTypeToString(CustomRegionType type) {
  return CustomRegionTypeToString(static_cast<std::uint8_t>(type));
}

// The sets of mobs the spawner draws from.
enum MobSpawnSet : std::int32_t {
  MS_UNSPECIFIED = 0,
  MS_NONE = 1,
  MS_PRIMAL_SAVAGES = 16,
  MS_IRON_KNIGHTS = 32,
  MS_CURSED_SKELETONS = 48,
  MS_FIRE_DEMONS = 64,
  MS_WEREWOLVES = 70,
  MS_MOSS_KNIGHTS = 256,
  MS_HUNTERS = 257,
  MS_BANDITS = 258,
  MS_NAMELESS = 259,
  MS_PRINCESSES = 260,
  MS_FOREST_SURFACE_1 = 4096,
  MS_FOREST_SURFACE_2 = 4097,
  MS_FOREST_SURFACE_3 = 4098,
  MS_FOREST_SURFACE_SKUNKY = 4102,
  MS_FOREST_POND_1 = 4112,
  MS_FOREST_POND_2 = 4113,
  MS_FOREST_UNDER_1 = 4128,
  MS_FOREST_CAVE_1 = 4144,
  MS_FOREST_CAVE_2 = 4145,
  MS_VOLCANO_CAVE_1 = 4160,
  MS_HIVE_1 = 4192,
  MS_HIVE_2 = 4193,
  MS_HIVE_TICKS = 4194,
  MS_HIVE_GREEN = 4195,
  MS_TOMB_RUINS_1 = 4352,
  MS_TOMB_RUINS_2 = 4353,
  MS_TOMB_RARE = 4354,
  MS_CATHEDRAL_1 = 4376,
  MS_CONNECTOR_TUNNEL_1 = 4408,
  MS_CONNECTOR_TUNNEL_2 = 4409,
  MS_CONNECTOR_SURFACE_1 = 4426,
  MS_CONNECTOR_SURFACE_2 = 4427,
  MS_CONNECTOR_SURFACE_RARE = 4428,
  MS_TOWN_ANIMALS = 4496,
  MS_MOUNTAIN_SURFACE_1 = 4576,
  MS_MOUNTAIN_SURFACE_2 = 4577,
  MS_MOUNTAIN_LOWER_1 = 4596,
  MS_MOUNTAIN_UPPER_1 = 4604,
  MS_MOUNTAIN_CASTLE_1 = 4612,
  MS_GREEN_FROGS = 8192,
  MS_BULL_FROGS = 8193,
  MS_FISH = 8200,
  MS_BUTTERFLIES = 8208,
  MS_BUG_PARTY = 8209,
  MS_GROT_PARTY_GREEN = 8224,
  MS_GROT_PARTY_SEWER = 8225,
  MS_SNAIL_PARTY = 8240,
  MS_SLUG_FAN_PARTY = 8241,
  MS_CAVE_SPIDERS = 8256,
  MS_CAVE_MITES = 8257,
};

// Value -> "MS_" name, sorted by value; built once.
const std::map<int, std::string>& MobSpawnSetNames();

// The gear a general tag stands for.
enum GearTag : std::int32_t {
  GTT_NONE = 0,
  GTT_IRON_GEAR = 1024,
  GTT_GOLD_GEAR = 1025,
};

// One tag of a region or of a plan situation.
struct Tag {
  static constexpr int kTextSize = 128;

  int kind = 0;        // 0 General, 1 Mining, 2 Damage, 3 Item
  int gearTag = 0;     // kind 0: a GearTag
  int miningType = 6;  // kind 1: a MiningType
  int miningLevel = 0;
  int damageType = 0;  // kind 2: a DamageType
  int damage = 0;
  char tagText[kTextSize] = {};  // kind 3: the item's name, at most 127 characters
  bool hasTagText = false;
  ResourceID item;  // kind 3
  int count = 1;

  static Tag general(int gear);
  static Tag mining(int type, int level);
  // An item tag: kind 3, the item, count 1 and the name (empty for null).
  // (Named apart from the item field.)
  static Tag itemTag(ResourceID itemType, const char* name);

  // Clears the text, copies at most 127 characters and sets hasTagText.
  void setText(const std::string& text);
  // The text while hasTagText is set, else empty.
  std::string getText() const;
  std::string describe() const;

  // Kinds equal and, by kind, the values that matter equal.
  friend bool operator==(const Tag& a, const Tag& b);
  friend bool operator!=(const Tag& a, const Tag& b) { return !(a == b); }

  // 212 bytes: kind and gearTag as int16, the mining and damage codes as
  // zero-terminated text in 32-byte fields, miningLevel, damage, the text,
  // item, count. hasTagText is not stored.
  void serialise(Archive& archive, std::uint32_t version);
};

}  // namespace tq

#include "tq/world/regiontype.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#include "tq/common/data/archive.h"
#include "tq/common/gametypes.h"
#include "tq/common/log.h"

namespace tq {

namespace {

struct RegionTypeInfo {
  int value;
  const char* name;
  const char* displayName;
  bool surface;
};

const std::vector<RegionTypeInfo>& RegionTypeTable() {
  static const std::vector<RegionTypeInfo> table = {
      {1, "RT_GENERIC_START", "Generic Start", false},
      {2, "RT_SOLOMONS_HOUSE", "Start", false},
      {3, "RT_TOWN", "Town", true},
      {4, "RT_FOREST_NEW", "Forest", true},
      {5, "RT_MOUNTAIN", "Mountain", true},
      {6, "RT_SEED", "Seed", true},
      {7, "RT_EMBER", "Volcano", true},
      {8, "RT_GENERIC_CAVE", "Generic Cave", false},
      {9, "RT_SUB_ROOM", "Room", false},
      {10, "RT_SUB_STONECOVE", "Cave", false},
      {11, "RT_SUB_HIVE", "Hive", false},
      {12, "RT_SUB_CASTLE", "Castle", false},
      {13, "RT_SUB_RUINS", "Ruins", false},
      {14, "RT_SUB_CAVE_CUSTOM", "Special Cave", false},
      {15, "RT_SUB_CATHEDRAL", "Cathedral", false},
      {16, "RT_SUB_TOMB", "Tomb", false},
      {17, "RT_SUB_VEIL_DUNGEON", "Labyrinth", false},
      {18, "RT_BEACH", "Beach", true},
      {19, "RT_SUB_PYRE_CATHEDRAL", "Cathedral", false},
      {20, "RT_SUB_PYRE_ARCHIVE", "Archive", false},
      {21, "RT_SUB_SURFACE_CUSTOM", "Special Surface", true},
      {22, "RT_CONNECTOR_TUNNEL", "Tunnel", false},
      {23, "RT_CONNECTOR_SURFACE", "Path", true},
      {24, "RT_CONNECTOR_CORRIDOR", "Corridor", false},
      {25, "RT_CONNECTOR_TUNNEL_SURFACE", "TunnelPath", true},
      {26, "RT_CONNECTOR_HIVE", "Hive Tunnel", false},
      {27, "RT_FREEBUILD_EMPTY", "Empty", true},
      {28, "RT_TEST", "Test", true},
      {29, "RT_TEST_2", "Test 2", true},
  };
  return table;
}

const RegionTypeInfo* FindRegionType(int value) {
  for (const RegionTypeInfo& info : RegionTypeTable()) {
    if (info.value == value) return &info;
  }
  return nullptr;
}

const std::pair<int, const char*> kRegionPositionNames[] = {
    {0, "RP_INVALID"},
    {1, "RP_STANDARD"},
    {2, "RP_ABSOLUTE"},
    {4, "RP_ENTRANCE"},
    {5, "RP_MOONSTONE"},
    {8, "RP_SIGN_LEFT"},
    {9, "RP_SIGN_CENTER"},
    {10, "RP_SIGN_RIGHT"},
    {16, "RP_NEAR_NPC"},
    {17, "RP_NEAR_DOOR"},
    {18, "RP_NEAR_WO"},
    {19, "RP_NEAR_FEATURE"},
    {20, "RP_NEAR_FEATURE_SPAWN"},
    {21, "RP_NEAR_FEATURE_WO"},
    {22, "RP_NEAR_FEATURE_DOOR"},
    {32, "RP_SOLOMON_SPAWN"},
    {48, "RP_CENTER"},
    {49, "RP_TUNNEL_LEFT"},
    {50, "RP_TUNNEL_RIGHT"},
    {51, "RP_TUNNEL_CENTER"},
    {64, "RP_FOREST_SURFACE"},
    {65, "RP_FOREST_UNDERFOREST"},
    {66, "RP_FOREST_SURFACE_SIGN_LEFT (deprecated)"},
    {67, "RP_FOREST_SURFACE_SIGN_RIGHT  (deprecated)"},
    {68, "RP_FOREST_CAVE"},
    {96, "RP_TOWN_CENTER"},
    {97, "RP_HOUSE"},
    {110, "RP_TOWN_SIGN_LEFT (deprecated)"},
    {111, "RP_TOWN_SIGN_RIGHT (deprecated)"},
    {112, "RP_TOWN_DOOR_UNDERGROUND (deprecated)"},
    {128, "RP_MOUNTAIN_SIGN_LEFT (deprecated)"},
    {129, "RP_MOUNTAIN_SIGN_RIGHT (deprecated)"},
    {130, "RP_MOUNTAIN_SURFACE"},
    {131, "RP_MOUNTAIN_SURFACE_LEFT"},
    {132, "RP_MOUNTAIN_SURFACE_RIGHT"},
    {133, "RP_MOUNTAIN_LOWER"},
    {134, "RP_MOUNTAIN_UPPER"},
    {135, "RP_MOUNTAIN_SKY"},
    {137, "RP_MOUNTAIN_CASTLE"},
    {140, "RP_CASTLE_KING"},
    {160, "RP_TOMB_CHAMBER"},
    {161, "RP_TOMB_ANTECHAMBER"},
    {300, "RP_VOLCANO_SURFACE"},
    {301, "RP_VOLCANO_SURFACE_LEFT"},
    {302, "RP_VOLCANO_SURFACE_RIGHT"},
    {303, "RP_VOLCANO_ISLAND"},
    {304, "RP_VOLCANO_LAVA"},
    {1024, "RP_TEST_LEFT"},
    {1025, "RP_TEST_RIGHT"},
    {1026, "RP_TEST_OUTER_LEFT"},
    {1027, "RP_TEST_OUTER_RIGHT"},
};
static_assert(std::size(kRegionPositionNames) == 51);

const char* const kOreTypeNames[] = {"OT_NONE",       "OT_IRON_ORE", "OT_GOLD_ORE",  "OT_COAL",         "OT_SILVER_ORE",
                                     "OT_JADE_ORE",   "OT_SALT_ORE", "OT_SUGAR_ORE", "OT_MAX_ORE_TYPES"};

const std::pair<int, const char*> kCustomRegionTypeNames[] = {
    {0, "Unknown"},
    {1, "StartSolomonsHouse"},
    {2, "StartTemple"},
    {3, "StartCrashSite"},
    {4, "StartGrove"},
    {5, "StartWerewolfDen"},
    {6, "StartContractHouse"},
    {12, "StartWizardHouse"},
    {13, "StartFibb"},
    {16, "TunnelToSurfaceCave"},
    {17, "TunnelToSurfaceMine"},
    {18, "TunnelToSurfaceForest"},
    {19, "TunnelToSurfaceWell"},
    {32, "RoomFoodCache"},
    {33, "RoomGallery"},
    {34, "RoomGaol"},
    {35, "RoomReadingRoom"},
    {36, "RoomBarracks"},
    {37, "RoomBellTower"},
    {38, "RoomCathedralSewer"},
    {39, "RoomCorridor"},
    {40, "RoomMachine"},
    {41, "RoomSmallConnector"},
    {42, "RoomStudy"},
    {64, "SurfaceStable"},
    {65, "SurfaceCache"},
    {66, "SurfacePantheon"},
    {67, "SurfacePodTown"},
    {68, "SurfaceRoyalHideout"},
    {69, "SurfaceBeach"},
    {70, "SurfaceClimb"},
    {71, "SurfaceGrove"},
    {72, "SurfacePyramid"},
    {73, "SurfaceSandpit"},
    {74, "SurfaceStatue"},
    {75, "SurfaceWitchHut"},
    {76, "SurfaceIceCave"},
    {90, "CaveIce"},
    {91, "CaveLake"},
    {92, "CaveChasm"},
    {93, "CaveGrotto"},
    {94, "CaveHouse"},
};
static_assert(std::size(kCustomRegionTypeNames) == 42);

const std::unordered_map<int, std::string>& GearTagNames() {
  static const std::unordered_map<int, std::string> names = {
      {GTT_NONE, "GTT_NONE"}, {GTT_IRON_GEAR, "GTT_IRON_GEAR"}, {GTT_GOLD_GEAR, "GTT_GOLD_GEAR"}};
  return names;
}

constexpr std::size_t kCodeFieldSize = 32;

void WriteCode(Archive& archive, const std::string& code) {
  char field[kCodeFieldSize] = {};
  std::memcpy(field, code.data(), std::min(code.size(), kCodeFieldSize - 1));
  archive.serialise(field);
}

// The text up to its zero, never past the field.
std::string ReadCode(Archive& archive) {
  char field[kCodeFieldSize] = {};
  archive.serialise(field);
  return std::string(field, strnlen(field, kCodeFieldSize));
}

}  // namespace

std::string RegionTypeToString(int type) {
  if (const RegionTypeInfo* info = FindRegionType(type)) return info->name;
  TQ_LOG(WARN) << "Unknown region type";
  return "RT_INVALID";
}

int StringToRegionType(const std::string& name) {
  for (const RegionTypeInfo& info : RegionTypeTable()) {
    if (name == info.name) return info.value;
  }
  if (name == "RT_FOREST") return static_cast<int>(RegionType::ForestNew);
  if (name == "RT_SUB_FOREST_RUINS") return static_cast<int>(RegionType::SubRuins);
  if (name == "RT_SUB_FOREST_CAVE_CUSTOM") return static_cast<int>(RegionType::SubCaveCustom);
  TQ_LOG(WARN) << "Unknown region type " << name;
  return 0;
}

std::string RegionTypeDisplayName(int type) {
  if (type == 0) return "Invalid";
  if (const RegionTypeInfo* info = FindRegionType(type)) return info->displayName;
  return "Unknown";
}

bool IsSurfaceRegion(int type) {
  const RegionTypeInfo* info = FindRegionType(type);
  return info && info->surface;
}

std::string RegionPositionToString(int position) {
  for (const auto& [value, name] : kRegionPositionNames) {
    if (value == position) return name;
  }
  return std::string();
}

std::string OreTypeToString(int oreType) {
  if (oreType >= 0 && oreType < static_cast<int>(std::size(kOreTypeNames))) return kOreTypeNames[oreType];
  return "OT_UNKNOWN";
}

std::string CustomRegionTypeToString(std::uint8_t type) {
  for (const auto& [value, name] : kCustomRegionTypeNames) {
    if (value == type) return name;
  }
  return "Unknown";
}

const std::map<int, std::string>& MobSpawnSetNames() {
  static const std::map<int, std::string> names = {
      {MS_UNSPECIFIED, "MS_UNSPECIFIED"},
      {MS_NONE, "MS_NONE"},
      {MS_PRIMAL_SAVAGES, "MS_PRIMAL_SAVAGES"},
      {MS_IRON_KNIGHTS, "MS_IRON_KNIGHTS"},
      {MS_CURSED_SKELETONS, "MS_CURSED_SKELETONS"},
      {MS_FIRE_DEMONS, "MS_FIRE_DEMONS"},
      {MS_WEREWOLVES, "MS_WEREWOLVES"},
      {MS_MOSS_KNIGHTS, "MS_MOSS_KNIGHTS"},
      {MS_HUNTERS, "MS_HUNTERS"},
      {MS_BANDITS, "MS_BANDITS"},
      {MS_NAMELESS, "MS_NAMELESS"},
      {MS_PRINCESSES, "MS_PRINCESSES"},
      {MS_FOREST_SURFACE_1, "MS_FOREST_SURFACE_1"},
      {MS_FOREST_SURFACE_2, "MS_FOREST_SURFACE_2"},
      {MS_FOREST_SURFACE_3, "MS_FOREST_SURFACE_3"},
      {MS_FOREST_SURFACE_SKUNKY, "MS_FOREST_SURFACE_SKUNKY"},
      {MS_FOREST_POND_1, "MS_FOREST_POND_1"},
      {MS_FOREST_POND_2, "MS_FOREST_POND_2"},
      {MS_FOREST_UNDER_1, "MS_FOREST_UNDER_1"},
      {MS_FOREST_CAVE_1, "MS_FOREST_CAVE_1"},
      {MS_FOREST_CAVE_2, "MS_FOREST_CAVE_2"},
      {MS_VOLCANO_CAVE_1, "MS_VOLCANO_CAVE_1"},
      {MS_HIVE_1, "MS_HIVE_1"},
      {MS_HIVE_2, "MS_HIVE_2"},
      {MS_HIVE_TICKS, "MS_HIVE_TICKS"},
      {MS_HIVE_GREEN, "MS_HIVE_GREEN"},
      {MS_TOMB_RUINS_1, "MS_TOMB_RUINS_1"},
      {MS_TOMB_RUINS_2, "MS_TOMB_RUINS_2"},
      {MS_TOMB_RARE, "MS_TOMB_RARE"},
      {MS_CATHEDRAL_1, "MS_CATHEDRAL_1"},
      {MS_CONNECTOR_TUNNEL_1, "MS_CONNECTOR_TUNNEL_1"},
      {MS_CONNECTOR_TUNNEL_2, "MS_CONNECTOR_TUNNEL_2"},
      {MS_CONNECTOR_SURFACE_1, "MS_CONNECTOR_SURFACE_1"},
      {MS_CONNECTOR_SURFACE_2, "MS_CONNECTOR_SURFACE_2"},
      {MS_CONNECTOR_SURFACE_RARE, "MS_CONNECTOR_SURFACE_RARE"},
      {MS_TOWN_ANIMALS, "MS_TOWN_ANIMALS"},
      {MS_MOUNTAIN_SURFACE_1, "MS_MOUNTAIN_SURFACE_1"},
      {MS_MOUNTAIN_SURFACE_2, "MS_MOUNTAIN_SURFACE_2"},
      {MS_MOUNTAIN_LOWER_1, "MS_MOUNTAIN_LOWER_1"},
      {MS_MOUNTAIN_UPPER_1, "MS_MOUNTAIN_UPPER_1"},
      {MS_MOUNTAIN_CASTLE_1, "MS_MOUNTAIN_CASTLE_1"},
      {MS_GREEN_FROGS, "MS_GREEN_FROGS"},
      {MS_BULL_FROGS, "MS_BULL_FROGS"},
      {MS_FISH, "MS_FISH"},
      {MS_BUTTERFLIES, "MS_BUTTERFLIES"},
      {MS_BUG_PARTY, "MS_BUG_PARTY"},
      {MS_GROT_PARTY_GREEN, "MS_GROT_PARTY_GREEN"},
      {MS_GROT_PARTY_SEWER, "MS_GROT_PARTY_SEWER"},
      {MS_SNAIL_PARTY, "MS_SNAIL_PARTY"},
      {MS_SLUG_FAN_PARTY, "MS_SLUG_FAN_PARTY"},
      {MS_CAVE_SPIDERS, "MS_CAVE_SPIDERS"},
      {MS_CAVE_MITES, "MS_CAVE_MITES"},
  };
  return names;
}

// ---------------------------------------------------------------------------

Tag Tag::general(int gear) {
  Tag tag;
  tag.kind = 0;
  tag.gearTag = gear;
  return tag;
}

Tag Tag::mining(int type, int level) {
  Tag tag;
  tag.kind = 1;
  tag.miningType = type;
  tag.miningLevel = level;
  return tag;
}

Tag Tag::itemTag(ResourceID itemType, const char* name) {
  Tag tag;
  tag.kind = 3;
  tag.item = itemType;
  tag.count = 1;
  tag.setText(name ? name : "");
  return tag;
}

void Tag::setText(const std::string& text) {
  std::memset(tagText, 0, sizeof(tagText));
  std::memcpy(tagText, text.data(), std::min(text.size(), sizeof(tagText) - 1));
  hasTagText = true;
}

std::string Tag::getText() const {
  if (!hasTagText) return std::string();
  return std::string(tagText, strnlen(tagText, sizeof(tagText)));
}

std::string Tag::describe() const {
  switch (kind) {
    case 0: {
      const auto& names = GearTagNames();
      const auto it = names.find(gearTag);
      return "General " + (it == names.end() ? std::string("unknown") : it->second);
    }
    case 1:
      return "Mining " + MiningTypeToString(static_cast<MiningType>(miningType)) + " " + std::to_string(miningLevel);
    case 2:
      return "Damage " + DamageTypeToString(static_cast<DamageType>(damageType)) + " " + std::to_string(damage);
    case 3:
      return "Item " + getText();
    default:
      return "Unknown";
  }
}

bool operator==(const Tag& a, const Tag& b) {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case 0: return a.gearTag == b.gearTag;
    case 1: return a.miningType == b.miningType && a.miningLevel == b.miningLevel;
    case 2: return a.damageType == b.damageType && a.damage == b.damage;
    case 3: return a.item == b.item;
    default: return true;
  }
}

void Tag::serialise(Archive& archive, std::uint32_t /*version*/) {
  if (archive.out()) {
    archive.serialise(static_cast<std::int16_t>(kind));
    archive.serialise(static_cast<std::int16_t>(gearTag));
    WriteCode(archive, MiningTypeToString(static_cast<MiningType>(miningType)));
    archive.serialise(miningLevel);
    WriteCode(archive, DamageTypeToString(static_cast<DamageType>(damageType)));
    archive.serialise(damage);
    archive.serialise(tagText);
    archive.serialise(item.value);
    archive.serialise(count);
    return;
  }
  std::int16_t storedKind = 0;
  std::int16_t storedGear = 0;
  archive.serialise(storedKind);
  archive.serialise(storedGear);
  kind = storedKind;
  gearTag = storedGear;
  const std::string miningCode = ReadCode(archive);
  archive.serialise(miningLevel);
  const std::string damageCode = ReadCode(archive);
  archive.serialise(damage);
  archive.serialise(tagText);
  tagText[sizeof(tagText) - 1] = '\0';
  archive.serialise(item.value);
  archive.serialise(count);
  if (archive.fail()) return;  // a short record: the archive reports it
  miningType = static_cast<int>(StringToMiningType(miningCode));
  damageType = static_cast<int>(StringToDamageType(damageCode).value_or(DamageType::Normal));
}

}  // namespace tq

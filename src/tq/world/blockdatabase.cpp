#include "tq/world/blockdatabase.h"

#include <cstddef>
#include <vector>

#include "tq/common/data/archive.h"
#include "tq/common/log.h"

namespace tq {

namespace {

// The order of these lists is the block ids of this build; "blocks.json"
// declares the same lists in the same order.
constexpr const char* kForegroundNames[] = {
    "INDESTRUCTIUM", "ALTAR", "BASALT", "BASALT_BODY", "BASALT_CAP", "BASALT_DIAG", "BASALT_SLOPE",
    "BLOODOAK_LEAVES", "BLOODOAK_LEAVES_SLOPE", "BLOODOAK_LUMBER", "BLOODOAK_LUMBER_SLOPE", "BLUESTONE_BIG_1",
    "BLUESTONE_BRICK", "BLUESTONE_BRICK_BIG", "BLUESTONE_DECORATIVE", "BLUESTONE_GOLD_DECORATIVE",
    "BLUESTONE_GOLD_DECORATIVE_PLATFORM", "BONE", "BONE_COVER", "BONE_SKULLS", "BONE_SPINE", "BOOKSHELF",
    "BOOKSHELF_BIG", "BRANCH", "BRANCH_BLOODOAK", "BRANCH_IRONOAK", "BRASS", "BRASS_2X1", "BRASS_2X2",
    "BRASS_CHAIN", "BRASS_DISC", "BRASS_PYLON", "CANDY_ORE", "CARPET", "CLAY", "CLAY_SLOPE", "COAL", "COBWEB",
    "CORAL_1", "CORAL_2", "CORAL_3", "CORAL_3_INERT", "CORAL_4", "CORAL_5", "CRAG", "CRAG_2X1", "CRAG_2X2",
    "CRAG_2X2_DARK", "CRAG_2X2_SLIME", "CRAG_4X2", "CRAG_SLIME_SLOPE", "CUBIC_STONE", "DUN_ORE", "EDIFICE",
    "EDIFICE_2", "EDIFICE_2_1", "EDIFICE_2_2", "EDIFICE_2_3", "EDIFICE_2_4", "FIRE_GEMS", "FORCE_AIR",
    "GHOST_LEAVES", "GHOST_LEAVES_SLOPE", "GHOST_LUMBER", "GHOST_LUMBER_SLOPE", "GLASS", "GLASS_RAW", "GLOOP",
    "GLOOP_EDGE", "GLOOP_EDGE_SLOPE", "GLOOP_EYE", "GLOOP_SLOPE", "GOLD_BLOCK", "GOLD_BLOCK_2",
    "GOLD_DECORATIVE", "GOLD_FLOOR", "GOLD_ORE", "GOLD_ROOF", "GRANITE", "GRANITE_SLOPE", "GRAYSTONE",
    "GRAYSTONE_ARCH", "GRAYSTONE_ARCH_SLOPE", "GRAYSTONE_BIG_1", "GRAYSTONE_BIG_2", "GRAYSTONE_BIG_3",
    "GRAYSTONE_BIG_4", "GRAYSTONE_DECORATIVE", "GRAYSTONE_FLOOR", "GRAYSTONE_FLOOR_EDGE", "GRAYSTONE_LEDGE",
    "GRAYSTONE_SLOPE4_EAST", "GRAYSTONE_STEP", "HANGING_GHOST_MOSS", "HANGING_MOSS", "HEARTH", "HEARTH_INERT",
    "HELIX", "HUSK", "HUSK_GREEN", "HUSK_GREEN_SLOPE", "HUSK_HARD", "HUSK_HARD_SLOPE", "HUSK_SLOPE", "ICE",
    "ICE_SOLID", "ICE_STALACTITE", "ICE_STALAGMITE", "ICE_WEAK", "INDESTRUCTIUM_INVISIBLE", "IRONOAK",
    "IRONOAK_2", "IRONOAK_2_SLOPE", "IRONOAK_LEAVES", "IRONOAK_LEAVES_SLOPE", "IRONOAK_LUMBER",
    "IRONOAK_LUMBER_SLOPE", "IRONOAK_SLOPE", "IRON_ORE", "IRON_RAILING", "IRON_SPIKES", "JADE_BLOCK_1",
    "JADE_BLOCK_2", "JADE_BLOCK_3", "JADE_BLOCK_4", "JADE_ORE", "JADE_ORE_SLOPE", "LADDER",
    "LADDER_CATHEDRAL", "LADDER_IRON", "LADDER_MOSS", "LADDER_MOSS_TOP", "LADDER_REDSTONE", "LADDER_STONE",
    "LEAVES", "LEAVES_SLOPE", "LUMBER", "LUMBER_SLOPE", "MAGMA", "MAGMA_SLOPE", "MANGROVE", "MANGROVE_SLOPE",
    "MARBLE_BRICK", "MARBLE_BRICK_SLOPE", "MARBLE_LATTICE", "MARBLE_RAILING", "MOSS", "MOSS_CLOD",
    "MOSS_COVER", "MOSS_PLATFORM", "MOULD", "MOULD_SLOPE", "MUDSTONE", "MUDSTONE_SLOPE", "OBSIDIAN",
    "OBSIDIAN_SLOPE", "ORE_BASE", "PLATFORM", "PLATFORM_SLOPE", "PYRESLAB", "PYRESTONE", "REDSTONE",
    "REDSTONE_DECORATIVE", "REDSTONE_ROOF_TILES", "REDSTONE_ROOF_TILES_EAVES",
    "REDSTONE_ROOF_TILES_EAVES_SUPPORT", "REDSTONE_ROOF_TILES_SLOPE", "REDSTONE_ROOF_TILES_SLOPE_UNDER",
    "REDSTONE_STAIRS", "REDSTONE_STEP", "RED_BRICK", "ROOTS", "ROOTS_END", "RUST_2X1", "RUST_CHAIN",
    "RUST_CHUNK", "RUST_CORNER", "RUST_MACHINE", "RUST_PIPE", "RUST_PYLON", "RUST_RAILING", "SALT_ORE",
    "SAND", "SANDSTONE", "SANDSTONE_2X2_1", "SANDSTONE_2X2_2", "SANDSTONE_GOLD_2X1", "SANDSTONE_GOLD_2X2",
    "SANDSTONE_SLOPE", "SANDSTONE_SPECIAL", "SAND_COVER", "SAND_SLOPE", "SILVER_ORE", "SLATE", "SLATE_BRICKS",
    "SLATE_FLOOR", "SNAKE_STONE", "SNAKE_STONE_OLD", "SNAKE_STONE_PLATFORM", "SNAKE_STONE_SLOPE", "SNOW",
    "SNOW_COVER", "SNOW_GRASS", "SNOW_SLOPE", "SOIL", "SOIL_CLOD", "SOIL_SLOPE", "SOIL_SPRING",
    "SOIL_WITH_BONE", "SOIL_WITH_PIE", "SOUL", "SOUL_INERT", "STALACTITE", "STONE", "STONE_BLOCK_1",
    "STONE_BLOCK_2", "STONE_BLOCK_3", "STONE_BLOCK_4", "STONE_BRICK", "STONE_BRICK_BIG", "STONE_BRICK_SLOPE",
    "STONE_COLD_BRICK", "STONE_FLOOR", "STONE_PIPE", "STONE_PLATFORM", "STONE_RAILING", "STONE_ROOF_TILES",
    "STONE_ROOF_TILES_EAVES", "STONE_ROOF_TILES_EAVES_SUPPORT", "STONE_ROOF_TILES_SLOPE",
    "STONE_ROOF_TILES_SLOPE_UNDER", "STONE_SLOPE", "STONE_W_LICHEN", "STONE_W_LICHEN_SLOPE", "STRANGE",
    "STRANGE_PLATFORM", "STRANGE_SLOPE", "TANGLEDROOT", "TEST", "TWILIGHT", "VINE", "VOLANIC_ROCK_FLAMING",
    "VOLCANIC_ROCK", "VOLCANIC_ROCK_SLOPE", "VULCANITE", "VULCANITE_SLOPE", "WARP", "WARP_SLOPE",
    "WEAVER_EGG", "WEAVER_EGG_BIG", "WEAVER_EGG_SLOPE", "WOOD_BEAM", "WOOD_BEAM_DARK", "WOOD_BEAM_DARK_SLOPE",
    "WOOD_BEAM_SLOPE", "WOOD_LATTICE", "WOOD_PLANKS", "WOOD_PLANKS_DECORATIVE", "WOOD_PLANKS_DECORATIVE_2",
    "WOOD_PLANKS_SLOPE", "WOOD_RAILING", "WOOD_SLOT", "WOOD_WHEEL", "WOOD_WHEEL_CENTER", "WOOD_WHEEL_SLOPE",
    "WYRMROOT",
};

constexpr const char* kWallNames[] = {
    "ALTAR_WALL", "BASALT_WALL", "BLUESNAKE_STONE_WALL", "BLUESTONE_COLUMN_WALL",
    "BLUESTONE_DECORATIVE_2_WALL", "BLUESTONE_DECORATIVE_STRIP_WALL", "BLUESTONE_DECORATIVE_WALL",
    "BLUESTONE_FROZEN_WALL", "BLUESTONE_RAISED_CORNER_WALL", "BLUESTONE_RAISED_WALL",
    "BLUESTONE_RAISED_WIDE_WALL", "BLUESTONE_WALL", "BLUESTONE_WIDE_WALL", "BONE_WALL", "CLAY_VINE_WALL",
    "CLAY_VINE_WALL_DENSE", "CLAY_WALL", "CLAY_WALL_PATCHY", "CLAY_WALL_REALLY_PATCHY", "CLAY_WALL_SLOPE",
    "CRAG_LEDGE_2_WALL", "CRAG_LEDGE_WALL", "CRAG_WALL", "CUBIC_WALL", "CUBIC_WALL_PATCHY",
    "CUBIC_WALL_REALLY_PATCHY", "EDIFICE_EMPTY_WALL", "EDIFICE_MARKINGS_UNDERLINE_WALL",
    "EDIFICE_MARKINGS_WALL", "EDIFICE_PYLON_WALL", "EDIFICE_WALL", "GOLD_WALL", "GOLD_WALL_DECORATIVE",
    "GOO_STALK_NECK_WALL", "GOO_WALL", "GOO_WALL_2", "GOO_WALL_SLOPE", "HEARTH_WALL", "HIVE_EGG_WALL",
    "HIVE_SPARSE_WALL", "HIVE_WALL", "MARBLE_WALL", "MOSS_WALL", "REDSTONE_ALT2_WALL", "REDSTONE_ALT_WALL",
    "REDSTONE_WALL", "RED_BRICK_WALL", "SANDSTONE_DECORATIVE_WALL", "SANDSTONE_LEAK_WALL", "SANDSTONE_WALL",
    "SEED_MOSS_WALL", "SNAKE_STONE_WALL", "STONE_COLD_ALT2_WALL", "STONE_COLD_ALT_WALL", "STONE_COLD_WALL",
    "STONE_WALL", "STONE_WALL_OLD", "STONE_WALL_TOP", "STONE_WALL_TOP_CORNER", "VINE_WALL",
    "VOLCANIC_ROCK_WALL", "VOLCANIC_ROCK_WALL_2", "VOLCANIC_ROCK_WALL_SLOPE", "VULCANITE_WALL", "WARP_WALL",
    "WIGGLY_WALL", "WOOD_HUT_ALT_WALL", "WOOD_HUT_LATTICE_WALL", "WOOD_HUT_WALL", "WOOD_HUT_ZIGZAG_WALL",
    "WOOD_WALL", "WYRMROOT_WALL",
};

static_assert(std::size(kForegroundNames) == 266);
static_assert(std::size(kWallNames) == 72);

// Position of the name in the list, or -1.
int PositionOf(std::span<const char* const> names, const std::string& name) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (name == names[i]) return static_cast<int>(i);
  }
  return -1;
}

// Walls that were renamed: saves that still carry the old names get the new
// walls.
int FormerWallPosition(const std::string& name) {
  if (name == "PYRESTONE_WALL") return PositionOf(kWallNames, "REDSTONE_WALL");
  if (name == "PYRESTONE_ALT_WALL") return PositionOf(kWallNames, "REDSTONE_ALT_WALL");
  return -1;
}

void ReadNames(Archive& archive, std::uint32_t count, std::vector<std::string>& names) {
  // No reservation from the stored count: a bad count must not allocate.
  for (std::uint32_t i = 0; i < count; ++i) {
    std::string name;
    archive.serialise(name);
    if (archive.fail()) return;
    names.push_back(std::move(name));
  }
}

}  // namespace

std::span<const char* const> ForegroundBlockNames() { return kForegroundNames; }
std::span<const char* const> WallBlockNames() { return kWallNames; }

std::uint16_t FindForegroundBlockId(const std::string& name) {
  return static_cast<std::uint16_t>(PositionOf(kForegroundNames, name) + 1);
}

std::uint16_t FindWallBlockId(const std::string& name) {
  return static_cast<std::uint16_t>(PositionOf(kWallNames, name) + 1);
}

void WriteBlockDatabase(Archive& archive) {
  archive.serialise(kBlockDatabaseVersion);
  archive.serialise(static_cast<std::uint32_t>(std::size(kForegroundNames)));
  archive.serialise(static_cast<std::uint32_t>(std::size(kWallNames)));
  for (const char* name : kForegroundNames) archive.serialise(std::string(name));
  for (const char* name : kWallNames) archive.serialise(std::string(name));
}

void BlockDatabase::reset() {
  remap = false;
  version = 0;
  foregroundCount = 0;
  backgroundCount = 0;
  foregroundMap.clear();
  backgroundMap.clear();
}

void BlockDatabase::serialise(Archive& archive) {
  if (archive.out()) {
    TQ_LOG(FATAL) << "Check failed: (!archive.out()): BlockDatabase is written with WriteBlockDatabase";
    return;
  }
  archive.serialise(version);
  remap = version != kBlockDatabaseVersion;
  archive.serialise(foregroundCount);
  archive.serialise(backgroundCount);
  if (archive.fail()) return;

  std::vector<std::string> foreground;
  std::vector<std::string> background;
  ReadNames(archive, foregroundCount, foreground);
  if (!archive.fail()) ReadNames(archive, backgroundCount, background);
  if (!remap) return;

  // Stored ids beyond 65535 cannot occur in 16-bit cells.
  const std::size_t foregroundLimit = foreground.size() < 65535 ? foreground.size() : 65535;
  for (std::size_t i = 0; i < foregroundLimit; ++i) {
    const int j = PositionOf(kForegroundNames, foreground[i]);
    if (j < 0) TQ_LOG(WARN) << "World contains unknown block " << foreground[i];
    if (j != static_cast<int>(i)) {
      foregroundMap[static_cast<std::uint16_t>(i + 1)] = static_cast<std::uint16_t>(j + 1);
    }
  }
  const std::size_t backgroundLimit = background.size() < 65535 ? background.size() : 65535;
  for (std::size_t i = 0; i < backgroundLimit; ++i) {
    int j = PositionOf(kWallNames, background[i]);
    if (j < 0) j = FormerWallPosition(background[i]);
    if (j < 0) TQ_LOG(WARN) << "World contains unknown block " << background[i];
    if (j != static_cast<int>(i)) {
      backgroundMap[static_cast<std::uint16_t>(i + 1)] = static_cast<std::uint16_t>(j + 1);
    }
  }
}

}  // namespace tq

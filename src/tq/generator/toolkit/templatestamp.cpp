#include "tq/generator/toolkit/templatestamp.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <utility>

#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/framework/blockdecoration.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/blockdatabase.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"

namespace tq {

namespace {

std::vector<std::uint16_t> ForegroundIds(std::initializer_list<const char*> names) {
  std::vector<std::uint16_t> ids;
  for (const char* name : names) ids.push_back(FindForegroundBlockId(name));
  return ids;
}

// The blocks this stamp names, looked up once.
struct StampBlocks {
  std::uint16_t forceAir = FindForegroundBlockId("FORCE_AIR");
  std::uint16_t indestructium = FindForegroundBlockId("INDESTRUCTIUM");
  std::uint16_t stoneBrick = FindForegroundBlockId("STONE_BRICK");
  std::uint16_t vine = FindForegroundBlockId("VINE");
  std::vector<std::uint16_t> ground = ForegroundIds({"STONE", "SOIL", "SNOW_GRASS", "MOSS", "GRANITE", "GRAYSTONE",
                                                     "DUN_ORE", "CLAY", "SNAKE_STONE", "SNAKE_STONE_OLD",
                                                     "INDESTRUCTIUM"});
  std::vector<std::uint16_t> lumber = ForegroundIds({"LUMBER", "GHOST_LUMBER", "IRONOAK_LUMBER", "BLOODOAK_LUMBER"});
  std::vector<std::uint16_t> leaves = ForegroundIds({"LEAVES", "GHOST_LEAVES", "IRONOAK_LEAVES", "BLOODOAK_LEAVES"});
  // Walls whose mirrored form is the neighbouring variant.
  std::vector<std::uint16_t> pairedWalls;
  std::vector<std::pair<std::uint16_t, std::uint16_t>> ghost;
  std::vector<std::pair<std::uint16_t, std::uint16_t>> bloodoak;

  // How a left-right mirror changes a block's variant.
  enum class Mirror : std::uint8_t { None, ToggleBit0, Crag4x2, OneMinus, ThreeMinus, Railing, Pipe, Root, Wheel };
  std::vector<std::pair<std::uint16_t, Mirror>> mirrors;

  StampBlocks() {
    for (const char* name : {"BLUESTONE_COLUMN_WALL", "CRAG_LEDGE_2_WALL", "EDIFICE_PYLON_WALL",
                             "GOLD_WALL_DECORATIVE", "SANDSTONE_DECORATIVE_WALL"}) {
      pairedWalls.push_back(FindWallBlockId(name));
    }
    const auto add = [](auto& list, const char* from, const char* to) {
      list.emplace_back(FindForegroundBlockId(from), FindForegroundBlockId(to));
    };
    add(ghost, "BRANCH", "GHOST_LUMBER");
    add(ghost, "HANGING_MOSS", "HANGING_GHOST_MOSS");
    add(ghost, "VINE", "HANGING_GHOST_MOSS");
    add(ghost, "LEAVES", "GHOST_LEAVES");
    add(ghost, "LEAVES_SLOPE", "GHOST_LEAVES_SLOPE");
    add(ghost, "LUMBER", "GHOST_LUMBER");
    add(ghost, "LUMBER_SLOPE", "GHOST_LUMBER_SLOPE");
    add(bloodoak, "BRANCH_IRONOAK", "BRANCH_BLOODOAK");
    add(bloodoak, "IRONOAK", "BLOODOAK_LUMBER");
    add(bloodoak, "IRONOAK_2", "BLOODOAK_LUMBER");
    add(bloodoak, "IRONOAK_LUMBER", "BLOODOAK_LUMBER");
    add(bloodoak, "IRONOAK_2_SLOPE", "BLOODOAK_LUMBER_SLOPE");
    add(bloodoak, "IRONOAK_LUMBER_SLOPE", "BLOODOAK_LUMBER_SLOPE");
    add(bloodoak, "IRONOAK_LEAVES", "BLOODOAK_LEAVES");
    add(bloodoak, "IRONOAK_LEAVES_SLOPE", "BLOODOAK_LEAVES_SLOPE");

    const auto mirror = [this](Mirror kind, std::initializer_list<const char*> names) {
      for (const char* name : names) mirrors.emplace_back(FindForegroundBlockId(name), kind);
    };
    mirror(Mirror::ToggleBit0,
           {"BRASS_2X1", "BRASS_2X2", "BRASS_PYLON", "CRAG_2X1", "CRAG_2X2", "CRAG_2X2_DARK", "CRAG_2X2_SLIME",
            "EDIFICE", "EDIFICE_2", "EDIFICE_2_1", "EDIFICE_2_2", "EDIFICE_2_3", "EDIFICE_2_4", "GOLD_DECORATIVE",
            "RUST_2X1", "RUST_CORNER", "RUST_MACHINE", "RUST_PYLON", "SANDSTONE", "SANDSTONE_2X2_1",
            "SANDSTONE_2X2_2", "SANDSTONE_GOLD_2X1", "SANDSTONE_GOLD_2X2", "SANDSTONE_SPECIAL", "SLATE",
            "SLATE_FLOOR", "WOOD_PLANKS_DECORATIVE", "WOOD_PLANKS_DECORATIVE_2"});
    mirror(Mirror::Crag4x2, {"CRAG_4X2"});
    mirror(Mirror::OneMinus, {"GRAYSTONE_FLOOR_EDGE", "GRAYSTONE_LEDGE"});
    mirror(Mirror::ThreeMinus, {"GRAYSTONE_SLOPE4_EAST"});
    mirror(Mirror::Railing, {"IRON_RAILING", "MARBLE_RAILING", "RUST_RAILING", "STONE_RAILING", "WOOD_RAILING"});
    mirror(Mirror::Pipe, {"RUST_PIPE"});
    mirror(Mirror::Root, {"TANGLEDROOT", "WYRMROOT"});
    mirror(Mirror::Wheel, {"WOOD_WHEEL"});
    // A name this build lacks has id 0 and must not catch the empty block.
    std::erase_if(mirrors, [](const auto& entry) { return entry.first == 0; });
    std::erase_if(ghost, [](const auto& entry) { return entry.first == 0; });
    std::erase_if(bloodoak, [](const auto& entry) { return entry.first == 0; });
  }

  Mirror mirrorOf(std::uint16_t type) const {
    for (const auto& [id, kind] : mirrors) {
      if (id == type) return kind;
    }
    return Mirror::None;
  }
};

const StampBlocks& Blocks() {
  static const StampBlocks blocks;
  return blocks;
}

// Left and right sides of the world objects that have a mirrored twin.
const std::vector<std::pair<ResourceID, ResourceID>>& MirroredObjects() {
  static const std::vector<std::pair<ResourceID, ResourceID>> pairs = [] {
    std::vector<std::pair<ResourceID, ResourceID>> list;
    for (const char* side : {"brass_support", "brass_spikes_side", "gold_support", "graystone_support",
                             "rust_support", "chair", "chair_plush", "marble_swan"}) {
      const std::string base = std::string("wo/") + side;
      list.emplace_back(GetResourceID(base + "_left"), GetResourceID(base + "_right"));
    }
    return list;
  }();
  return pairs;
}

std::uint8_t MirroredVariant(StampBlocks::Mirror kind, std::uint8_t v) {
  using Mirror = StampBlocks::Mirror;
  const auto swap = [v](std::initializer_list<std::pair<int, int>> pairs) -> std::uint8_t {
    for (const auto& [a, b] : pairs) {
      if (v == a) return static_cast<std::uint8_t>(b);
      if (v == b) return static_cast<std::uint8_t>(a);
    }
    return v;
  };
  switch (kind) {
    case Mirror::ToggleBit0:
      return static_cast<std::uint8_t>(v ^ 1u);
    case Mirror::Crag4x2:
      return static_cast<std::uint8_t>((v & ~3u) | (3u - (v & 3u)));
    case Mirror::OneMinus:
      return static_cast<std::uint8_t>((1 - v) & 15);
    case Mirror::ThreeMinus:
      return static_cast<std::uint8_t>((3 - v) & 15);
    case Mirror::Railing:
      return v == 1 ? v : static_cast<std::uint8_t>((2 - v) & 15);
    case Mirror::Pipe:
      return swap({{0, 1}, {2, 3}, {6, 7}});
    case Mirror::Root:
      return swap({{8, 9}, {10, 11}});
    case Mirror::Wheel:
      return swap({{2, 3}});
    case Mirror::None:
      break;
  }
  return v;
}

void SetVariant(Block& block, std::uint8_t variant) {
  if (block.variant == variant) return;
  block.variant = variant;
  block.packedValid = false;
}

std::uint16_t Lookup(const std::vector<std::pair<std::uint16_t, std::uint16_t>>& list, std::uint16_t type) {
  for (const auto& [from, to] : list) {
    if (from == type) return to;
  }
  return 0;
}

// The table entry of a cell's index; null for index 0 or an index past the
// table.
const Template::BlockName* Entry(const std::vector<Template::BlockName>& names, std::uint16_t index) {
  if (index == 0 || index >= names.size()) return nullptr;
  return &names[index];
}

bool PassesFilters(const BlockData& cell, const StampOptions& options) {
  const bool holdsBlock = cell.foreground.type != 0;
  const BlockInfo& info = GetBlockInfo(cell.foreground.type, true);
  if (options.replaceBelowMiningLevel < 99) {
    if (options.replaceBelowMiningLevel == 0) {
      if (!cell.empty() && info.health > 2.0) return false;
    } else if (!holdsBlock || info.health <= 2.0 || info.miningLevel >= options.replaceBelowMiningLevel) {
      return false;
    }
  }
  if (options.protectBelowMiningLevel != -1) {
    if (options.protectBelowMiningLevel == 0) {
      if (!holdsBlock) return false;
    } else if (holdsBlock && info.miningLevel < options.protectBelowMiningLevel) {
      return false;
    }
  }
  return true;
}

Block StampedWall(const Template& t, const Template::BlockName& entry, const Block& state, const BlockData& cell,
                  const StampOptions& options) {
  const std::uint16_t type = entry.id;
  const BlockInfo& info = GetBlockInfo(type, false);
  const bool current = t.version >= 1;
  if (info.isSloped()) {
    if (!cell.empty()) return Block(ResolveSlopedWall(type));
    if (!current) {
      Block wall(type);
      wall.flipH = info.isFlippableHorizontally && entry.hflip;
      wall.flipV = info.isFlippableVertically && entry.vflip;
      if (info.sprite.type == BLOCK_TYPE_SIMPLE_VARYING) wall.variant = static_cast<std::uint8_t>(entry.variant & 15);
      return wall;
    }
    Block wall(type, state);
    if (options.flip && info.isFlippableHorizontally) wall.toggleFlipH();
    return wall;
  }
  if (!current) return Block(type);
  Block wall(type, state);
  if (options.flip) {
    if (info.isFlippableHorizontally) wall.toggleFlipH();
    const auto& paired = Blocks().pairedWalls;
    if (std::find(paired.begin(), paired.end(), type) != paired.end()) SetVariant(wall, static_cast<std::uint8_t>(wall.variant ^ 1u));
  }
  return wall;
}

// The block a foreground cell asks for, before the mode decides how it lands.
Block StampedBlock(const Template& t, const Template::BlockName& entry, const Block& state,
                   const StampOptions& options) {
  const std::uint16_t type = entry.id;
  const BlockInfo& info = GetBlockInfo(type, true);
  const bool current = t.version >= 1;
  Block block = current ? Block(type, state) : Block(type);
  if (!current) {
    block.flipH = info.isFlippableHorizontally && entry.hflip;
    block.flipV = info.isFlippableVertically && entry.vflip;
  }
  if (options.flip) {
    if (info.isFlippableHorizontally) block.toggleFlipH();
    SetVariant(block, MirroredVariant(Blocks().mirrorOf(type), block.variant));
  }
  // The older format's table variant wins over the mirror.
  if (!current && info.sprite.type == BLOCK_TYPE_SIMPLE_VARYING) {
    SetVariant(block, static_cast<std::uint8_t>(entry.variant & 15));
  }
  return block;
}

void WriteForeground(BlockData& cell, const Block& block, bool mark) {
  cell.foreground = block;
  cell.foregroundExtra = mark ? 1 : 0;
}

void ReplaceForeground(BlockData& cell, const StampOptions& options) {
  const StampBlocks& blocks = Blocks();
  Block& block = cell.foreground;
  switch (options.replacementMode) {
    case BlockReplacementMode::Ghost:
    case BlockReplacementMode::Bloodoak: {
      const auto& list = options.replacementMode == BlockReplacementMode::Ghost ? blocks.ghost : blocks.bloodoak;
      const std::uint16_t to = Lookup(list, block.type);
      if (to == 0) return;
      block = Block(to, block);
      cell.foregroundExtra = 0;
      return;
    }
    case BlockReplacementMode::Map: {
      const auto it = options.blockReplacements.find({block.type, true});
      if (it == options.blockReplacements.end() || it->second == block.type) return;
      block = Block(it->second);
      return;
    }
    case BlockReplacementMode::None:
      return;
  }
}

enum class TreeWrite { Written, Left, Stop };

TreeWrite WriteTreeBlock(BlockData& cell, Random& random, std::uint16_t type, const Block& block, bool mark) {
  const StampBlocks& blocks = Blocks();
  const std::uint16_t existing = cell.foreground.type;
  const bool existingLumber = BlockMatchesAny(existing, blocks.lumber);
  const bool existingLeaves = !existingLumber && BlockMatchesAny(existing, blocks.leaves);
  const bool newLeaves = BlockMatchesAny(type, blocks.leaves);
  if (existingLumber && BlockMatchesAny(type, blocks.lumber)) {
    WriteForeground(cell, Block(ResolveSlopedBlock(type)), false);
    return TreeWrite::Written;
  }
  if (existingLeaves && newLeaves) {
    WriteForeground(cell, Block(ResolveSlopedBlock(type)), false);
    SetRandomDecoration(random, cell.foreground, true);
    return TreeWrite::Written;
  }
  if (!cell.empty() && (newLeaves || (type == blocks.vine && type != 0))) return TreeWrite::Left;
  const BlockInfo& info = GetBlockInfo(existing, true);
  if (info.collision != COLLISION_TYPE_NONE && info.miningLevel > 0) return TreeWrite::Stop;
  WriteForeground(cell, block, mark);
  return TreeWrite::Written;
}

void AddObject(const Template& t, const Template::Object& record, int gridX, int gridY, const StampOptions& options,
               std::vector<WorldObjectInfo>& out) {
  int kind = record.kind;
  ResourceID id = record.id;
  ResourceID sprite = record.sprite;
  int offsetX = record.offsetX;
  int offsetY = record.offsetY;
  if (t.version == 0) {
    // Older files store a marker whose value indexes the object table.
    if (record.typeValue < 0 || static_cast<std::size_t>(record.typeValue) >= t.objectTypes.size()) return;
    const Template::ObjectType& entry = t.objectTypes[static_cast<std::size_t>(record.typeValue)];
    kind = entry.kind;
    id = entry.id;
    sprite = entry.sprite;
    offsetX = entry.offsetX;
    offsetY = entry.offsetY;
  }
  if (kind != Template::WorldObject && kind != Template::Plant) return;

  WorldObjectInfo info;
  info.kind = static_cast<WorldObjectType>(kind);
  info.type = id;
  info.sprite = sprite;
  info.x = gridX;
  info.y = gridY;
  info.flipped = options.flip ? 1 : 0;
  if (options.flip) {
    for (const auto& [left, right] : MirroredObjects()) {
      if (info.type != left && info.type != right) continue;
      info.type = info.type == left ? right : left;
      info.x -= 1;
      info.flipped = 0;
      info.sprite = ResourceID();
      break;
    }
    static const ResourceID trapDoor = GetResourceID("wo/trap_door");
    if (info.type == trapDoor) {
      info.x = gridX - 2;
      info.flipped = 0;
    }
  }

  if (kind == Template::Plant) {
    info.layer = 2;
    info.plant = id;
    out.push_back(std::move(info));
    return;
  }

  const WOInfo* wo = FindWOInfo(info.type);
  if (wo == nullptr) {
    TQ_LOG(WARN) << "Unknown WO when stamping template " << t.name;
    return;
  }
  info.layer = wo->z <= 60 ? 1 : 0;
  bool attached = true;
  switch (wo->attachment) {
    case AttachmentType::Normal:
    case AttachmentType::Door:
      info.attachX = info.x;
      info.attachY = info.y - 1;
      break;
    case AttachmentType::Hanging:
      info.attachX = info.x;
      info.attachY = info.y + 1;
      break;
    case AttachmentType::Directional:
    case AttachmentType::Side:
      info.attachX = info.x + offsetX;
      info.attachY = info.y + offsetY;
      break;
    case AttachmentType::Wall:
      info.attachX = info.x;
      info.attachY = info.y;
      info.layer = 1;
      break;
    case AttachmentType::HDoor:
      info.attachX = info.x - 1;
      info.attachY = info.y;
      break;
    case AttachmentType::Internal:
      info.attachX = info.x;
      info.attachY = info.y;
      break;
    case AttachmentType::Floating:
    case AttachmentType::Invalid:
      attached = false;
      break;
  }
  if (options.flip && attached) info.attachX = 2 * info.x - info.attachX;
  out.push_back(std::move(info));
}

}  // namespace

bool BlockMatchesAny(std::uint16_t type, const std::vector<std::uint16_t>& types) {
  for (const std::uint16_t candidate : types) {
    if (BlocksMatch(type, candidate, true)) return true;
  }
  return false;
}

std::optional<sf::Vector2i> ElementCell(sf::Vector2i gridSize, sf::Vector2i origin, double x, double y) {
  // Beyond 2^40 no grid is near (and not a number fails the test too).
  constexpr double kFar = 1099511627776.0;
  if (!(std::abs(x) < kFar && std::abs(y) < kFar)) return std::nullopt;
  const std::int64_t cellX = static_cast<std::int64_t>(origin.x) + static_cast<std::int64_t>(std::floor(x));
  const std::int64_t cellY = static_cast<std::int64_t>(origin.y) + static_cast<std::int64_t>(std::floor(y));
  if (cellX < 0 || cellX >= gridSize.x || cellY < 0 || cellY >= gridSize.y) return std::nullopt;
  return sf::Vector2i(static_cast<int>(cellX), static_cast<int>(cellY));
}

StampResult StampTemplate(Array2D<BlockData>& blocks, Random& random, const Template* tmpl, int x, int y,
                          StampMode mode, StampOptions options) {
  if (tmpl == nullptr) {
    TQ_LOG(WARN) << "StampTemplate got null template!";
    return {};
  }
  const Template& t = *tmpl;
  const StampBlocks& ids = Blocks();
  const int w = t.w;
  const int h = t.h;
  const int anchorColumn = options.flip ? w - 1 - t.anchorX : t.anchorX;
  const int anchorRow = t.anchorY;
  const auto columnOf = [&](int c) { return options.flip ? w - 1 - c : c; };
  const sf::Vector2i origin(x - anchorColumn, y + anchorRow - (h - 1));
  if (w < 0 || h < 0) {
    TQ_LOG(WARN) << "Template " << t.name << " has invalid size!";
    return {};
  }

  // A layer that does not hold w x h cells is treated as absent rather than
  // read past its end.
  const std::size_t cellCount = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  const bool hasForeground = !t.foreground.empty() && t.foreground.size() == cellCount;
  const bool hasBackground = !t.background.empty() && t.background.size() == cellCount;

  bool changed = false;
  int minX = INT_MAX;
  int minY = INT_MAX;
  int maxX = 0;
  int maxY = 0;
  bool stopped = false;
  int stopRow = 0;

  for (int r = 0; r < h && !stopped; ++r) {
    const int gridY = y + anchorRow - r;
    for (int i = 0; i < w; ++i) {
      const int gridX = x + i - anchorColumn;
      if (!blocks.inBounds(gridX, gridY)) continue;
      BlockData& cell = blocks.at(gridX, gridY);
      if (!PassesFilters(cell, options)) continue;
      const std::size_t index = static_cast<std::size_t>(r) * static_cast<std::size_t>(w) +
                                static_cast<std::size_t>(columnOf(i));
      bool cellChanged = false;

      bool backgroundStamped = false;
      if (hasBackground) {
        const TemplateBlock& state = t.background[index];
        if (const Template::BlockName* entry = Entry(t.backgroundNames, state.type)) {
          cell.background = StampedWall(t, *entry, state, cell, options);
          cell.backgroundExtra = 0;
          if (options.replaceBlocks && options.replacementMode == BlockReplacementMode::Map) {
            const auto it = options.blockReplacements.find({cell.background.type, false});
            if (it != options.blockReplacements.end() && it->second != cell.background.type) {
              cell.background = Block(it->second);
            }
          }
          cellChanged = true;
          backgroundStamped = true;
        }
      }

      if (hasForeground) {
        const TemplateBlock& state = t.foreground[index];
        const Template::BlockName* entry = Entry(t.foregroundNames, state.type);
        if (entry == nullptr) {
          if (backgroundStamped) WriteForeground(cell, Block(), false);
        } else {
          const std::uint16_t type = entry->id;
          if ((type == ids.forceAir && type != 0) || entry->forceFgAir) {
            WriteForeground(cell, Block(), false);
            cell.spare = 1;
            cellChanged = true;
          } else {
            const Block block = StampedBlock(t, *entry, state, options);
            const bool mark = options.markGround && BlockMatchesAny(type, ids.ground);
            const bool sloped = GetBlockInfo(type, true).isSloped();
            switch (mode) {
              case StampMode::Normal:
                if (!sloped || cell.empty() || cell.foreground.type == ids.indestructium) {
                  WriteForeground(cell, block, mark);
                } else {
                  WriteForeground(cell, Block(ResolveSlopedBlock(type)), mark);
                }
                cellChanged = true;
                break;
              case StampMode::Structure:
                WriteForeground(cell, !sloped || cell.empty() ? block : Block(ids.stoneBrick), mark);
                cellChanged = true;
                break;
              case StampMode::Tree:
                switch (WriteTreeBlock(cell, random, type, block, mark)) {
                  case TreeWrite::Written:
                    cellChanged = true;
                    break;
                  case TreeWrite::Left:
                    break;
                  case TreeWrite::Stop:
                    stopped = true;
                    stopRow = r;
                    break;
                }
                break;
            }
          }
          if (options.replaceBlocks) ReplaceForeground(cell, options);
        }
      }

      if (cellChanged) {
        changed = true;
        minX = std::min(minX, gridX);
        minY = std::min(minY, gridY);
        maxX = std::max(maxX, gridX);
        maxY = std::max(maxY, gridY);
      }
      if (stopped) break;
    }
  }

  std::vector<WorldObjectInfo> objects;
  if (mode == StampMode::Normal || changed) {
    for (const Template::Object& record : t.objects) {
      if (!record.resolved) continue;
      const int gridX = x + columnOf(record.x) - anchorColumn;
      const int gridY = y + anchorRow - record.y;
      if (!blocks.inBounds(gridX, gridY)) continue;
      if (stopped && record.y > stopRow) continue;
      AddObject(t, record, gridX, gridY, options, objects);
    }
  }

  for (const Template::Fluid& fluid : t.fluids) {
    const int gridX = x + columnOf(fluid.x) - anchorColumn;
    const int gridY = y + anchorRow - fluid.y;
    if (!blocks.inBounds(gridX, gridY)) continue;
    BlockData& cell = blocks.at(gridX, gridY);
    cell.fluid = true;
    cell.fluidKind = fluid.kind;
  }

  StampResult result;
  if (!changed) {
    if (mode != StampMode::Normal) {
      TQ_LOG(WARN) << "Template " << t.name << " didn't stamp any blocks?";
      return {};
    }
    if (objects.empty()) {
      TQ_LOG(WARN) << "Template " << t.name << " has no blocks or WOs (or is out of bounds?)";
      return {};
    }
    result.bounds = sf::IntRect(x, y, 0, 0);
  } else {
    result.bounds = sf::IntRect(minX, minY, maxX - minX, maxY - minY);
  }
  result.success = true;
  result.origin = origin;
  result.objects = std::move(objects);
  return result;
}

}  // namespace tq

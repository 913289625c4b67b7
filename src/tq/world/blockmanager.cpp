// The block manager's tables, lookups, loader and definition parser. The
// sprite keys are read in blockmanager_sprite.cpp, resolution lives in
// blockmanager_resolve.cpp.

#include "tq/world/blockmanager.h"

#include <exception>
#include <sstream>
#include <utility>

#include <boost/pool/object_pool.hpp>
#include <json/json.h>

#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/common/log.h"
#include "tq/common/stringtools.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/data/resourceref.h"
#include "tq/game/items/itemmanager.h"
#include "tq/system/core/core.h"
#include "tq/system/resources/resourcemanager.h"

namespace tq {

namespace {

// The built-in air records, entry 0 of both tables.
BlockInfo& AirBlock() {
  static BlockInfo air;
  return air;
}
BlockInfo& AirWall() {
  static BlockInfo air;
  return air;
}

void ResetAir(BlockInfo& air, const char* specName) {
  air = BlockInfo();
  air.id = 0;
  air.doc = "Air";
  air.lightingType = LIGHTING_TYPE_TRANSPARENT;
  air.specName = specName;
}

std::string KeyOf(const std::string& name) {
  const auto slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

BlockParticleType ParseParticleType(const std::string& text, bool& known) {
  static const std::pair<const char*, BlockParticleType> kTypes[] = {
      {"NONE", BlockParticleType::NONE},     {"SIMPLE", BlockParticleType::SIMPLE}, {"STONE", BlockParticleType::STONE},
      {"MOSS", BlockParticleType::MOSS},     {"LEAVES", BlockParticleType::LEAVES}, {"GOO", BlockParticleType::GOO},
      {"WOOD", BlockParticleType::WOOD},     {"TREE", BlockParticleType::TREE},
  };
  known = true;
  for (const auto& [name, type] : kTypes) {
    if (text == name) return type;
  }
  known = false;
  return BlockParticleType::STONE;
}

// NONE, WEAK, NORMAL, STRONG; "BLANK" keeps the inherited level (none
// without a parent). Anything else is FATAL.
FoundationLevel ReadFoundation(const Dictionary& d, const char* key, FoundationLevel inherited, bool hasParent) {
  const std::string text = d.get<std::string>(key, "BLANK");
  if (text == "NONE") return FoundationLevel::NONE;
  if (text == "WEAK") return FoundationLevel::WEAK;
  if (text == "NORMAL") return FoundationLevel::NORMAL;
  if (text == "STRONG") return FoundationLevel::STRONG;
  if (text == "BLANK") return hasParent ? inherited : FoundationLevel::NONE;
  TQ_LOG(FATAL) << "Unknown foundation level: " << text;
  throw std::runtime_error("Unknown foundation level");
}

constexpr int kLastSheetCoord = kMaxBlockSheetSide - 1;

// A sheet coordinate: absolute, or relative to a base (in range itself). A
// value off the sheet warns and falls back to what a getter's default gives:
// 0 for the absolute key, the base for the relative one.
int ReadSheetCoord(ResourceID block, const char* where, const Dictionary& o, const char* abs, const char* rel,
                   int base) {
  if (o.has(abs)) return CheckedBlockValue(block, where, abs, o.get<int>(abs, 0), 0, kLastSheetCoord, 0);
  const long long value = static_cast<long long>(base) + o.get<int>(rel, 0);
  return CheckedBlockValue(block, where, rel, value, 0, kLastSheetCoord, base);
}

// Edge decorator coordinates: absolute, or relative to the base position.
int ReadEdgeCoord(ResourceID block, const char* where, const Dictionary& tile, const char* abs, const char* rel,
                  int base, const char* message) {
  if (tile.has(abs) || tile.has(rel)) return ReadSheetCoord(block, where, tile, abs, rel, base);
  TQ_LOG(FATAL) << message;
  throw std::runtime_error(message);
}

// The block drops no item: what a refused drop leaves, so that a child
// copying the record does not warn again.
void DropNoItem(BlockInfo& r) {
  r.hasSpawnItem = false;
  r.spawnItemOnDestroy = ResourceID();
  r.spawnItemCount = 1;
  r.spawnItemChance = 1.0;
}

// A count or chance the game cannot mean (a chest pile past the int range, a
// break tried 2^31 times, a negative stack) is not data: the drop is left
// out with one warning and the block kept. The values inherited from a
// parent were checked with the parent.
void CheckItemDrop(BlockInfo& r) {
  std::ostringstream problem;
  if (r.spawnItemCount < 1 || r.spawnItemCount > kMaxBlockDropCount) {
    problem << "\"spawn_item_count\" gives " << r.spawnItemCount << ", outside 1 to " << kMaxBlockDropCount;
  } else if (!(r.spawnItemChance > 0.0 && r.spawnItemChance <= 1.0)) {
    problem << "\"spawn_item_chance\" gives " << ShortestNumberText(r.spawnItemChance) << ", outside (0, 1]";
  } else {
    return;
  }
  TQ_LOG(WARN) << "Block " << GetResourceName(r.resourceId) << ": drop " << problem.str() << "; it drops no item";
  DropNoItem(r);
}

}  // namespace

// ---- Records and free functions ----

BlockInfo* NewBlockInfo() {
  // Never destroyed: the records are referenced until the process ends.
  static auto* pool = new boost::object_pool<BlockInfo>(512, 0);
  return pool->construct();
}

int CheckedBlockValue(ResourceID block, const char* where, const char* key, long long value, int lo, int hi,
                      int fallback) {
  if (value >= lo && value <= hi) return static_cast<int>(value);
  TQ_LOG(WARN) << "Block " << GetResourceName(block) << ": " << where << " \"" << key << "\" gives " << value
               << ", outside " << lo << " to " << hi << "; using " << fallback;
  return fallback;
}

bool RequireField(const char* label, const Dictionary& o, const char* field) {
  if (o.has(field)) return true;
  TQ_CHECK(o.has(field)) << label << " expected \"" << field << "\" field";
  return false;
}

MiningType ParseMiningType(const std::string& text) {
  if (text == "FIN") return MiningType::Fine;
  if (text == "NET") return MiningType::Net;
  if (text == "HRV") return MiningType::Harvest;
  if (text == "DIG") return MiningType::Dig;
  if (text == "CHP") return MiningType::Chop;
  if (text == "ORE") return MiningType::Ore;
  if (text == "SMS") return MiningType::Smash;
  return MiningType::None;
}

const BlockInfo& GetBlockInfo(std::uint16_t id, bool foreground) {
  const BlockManager* manager = gCore != nullptr ? gCore->blockManager : nullptr;
  if (manager == nullptr) return foreground ? AirBlock() : AirWall();
  return foreground ? manager->getBlockInfo(id) : manager->getWallInfo(id);
}

bool BlocksMatch(std::uint16_t a, std::uint16_t b, bool foreground) {
  const BlockManager* manager = gCore != nullptr ? gCore->blockManager : nullptr;
  if (manager == nullptr) return a == b;
  return foreground ? manager->sameBaseBlock(a, b) : manager->hasVariant(a, b);
}

std::uint16_t ResolveSlopedBlock(std::uint16_t id) {
  if (id == 0) return 0;
  const BlockInfo& info = GetBlockInfo(id, true);
  if (info.isSloped() && info.parent != 0) return info.parent;
  return id;
}

std::uint16_t ResolveSlopedWall(std::uint16_t id) {
  const BlockInfo& info = GetBlockInfo(id, false);
  if (info.isSloped() && info.parent != 0) return info.parent;
  return id;
}

// ---- Construction and lookups ----

BlockManager::BlockManager() {
  mBlockSlopes.max_load_factor(1.0f);
  mBlockSlopes.rehash(8);
  mWallSlopes.max_load_factor(1.0f);
  mWallSlopes.rehash(8);
  ResetAir(AirBlock(), "air");
  ResetAir(AirWall(), "air_bg");
  mBlocks.add("block/air", &AirBlock());
  mWalls.add("block/air", &AirWall());
}

BlockManager::~BlockManager() = default;

const BlockInfo& BlockManager::getBlockInfo(std::uint16_t id) const {
  const BlockInfo* info = mBlocks.at(id);
  return info != nullptr ? *info : *mBlocks.entries[0].pointer;
}

const BlockInfo& BlockManager::getWallInfo(std::uint16_t id) const {
  const BlockInfo* info = mWalls.at(id);
  return info != nullptr ? *info : *mWalls.entries[0].pointer;
}

std::uint16_t BlockManager::findBlockId(const std::string& name) const {
  const BlockInfo* info = mBlocks.find(name);
  return info != nullptr ? info->id : 0;
}

std::uint16_t BlockManager::findWallId(const std::string& name) const {
  const BlockInfo* info = mWalls.find(name);
  return info != nullptr ? info->id : 0;
}

bool BlockManager::sameBaseBlock(std::uint16_t a, std::uint16_t b) const {
  if (a == b) return true;
  if (a == 0 || b == 0) return false;
  const std::uint16_t larger = a > b ? a : b;
  const std::uint16_t smaller = a > b ? b : a;
  return getBlockInfo(larger).parent == smaller;
}

bool BlockManager::hasVariant(std::uint16_t a, std::uint16_t b) const {
  if (a == b) return true;
  if (a == 0 || b == 0) return false;
  for (std::uint16_t v : getWallInfo(a).variants) {
    if (v == b) return true;
  }
  return false;
}

std::uint16_t BlockManager::getSlopedVariant(std::uint16_t id) const {
  std::uint16_t current = id;
  // A parent chain is at most as long as the table (guards a malformed cycle).
  for (int steps = 0; steps <= mBlocks.count; ++steps) {
    const auto it = mBlockSlopes.find(current);
    if (it != mBlockSlopes.end()) return it->second;
    const BlockInfo& info = getBlockInfo(current);
    if (info.isSloped() || info.parent == 0) return current;
    current = info.parent;
  }
  return current;
}

const ResourceTable* BlockManager::resourceTable() const {
  if (mResourceTable != nullptr) return mResourceTable;
  return gCore != nullptr ? gCore->resources : nullptr;
}

// ---- Loading ----

void* BlockManager::loadBlock(const std::string& path, const std::string& name, ResourceID) {
  auto definition = std::make_unique<Dictionary>();
  if (!JsonTools::LoadResource(definition.get(), path.c_str())) {
    TQ_LOG(FATAL) << "Couldn't load block " << path;
    return nullptr;
  }
  return queueBlock(path, name, std::move(definition));
}

BlockInfo* BlockManager::queueBlock(const std::string& path, const std::string& name,
                                    std::unique_ptr<Dictionary> definition) {
  BlockInfo* info = NewBlockInfo();
  info->parsed = false;
  if (definition->has("inherits_from")) info->inheritsFrom = definition->get<std::string>("inherits_from", "");
  mPending.push_back(PendingBlock{path, name, std::move(definition), info});
  return info;
}

void BlockManager::load() {
  static const ResourceID indexId = GetResourceID("blocks");
  const ResourceTable* table = resourceTable();
  const Dictionary* index = table != nullptr ? table->get<Dictionary>(indexId) : nullptr;
  if (index == nullptr) {
    TQ_LOG(FATAL) << "Can't load blocks.json";
    throw std::runtime_error("Can't load blocks.json");
  }
  loadIndex(*index);
}

void BlockManager::loadIndex(const Dictionary& index) {
  try {
    mIndex.version = index.get<int>("version", 0);
    if (!RequireField("block_sprite", index, "sprite_sheet")) throw std::runtime_error("sprite_sheet");
    std::string sheetName, spriteSheetType;
    SplitResourceRef(index.get<std::string>("sprite_sheet", ""), sheetName, spriteSheetType);
    TQ_CHECK(spriteSheetType == "png");
    if (spriteSheetType != "png") throw std::runtime_error("sprite_sheet");
    mIndex.spriteSheet = GetResourceID(sheetName);

    mIndex.blockRefs.assign(1, ResourceID());
    mIndex.wallRefs.assign(1, ResourceID());
    mIndex.blockNames.assign(1, std::string());
    mIndex.wallNames.assign(1, std::string());

    std::unordered_map<unsigned, bool> seen;
    auto readList = [&](const Json::Value& list, std::vector<ResourceID>& refs, std::vector<std::string>& names,
                        const char* notBlock) {
      for (const Json::Value& entry : list) {
        const std::string text = entry.isString() ? entry.asString() : std::string();
        std::string name, type;
        SplitResourceRef(text, name, type);
        TQ_CHECK(type == "block") << notBlock << text;
        if (type != "block") throw std::runtime_error("block list");
        const ResourceID id = GetResourceID(name);
        if (!seen.emplace(static_cast<unsigned>(id), true).second) TQ_LOG(WARN) << "Block resource conflict!" << name;
        refs.push_back(id);
        names.push_back(name);
      }
    };

    const Json::Value& fglist = index.getArray("block_list");
    TQ_CHECK(fglist.size() < 1024) << "Registering too many block.type()s in the block_list\n";
    if (fglist.size() >= 1024) throw std::runtime_error("block_list");
    readList(fglist, mIndex.blockRefs, mIndex.blockNames, "Not of block type: ");

    const Json::Value& bglist = index.getArray("wall_list");
    TQ_CHECK(bglist.size() < 1024) << "Registering too many block.type()s in the wall_list\n";
    if (bglist.size() >= 1024) throw std::runtime_error("wall_list");
    readList(bglist, mIndex.wallRefs, mIndex.wallNames, "Not a block type: ");
  } catch (const std::exception& e) {
    TQ_LOG(FATAL) << e.what();
    throw;
  }
}

void BlockManager::checkSpawnItems() {
  for (BlockTable<BlockInfo>* table : {&mBlocks, &mWalls}) {
    for (std::uint16_t i = 1; i < table->count; ++i) {
      BlockInfo* info = table->at(i);
      if (info == nullptr || !info->hasSpawnItem || FindItemInfo(info->spawnItemOnDestroy) != nullptr) continue;
      TQ_LOG(WARN) << "Block " << GetResourceName(info->resourceId) << ": drop \"spawn_item_on_destroy\" names "
                   << GetResourceName(info->spawnItemOnDestroy) << ", which is no item; it drops no item";
      DropNoItem(*info);
    }
  }
}

// ---- The definition parser ----

void BlockManager::parseBlock(const PendingBlock& pending, const std::string& name, const Dictionary& d,
                              BlockInfo& r, const BlockInfo* p) {
  try {
    if (p != nullptr) r = *p;
    r.parsed = true;
    const std::string key = KeyOf(name);
    r.specName = key;
    r.resourceId = GetResourceID("block/" + key);

    if (!RequireField("block", d, "name")) throw std::runtime_error("name");
    r.name = d.get<std::string>("name", "");

    if (d.has("geometry")) {
      const std::string geometry = d.get<std::string>("geometry", "");
      if (geometry == "GEOMETRY_TYPE_FULL") {
        r.geometry = GEOMETRY_TYPE_FULL;
      } else if (geometry == "GEOMETRY_TYPE_SLOPED") {
        r.geometry = GEOMETRY_TYPE_SLOPED;
        r.isFlippableHorizontally = true;
        r.isFlippableVertically = true;
      } else {
        TQ_LOG(FATAL) << "Unknown block geometry type in " << pending.path;
        throw std::runtime_error("geometry");
      }
    }
    r.isFlippableHorizontally = d.get<bool>("is_flippable_horizontally", r.isFlippableHorizontally);
    r.isFlippableVertically = d.get<bool>("is_flippable_vertically", r.isFlippableVertically);

    if (d.has("tinting") || d.has("tint_colour")) {
      TQ_LOG(WARN) << "tinting/tint_colour are deprecated! found in " << pending.path;
    }
    if (d.has("particle_colour")) TQ_LOG(WARN) << "particle_colour is deprecated! found in " << pending.path;

    if (d.has("particle_type")) {
      const std::string text = d.get<std::string>("particle_type", "");
      bool known = false;
      r.particleType = ParseParticleType(text, known);
      if (!known) TQ_LOG(DEBUG) << "Unknown particle type: " << text << " for block " << key;
    }

    r.hasDecorators = d.get<bool>("has_decorators", false);
    if (r.hasDecorators) {
      r.decorators.clear();
      const std::string mode = d.get<std::string>("decoration_mode", "DECORATE_MANUALLY");
      if (mode == "DECORATE_MANUALLY") {
        r.decorationMode = DECORATE_MANUALLY;
      } else if (mode == "DECORATE_RANDOMLY") {
        r.decorationMode = DECORATE_RANDOMLY;
      } else {
        TQ_LOG(FATAL) << "Unknown decoration mode: " << mode;
        throw std::runtime_error("decoration_mode");
      }
      r.decorationProbability = d.get<double>("decoration_probability", r.decorationProbability);
      int lastX = 0;
      int lastY = 0;
      for (const Json::Value& value : d.getArray("decorators")) {
        const Dictionary o(&value);
        BlockInfo::Decorator decorator;
        if (!(o.has("x") || o.has("dx")) || !(o.has("y") || o.has("dy"))) {
          TQ_LOG(FATAL) << "Bad decorator spec";
          throw std::runtime_error("decorator");
        }
        decorator.x = ReadSheetCoord(r.resourceId, "decorators", o, "x", "dx", lastX);
        if (o.has("x")) lastX = decorator.x;
        decorator.y = ReadSheetCoord(r.resourceId, "decorators", o, "y", "dy", lastY);
        if (o.has("y")) lastY = decorator.y;
        r.decorators.push_back(decorator);
      }
    }

    r.hasEdgeDecorators = d.get<bool>("has_edge_decorators", false);
    if (r.hasEdgeDecorators) {
      static const char* const kEdgeKeys[8] = {"tile_n", "tile_e", "tile_s", "tile_w",
                                               "tile_ne", "tile_se", "tile_sw", "tile_nw"};
      const Dictionary edges = d.getDictionary("edge_decorators");
      const Dictionary base = edges.getDictionary("tile_base_pos");
      const int baseX = CheckedBlockValue(r.resourceId, "edge_decorators.tile_base_pos", "x", base.get<int>("x", 0), 0,
                                          kLastSheetCoord, 0);
      const int baseY = CheckedBlockValue(r.resourceId, "edge_decorators.tile_base_pos", "y", base.get<int>("y", 0), 0,
                                          kLastSheetCoord, 0);
      for (int i = 0; i < 8; ++i) {
        BlockInfo::EdgeDecorator& e = r.edgeDecorators[i];
        e = BlockInfo::EdgeDecorator();
        if (!edges.has(kEdgeKeys[i])) continue;
        const Dictionary tile = edges.getDictionary(kEdgeKeys[i]);
        const std::string where = std::string("edge_decorators.") + kEdgeKeys[i];
        e.present = true;
        e.padding = CheckedBlockValue(r.resourceId, where.c_str(), "padding", tile.get<int>("padding", 0), 0, kMaxBlockSheetSide, 0);
        e.x = ReadEdgeCoord(r.resourceId, where.c_str(), tile, "x", "dx", baseX, "block_sprite.tile_xx doesn't have an x coord");
        e.y = ReadEdgeCoord(r.resourceId, where.c_str(), tile, "y", "dy", baseY, "block_sprite.tile_xx doesn't have a y coord");
      }
    }

    if (p == nullptr) r.collision = COLLISION_TYPE_FULL;
    if (d.has("collision")) {
      static const std::pair<const char*, CollisionType> kCollisions[] = {
          {"COLLISION_TYPE_NONE", COLLISION_TYPE_NONE},           {"COLLISION_TYPE_FULL", COLLISION_TYPE_FULL},
          {"COLLISION_TYPE_PLATFORM", COLLISION_TYPE_PLATFORM},   {"COLLISION_TYPE_STACKABLE", COLLISION_TYPE_STACKABLE},
          {"COLLISION_TYPE_LADDER", COLLISION_TYPE_LADDER},
      };
      const std::string text = d.get<std::string>("collision", "");
      bool found = false;
      for (const auto& [label, type] : kCollisions) {
        if (text == label) {
          r.collision = type;
          found = true;
        }
      }
      if (!found) {
        TQ_LOG(FATAL) << "Unknown collision type: " << text;
        throw std::runtime_error("collision");
      }
    }

    r.doc = d.get<std::string>("doc", r.doc);

    bool sameAsOther = false;
    if (d.has("same_as")) {
      r.sameAs = GetResourceID(d.get<std::string>("same_as", ""));
      sameAsOther = p == nullptr || r.sameAs != p->resourceId;
    } else {
      r.sameAs = p != nullptr ? p->resourceId : ResourceID();
    }

    r.isOverlay = d.get<bool>("is_overlay", r.isOverlay);
    if (r.isOverlay) {
      // An overlay named here must say what it is drawn over; one inherited
      // from the parent may keep the parent's base block.
      if (d.get<bool>("is_overlay", false) && !RequireField("block", d, "base_block")) {
        throw std::runtime_error("base_block");
      }
      if (d.has("base_block")) r.baseBlockRef = GetResourceID(d.get<std::string>("base_block", ""));
    }

    if (d.has("lighting_type")) {
      const std::string text = d.get<std::string>("lighting_type", "");
      if (text == "LIGHTING_TYPE_OPAQUE") r.lightingType = LIGHTING_TYPE_OPAQUE;
      if (text == "LIGHTING_TYPE_TRANSPARENT") r.lightingType = LIGHTING_TYPE_TRANSPARENT;
      if (text == "LIGHTING_TYPE_SNOW") r.lightingType = LIGHTING_TYPE_SNOW;
    }

    if (d.has("damage_type")) {
      const std::string text = d.get<std::string>("damage_type", "");
      r.damageType = ParseMiningType(text);
      if (r.damageType == MiningType::None) {
        TQ_LOG(WARN) << "Unknown damage_type \"" << text << "\" in block " << r.name;
      }
    }
    r.miningLevel = d.get<int>("mining_level", r.miningLevel);
    r.miningMultiplier = d.get<double>("mining_multiplier", r.miningMultiplier);
    if (d.has("secondary_damage_type")) {
      const std::string text = d.get<std::string>("secondary_damage_type", "");
      r.secondaryDamageType = ParseMiningType(text);
      if (r.secondaryDamageType == MiningType::None) {
        TQ_LOG(WARN) << "Unknown secondary_damage_type \"" << text << "\" in block " << r.name;
      }
    }
    r.health = d.get<double>("health", r.health);
    r.canDestroy = d.get<bool>("can_destroy", r.canDestroy);
    r.damageThreshold = d.get<double>("damage_threshold", r.damageThreshold);
    if (d.has("crumble_level")) {
      const int level = d.get<int>("crumble_level", 0);
      r.hasCrumbleLevel = level != -2;
      r.crumbleLevel = level == -2 ? 0 : level;
    }

    if (d.has("spawn_block_on_destroy")) r.spawnBlockOnDestroy = d.get<bool>("spawn_block_on_destroy", false);
    r.spawnBlockWhenProperDamage = d.get<bool>("spawn_block_when_proper_damage", r.spawnBlockWhenProperDamage);
    r.spawnBlockMiningLevel = d.get<int>("spawn_block_mining_level", r.spawnBlockMiningLevel);
    if (d.has("spawn_fg_block")) {
      r.hasSpawnFgBlock = true;
      r.spawnFgBlockName = d.get<std::string>("spawn_fg_block", "");
    }
    if (d.has("spawn_bg_block")) {
      r.hasSpawnBgBlock = true;
      r.spawnBgBlockName = d.get<std::string>("spawn_bg_block", "");
    }
    if (d.has("spawn_item_on_destroy")) {
      r.hasSpawnItem = true;
      r.spawnItemOnDestroy = GetResourceID(d.get<std::string>("spawn_item_on_destroy", ""));
    }
    r.spawnItemWhenProperDamage = d.get<bool>("spawn_item_when_proper_damage", r.spawnItemWhenProperDamage);
    r.spawnItemCount = d.get<int>("spawn_item_count", r.spawnItemCount);
    r.spawnItemChance = d.get<double>("spawn_item_chance", r.spawnItemChance);
    CheckItemDrop(r);

    r.attachNorth = d.get<bool>("attach_north", r.attachNorth);
    r.attachEast = d.get<bool>("attach_east", r.attachEast);
    r.attachSouth = d.get<bool>("attach_south", r.attachSouth);
    r.attachWest = d.get<bool>("attach_west", r.attachWest);
    r.attaches = r.attachNorth || r.attachEast || r.attachSouth || r.attachWest;

    r.isPorous = false;
    r.isPorous = d.has("is_porous") ? d.get<bool>("is_porous", false) : r.collision != COLLISION_TYPE_FULL;
    r.flammable = d.get<bool>("flammable", r.flammable);
    r.canBurnToDeath = d.get<bool>("can_burn_to_death", r.canBurnToDeath);
    r.isMeltable = d.get<bool>("is_meltable", r.isMeltable);
    r.isCover = d.get<bool>("is_cover", r.isCover);
    r.blastable = d.get<bool>("blastable", r.blastable);
    r.freezeProof = d.get<bool>("freeze_proof", r.freezeProof);

    r.internalWo = ResourceID();
    if (d.has("internal_wo")) r.internalWo = GetResourceID(d.get<std::string>("internal_wo", ""));

    if (p == nullptr) {
      r.hasColourShift = false;
      r.hue = r.saturation = r.mix = 0.0f;
    }
    if (d.has("colour_shift")) {
      const Dictionary shift = d.getDictionary("colour_shift");
      r.hasColourShift = true;
      r.hue = static_cast<float>(shift.get<double>("hue", 0.0));
      r.saturation = static_cast<float>(shift.get<double>("saturation", 0.0));
      r.mix = static_cast<float>(shift.get<double>("mix", 0.0));
    }

    if (d.has("render_layer")) {
      const std::string text = d.get<std::string>("render_layer", "");
      if (text == "RENDER_LAYER_BACKGROUND") r.renderLayer = RENDER_LAYER_BACKGROUND;
      if (text == "RENDER_LAYER_FOREGROUND") r.renderLayer = RENDER_LAYER_FOREGROUND;
    } else {
      r.renderLayer = r.collision == COLLISION_TYPE_FULL ? RENDER_LAYER_FOREGROUND : RENDER_LAYER_BACKGROUND;
    }

    if (p == nullptr) r.sfxMaterial = TargetSoundMaterial::Generic;
    if (d.has("sfx_material")) r.sfxMaterial = StringToTargetSoundMaterial(d.get<std::string>("sfx_material", ""));

    const std::string soil = d.get<std::string>("soil_type", "NONE");
    if (soil == "NATURAL") {
      r.soilType = SoilType::NATURAL;
    } else if (soil == "ROCK") {
      r.soilType = SoilType::ROCK;
    } else if (soil == "STRANGE") {
      r.soilType = SoilType::STRANGE;
    } else if (p == nullptr || sameAsOther) {
      r.soilType = SoilType::NONE;
    }

    r.structuralFoundation = ReadFoundation(d, "structural_foundation", r.structuralFoundation, p != nullptr);
    r.naturalFoundation = ReadFoundation(d, "natural_foundation", r.naturalFoundation, p != nullptr);

    r.sampleRects.clear();
    r.sprite = parseBlockSprite(r, d);
  } catch (const std::exception& e) {
    TQ_LOG(FATAL) << e.what();
    throw;
  }
}

}  // namespace tq

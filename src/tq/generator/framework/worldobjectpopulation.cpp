#include "tq/generator/framework/worldobjectpopulation.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "tq/common/fourcc.h"
#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/item.h"
#include "tq/generator/framework/worldgeneratorimpl.h"
#include "tq/game/items/itemfactory.h"
#include "tq/renderer/sprites/spriteloader.h"
#include "tq/renderer/sprites/spriteresource.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/world/region.h"
#include "tq/world/world.h"

namespace tq {

namespace {

constexpr double kPixelsPerBlock = 8.0;

int RoundHalfEven(double v) { return static_cast<int>(std::rint(v)); }
int RoundHalfAway(double v) { return static_cast<int>(std::lround(v)); }
int RoundHalfAway(float v) { return static_cast<int>(std::lroundf(v)); }

// The attach point's mode for a hanging or directed object; empty when the
// direction names none.
const char* AttachPointCode(AttachmentType attachment, int dx, int dy) {
  if (attachment == AttachmentType::Hanging) return "s___";
  if (dx == -1) return "w___";
  if (dx == 1) return "e___";
  if (dy == 1) return "n___";
  if (dy == -1) return "s___";
  return nullptr;
}

BlockSpan AttachedSpan(const SpriteMap& map, AttachmentType attachment, int dx, int dy) {
  // Where in the anchor cell the object meets its support.
  float ox = 0.0f;
  float oy = 0.0f;
  if (dx == -1) {
    ox = 0.9375f, oy = 0.375f;
  } else if (dx == 1) {
    ox = 0.0625f, oy = 0.375f;
  } else if (dy == 1) {
    ox = 0.4375f, oy = 0.0f;
  } else if (dy == -1) {
    ox = 0.4375f, oy = 0.875f;
  }

  float lf = 0.0f, tf = 0.0f, rf = 0.0f, bf = 0.0f;
  const char* code = AttachPointCode(attachment, dx, dy);
  const SpriteResource* point = code != nullptr ? &map.getSprite(FourCC(std::string(code))) : nullptr;
  if (point != nullptr && point->hasBounds) {
    const sf::IntRect& r = point->bounds;
    lf = static_cast<float>(r.left / kPixelsPerBlock);
    tf = static_cast<float>((1 - r.top) / kPixelsPerBlock);
    rf = lf + static_cast<float>(r.width / kPixelsPerBlock);
    bf = tf - static_cast<float>(r.height / kPixelsPerBlock);
  } else if (dx == -1) {
    lf = -0.775f, rf = 0.275f, tf = 0.525f, bf = -0.525f;
  } else if (dx == 1) {
    lf = -0.275f, rf = 0.775f, tf = 0.525f, bf = -0.525f;
  } else {
    lf = -0.525f, rf = 0.525f;
    if (dy == -1) {
      tf = 0.025f, bf = -1.025f;
    } else {
      tf = 1.025f, bf = -0.025f;
    }
  }
  const int x0 = RoundHalfAway(lf + ox);
  const int x1 = RoundHalfAway(rf + ox);
  const int y0 = RoundHalfAway(tf + oy);
  const int y1 = RoundHalfAway(bf + oy);
  return {x0, y0 - 1, x1 - x0, y0 - y1};
}

// World-object types that often fail to be created where generators plan
// them (supports, hangers, small furniture); their failures are not logged.
bool FailsSilently(ResourceID type) {
  static const std::set<ResourceID> silent = [] {
    static const char* const kNames[] = {
        "wo/branch", "wo/tree_sapling", "wo/tree_sapling_med", "wo/tree_sapling_small",
        "wo/brass_support_left", "wo/brass_support_right", "wo/gold_support_left", "wo/gold_support_right",
        "wo/graystone_support_left", "wo/graystone_support_right", "wo/rust_support_left",
        "wo/rust_support_right", "wo/wall_decoration", "wo/wooden_support", "wo/wooden_support_small",
        "wo/bones_dust", "wo/gate_small_iron", "wo/gate_small_wooden", "wo/gate_wall_iron",
        "wo/gate_wall_wooden", "wo/husk_hanger", "wo/hanging_cloth", "wo/hanging_cloth_2",
        "wo/hanging_cloth_3", "wo/hanging_cloth_4", "wo/candlestick_royal", "wo/cathedral_candlestick",
        "wo/icicle_stalactite", "wo/icicle_stalagmite", "wo/hanging_lamp", "wo/lamppost",
        "wo/lamppost_glass", "wo/lamp_egg", "wo/lamp_skulls", "wo/lamp_stone", "wo/plant_bluecap_side",
        "wo/stone", "wo/stone_big", "wo/hive_hanger", "wo/glow_wyrm", "wo/crag_spike", "wo/spike_bone",
        "wo/bones", "wo/bones_pile_bg", "wo/stone_pile", "wo/books", "wo/books_open", "wo/books_waxy",
        "wo/bookshelves", "wo/frozen_junk", "wo/torch", "wo/plant_cave_side", "wo/table_1", "wo/table_2",
        "wo/cathedral_table", "wo/table_royal", "wo/misc_jug", "wo/misc_jugs", "wo/candle",
        "wo/wax_candle", "wo/wax_candle_lit"};
    std::set<ResourceID> ids;
    for (const char* name : kNames) ids.insert(GetResourceID(name));
    return ids;
  }();
  return silent.count(type) != 0;
}

// The item of one inventory slot, made and dressed as the slot says; the
// invalid id when the slot is empty or nothing could be made.
EntityID MakeSlotItem(const RegionWOItem& slot, Random& random, const Region& region) {
  static const ResourceID bucket = GetResourceID("item/bucket");
  EntityID id = InvalidID;
  if (slot.kind == 2) {
    CreateItem(id, slot.item);
  } else if (slot.kind == 1) {
    const bool wall = slot.layer == 1;
    const std::uint16_t block = region.blockDatabase.map(slot.block, wall);
    if (block == 0) return InvalidID;
    id = CreateBlockItem(block, wall);
  }
  if (id == InvalidID) return InvalidID;

  Entity& entity = gCore->entitySystem->getEntity(id);
  std::vector<ItemAspect> added;
  // Without an Item the entity would hand back the store's shared null record.
  if (entity.has<Item>()) {
    Item& item = entity.get<Item>();
    item.count = slot.count;
    if (slot.kind == 2 && slot.item == bucket) {
      item.isBucket = true;
      item.bucketFull = slot.extraByte == 1;
      item.bucketFluid = slot.extraByte2;
    }
    item.flag = slot.extraFlag;
    if (slot.extraFlag) item.durability = 0.0;
    for (const int code : slot.aspects) {
      const auto aspect = static_cast<ItemAspect>(code);
      if (code == 0 || item.aspects.size() >= Item::kMaxAspects) continue;
      if (std::find(item.aspects.begin(), item.aspects.end(), aspect) != item.aspects.end()) continue;
      item.aspects.push_back(aspect);
      added.push_back(aspect);
      // Recharges to twice its maximum, so it starts with twice the charge.
      if (aspect == ItemAspect::Energised) item.energy *= 2.0;
    }
  }
  const std::string name = GenerateItemName(added, random, entity.name.str());
  gCore->entitySystem->getEntity(id).name = name;
  return id;
}

void PopulateWorldObject(const WorldObjectInfo& planned, int x, int y, int x2, int y2, Random& random,
                         EventStreamer* streamer, const Region& region) {
  // The factory places in world cells.
  WorldObjectInfo woi = planned;
  woi.x = x;
  woi.y = y;
  woi.attachX = x2;
  woi.attachY = y2;
  const EntityID object = CreateWorldObject(woi);
  if (object == InvalidID) {
    if (FailsSilently(woi.type)) return;
    const WOInfo* info = GetWOInfo(woi.type);
    TQ_LOG(WARN) << "Couldn't add " << (info != nullptr ? info->name : GetResourceName(woi.type));
    TQ_LOG(WARN) << "Position: " << x - kWorldFrame << "," << y - kWorldFrame << "," << x2 - kWorldFrame << ","
                 << y2 - kWorldFrame;
    return;
  }
  const WOInfo* wi = GetWOInfo(woi.type);
  TQ_CHECK(wi != nullptr);

  for (int j = 0; j < WorldObjectInfo::kInventorySize; ++j) {
    const EntityID item = MakeSlotItem(woi.items[j], random, region);
    if (item == InvalidID || streamer == nullptr) continue;
    EvSetItem event;
    event.entity = object;
    event.itemId = item;
    event.index = j;
    streamer->stream(event, 0);
  }
}

WorldObjectPopulationHook& Hook() {
  static WorldObjectPopulationHook hook;
  return hook;
}

}  // namespace

void SetWorldObjectPopulationHookForTests(WorldObjectPopulationHook hook) { Hook() = std::move(hook); }

void PopulateWorldWithWorldObjects(Random& random, EventStreamer* streamer, const Region& region, World& world,
                                   const std::vector<WorldObjectInfo>& objects) {
  if (Hook()) Hook()(objects);
  const int last = kChunkCells * world.chunksWide() - kChunkCells;
  for (const WorldObjectInfo& woi : objects) {
    const int x = woi.x + kWorldFrame;
    const int y = woi.y + kWorldFrame;
    const int x2 = woi.attachX + kWorldFrame;
    const int y2 = woi.attachY + kWorldFrame;
    if (x < kWorldFrame || x > last || y < kWorldFrame || y > last) continue;

    switch (woi.kind) {
      case WorldObjectType::Invalid:
        TQ_LOG(WARN) << "PopulateWorldWithWorldObjects: Invalid world object received";
        if (woi.type != ResourceID()) TQ_LOG(WARN) << "wo.wo = " << GetResourceName(woi.type);
        break;
      case WorldObjectType::Removed:
        break;
      case WorldObjectType::WorldObject:
        PopulateWorldObject(woi, x, y, x2, y2, random, streamer, region);
        break;
      case WorldObjectType::Plant: {
        if (woi.plant == ResourceID()) {
          TQ_LOG(DEBUG) << "Trying to plant bad plant at: " << x << ", " << y;
          break;
        }
        // Only this moon draws, so other regions' sequences stay as they were.
        const bool flag = region.moonType == 9 && random.uniform() < 0.75;
        TryCreateAttachedPlant(woi.plant, x, y, woi.plantValue, flag);
        break;
      }
      case WorldObjectType::Bridge:
        TryCreateBridge(32, 1, woi.bridgeValue, x, y);
        break;
      case WorldObjectType::Directed: {
        const bool mirror = woi.dirX < 0.0f;
        const float angle = std::atan2(woi.dirY, mirror ? -woi.dirX : woi.dirX);
        CreateStuckItem(x2, y2, {woi.linkA, woi.linkB}, {woi.dirX, woi.dirY}, mirror, angle);
        break;
      }
      default:
        TQ_LOG(WARN) << "Unknown WorldObjectInfo";
        break;
    }
  }
}

void AddItemToWorldObjectInfo(WorldObjectInfo& info, const RegionWOItem& item) {
  for (RegionWOItem& slot : info.items) {
    if (slot.kind == 0) {
      slot = item;
      return;
    }
  }
  TQ_LOG(WARN) << "Couldn't add item to WorldObject!";
}

int CountWorldObjectItems(const WorldObjectInfo& info) {
  return static_cast<int>(
      std::count_if(std::begin(info.items), std::end(info.items), [](const RegionWOItem& s) { return s.kind != 0; }));
}

BlockSpan BlockSpanFromSprite(AttachmentType attachment, ResourceID sprite, int doorSize, int dx, int dy) {
  const SpriteLoader* loader = GetActiveSpriteLoader();
  const SpriteMap* map = loader != nullptr ? loader->findSpriteMap(sprite) : nullptr;
  if (map == nullptr) {
    TQ_LOG(WARN) << "Sprite " << GetResourceName(sprite) << " doesn't exist";
    return {};
  }

  switch (attachment) {
    case AttachmentType::Normal:
    case AttachmentType::Wall: {
      // The collision rectangle in blocks, y up; a quarter block around the
      // anchor without one.
      double l = 0.25, t = 0.25, w = 0.5, h = 0.5;
      if (map->hasColRect) {
        l = map->colRect.left / kPixelsPerBlock;
        t = (1 - map->colRect.top) / kPixelsPerBlock;
        w = map->colRect.width / kPixelsPerBlock;
        h = map->colRect.height / kPixelsPerBlock;
      }
      if (attachment == AttachmentType::Normal) {
        const int x0 = RoundHalfEven(l + 0.4375);
        const int x1 = RoundHalfEven(l + 0.4375 + w);
        const int y0 = RoundHalfEven(t);
        const int y1 = RoundHalfEven(t - h);
        return {x0, y0, x1 - x0, y0 - y1};
      }
      const int x0 = RoundHalfAway(l + 0.4375);
      const int x1 = RoundHalfAway(l + 0.4375 + w);
      const int y0 = RoundHalfAway(t + 0.375);
      const int y1 = RoundHalfAway(t + 0.375 - h);
      return {x0, y0 - 1, x1 - x0, y0 - y1};
    }
    case AttachmentType::Door:
      return {0, doorSize - 1, 1, doorSize};
    case AttachmentType::HDoor:
      return {0, 1, doorSize, 1};
    case AttachmentType::Internal:
      return {0, 1, 1, 1};
    default:
      return AttachedSpan(*map, attachment, dx, dy);
  }
}

}  // namespace tq

#pragma once
// An item factory for tests: it records every call and, for items and block
// items, makes real item entities (a tq::Item like the game's factory gives:
// count 1, the type's id or block, a charge of 5) in the core's entity
// system. Installed while it lives.

#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include <SFML/System/Vector2.hpp>

#include "tq/common/gametypes.h"
#include "tq/common/strongalias.h"
#include "tq/game/items/itemfactory.h"
#include "tq/world/worldobjectinfo.h"

namespace tq::test {

class RecordingItemFactory : public ItemFactory {
 public:
  struct MadeItem {
    ResourceID type;  // invalid for a block item
    std::uint16_t block = 0;
    bool wall = false;
    EntityID id;           // the invalid id when refused
    Random* itemRandom;    // gWorldGenRandom at the call
  };
  struct NameCall {
    std::vector<ItemAspect> aspects;
    std::string baseName;
    Random* random;
  };
  struct PlantCall {
    ResourceID plant;
    int x, y;
    float offset;
    bool flag;
  };
  struct BridgeCall {
    int maxLength, direction, bridgeValue, x, y;
  };
  struct StuckCall {
    int x, y;
    sf::Vector2f fraction, direction;
    bool mirror;
    float angle;
  };

  static constexpr double kCharge = 5.0;

  RecordingItemFactory();
  ~RecordingItemFactory() override;
  RecordingItemFactory(const RecordingItemFactory&) = delete;
  RecordingItemFactory& operator=(const RecordingItemFactory&) = delete;

  EntityID createWorldObject(const WorldObjectInfo& info) override;
  EntityID createItem(ResourceID itemInfo) override;
  EntityID createBlockItem(std::uint16_t block, bool wall) override;
  // Records the call and answers baseName followed by "*".
  std::string generateItemName(std::span<const ItemAspect> aspects, Random& random,
                               const std::string& baseName) override;
  EntityID tryCreateAttachedPlant(ResourceID plant, int x, int y, float offset, bool flag) override;
  void tryCreateBridge(int maxLength, int direction, int bridgeValue, int x, int y) override;
  EntityID createStuckItem(int x, int y, sf::Vector2f fraction, sf::Vector2f direction, bool mirror,
                           float angle) override;
  // Generation makes neither: both answer the invalid id.
  EntityID createArrow(bool, EntityID, sf::Vector2<double>, sf::Vector2f) override { return InvalidID; }
  EntityID createBasicSpriteEntity(ResourceID, bool, float, float) override { return InvalidID; }

  // What is refused.
  std::set<ResourceID> failingObjects;
  std::set<ResourceID> failingItems;
  // Aspects a new item of the type starts with, as an item type's own.
  std::map<ResourceID, std::vector<ItemAspect>> typeAspects;

  std::vector<WorldObjectInfo> objects;  // every record asked for, made or not
  std::vector<EntityID> objectIds;       // the objects made
  std::vector<MadeItem> items;           // items and block items, in call order
  std::vector<NameCall> names;
  std::vector<PlantCall> plants;
  std::vector<BridgeCall> bridges;
  std::vector<StuckCall> stuck;

 private:
  EntityID makeItem(ResourceID type, std::uint16_t block, bool wall, const std::string& name);
};

}  // namespace tq::test

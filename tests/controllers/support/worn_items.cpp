#include "controllers/support/worn_items.h"

#include <initializer_list>
#include <vector>

#include "tq/common/data/resourceid.h"
#include "tq/component/humanoid.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/renderable.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/game/items/itemfactory.h"
#include "tq/game/items/itemmanager.h"
#include "tq/renderer/sprites/compositespritesystem.h"
#include "tq/renderer/renderer.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace tq::test {

namespace {

// One 8 x 8 frame (origin at the bottom centre) per mode.
SpriteDbFile::Map ItemMap(const std::string& name, std::initializer_list<const char*> modes) {
  std::vector<SpriteDbFile::Mode> list;
  for (const char* mode : modes) list.push_back(Mode(mode, {Frame(0, 0, 8, 8, 4, 8)}));
  return Map(name, std::move(list));
}

}  // namespace

WornItemsTest::WornItemsTest() = default;
WornItemsTest::~WornItemsTest() = default;

void WornItemsTest::SetUp() {
  for (const char* name : {"helmet", "armour", "glasses"}) {
    extraMaps.push_back(ItemMap(std::string("sprite/test/") + name, {"icon", "frnt"}));
  }
  extraMaps.push_back(ItemMap("sprite/test/backed_hat", {"icon", "frnt", "back"}));
  extraMaps.push_back(ItemMap("sprite/test/flat_shield", {"icon"}));
  // The shield's front frame: 13 x 21 pixels, origin (5, 15).
  extraMaps.push_back(Map("sprite/test/shield", {Mode("icon", {Frame(0, 0, 8, 8, 4, 8)}),
                                                 Mode("frnt", {Frame(0, 0, 13, 21, 5, 15)})}));
  extraMaps.push_back(ItemMap("sprite/test/piece", {"side", "left", "righ", "run_"}));
  extraMaps.push_back(ItemMap("sprite/test/decoration", {"atch"}));
  extraMaps.push_back(ItemMap("sprite/test/plume", {"atch"}));
  extraMaps.push_back(ItemMap("sprite/test/bare_head", {"side", "jump"}));
  extraMaps.push_back(ItemMap("sprite/armour/helmet_space", {"add_"}));
  for (const char* name : {"plume_red", "plume_tribal", "plume_frog", "back_pack_2", "chest_skull", "pouch_rope"}) {
    extraMaps.push_back(ItemMap(std::string("sprite/armour/attach/") + name, {"atch"}));
  }
  HumanoidWorldTest::SetUp();
  SetItemInfoLookupForTests([this](ResourceID info) -> const ItemInfo* {
    auto it = infos.find(info);
    return it == infos.end() ? nullptr : &it->second;
  });
  if (gCore->renderer == nullptr) {
    renderer = std::make_unique<Renderer>();
    gCore->renderer = renderer.get();
  }
  id = makeHumanoid().id;
  buildBodies();
}

void WornItemsTest::TearDown() {
  if (renderer != nullptr && gCore != nullptr) gCore->renderer = nullptr;
  SetItemInfoLookupForTests(nullptr);
  HumanoidWorldTest::TearDown();
  renderer.reset();
}

ItemInfo& WornItemsTest::addInfo(const std::string& name, ItemType type, const std::string& sprite) {
  const ResourceID key = GetResourceID("item/" + name);
  ItemInfo& info = infos[key];
  info.id = key;
  info.resourceName = "item/" + name;
  info.name = name;
  info.type = type;
  info.sprite = GetResourceID("sprite/test/" + sprite);
  return info;
}

ItemInfo& WornItemsTest::addHeadwear(const std::string& name, bool hat, bool glasses, const std::string& sprite) {
  ItemInfo& info = addInfo(name, ItemType::WearableHat, sprite);
  info.wearable.isHat = hat;
  info.wearable.isGlasses = glasses;
  info.wearable.isOtherHeadwear = !hat && !glasses;
  return info;
}

ItemInfo& WornItemsTest::addArmour(const std::string& name) {
  return addInfo(name, ItemType::WearableArmour, "armour");
}

EntityID WornItemsTest::give(const std::string& name, int slot) {
  EntityID item = InvalidID;
  CreateItem(item, GetResourceID("item/" + name));
  body().get<Inventory>().slots[slot].item = item;
  Item& record = GetEntity(item).get<Item>();
  record.inInventory = true;
  record.owner = id;
  return item;
}

void WornItemsTest::wear(EntityID item, int part) { controller().applyWornItem(body(), h(), item, part); }

EntityID WornItemsTest::wearNew(const std::string& name, int part, int slot) {
  const EntityID item = give(name, slot);
  wear(item, part);
  return item;
}

Humanoid& WornItemsTest::h() { return GetEntity(id).get<Humanoid>(); }

Entity& WornItemsTest::body() { return GetEntity(id); }

EntityID WornItemsTest::partEntity(int part) { return GetCompositePartEntity(id, part); }

Renderable& WornItemsTest::renderableOf(EntityID entity) { return GetEntity(entity).get<Renderable>(); }

}  // namespace tq::test

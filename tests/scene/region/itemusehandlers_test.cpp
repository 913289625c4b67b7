// Using an item from an inventory slot: buckets, food, eggs, the frenzy
// potion, the orbs, the arc, recharging, the contract and the effects an item
// applies; and the slot lookup the handlers share.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "scene/support/counted_statistics.h"
#include "scene/support/event_host.h"
#include "tq/common/gameerror.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/humanoid.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/game/gamestate.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/renderer/renderer.h"
#include "tq/scene/region/life/slotiteminfo.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/system/mobs/mobspawner.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/world/mobspawnrequest.h"
#include "tq/world/region.h"

namespace tq::test {
namespace {

int gCharacter = 0;
GameState Playing() {
  GameState state;
  state.running = true;
  state.playerCharacterId = gCharacter;
  return state;
}

// Writes down the kinds it is told of.
class KindReceiver : public EventReceiver {
 public:
  void onEvent(EventType kind, void* /*event*/) override { kinds.push_back(kind); }
  std::vector<EventType> kinds;
};

// The GUI as a receiver: it shows the player's inventory.
class GuiReceiver : public InGameGuiEventReceiver {
 public:
  void onEvent(EventType kind, void* /*event*/) override { kinds.push_back(kind); }
  EntityID mainEntity() const override { return main; }
  EntityID externalPanelEntity() const override { return InvalidID; }
  EntityID main;
  std::vector<EventType> kinds;
};

StatusEffect Heal(double value) {
  StatusEffect effect;
  effect.type = StatusEffectType::Heal;
  effect.durationType = EffectDuration::OneShot;
  effect.value = value;
  effect.notify = false;
  return effect;
}

// The event text of the test items' heal on the player.
constexpr const char* kHealOnPlayer =
    "ApplyStatusEffect {notify=0, target=ID(1) (player), owner=ID(0) (), tag=ID(0) (), innate=0, "
    "effect={Status Effect: heal}}";

constexpr int kPlayerSize = 38;
constexpr int kPlayerQuickSlot = 37;

class ItemUseHandlers : public EventHandlerTest {
 protected:
  void SetUp() override {
    EventHandlerTest::SetUp();
    installWorld();
    gCharacter = 0;
    gStatistics.clear();
    SetGameStateSource(&Playing);
    SetAddGameStatisticForTests(&CountStatistic);
    SetItemInfoLookupForTests([this](ResourceID id) -> const ItemInfo* {
      auto it = infos.find(id);
      return it == infos.end() ? nullptr : &it->second;
    });
    SetSoundHookForTests([this](int sfx, double x, double y, float volume) {
      std::ostringstream out;
      out << sfx << ' ' << x << ' ' << y << ' ' << volume;
      sounds.push_back(out.str());
    });
    SetProcessSpawnRequestForTests([this](const MobSpawnRequest& request, bool) {
      spawns.push_back(request);
      return InvalidID;
    });
    pump.setSystems({&receiver});

    Entity& e = makeEntity("player", {384.5, 384.2});
    player = e.id;
    Inventory inventory(kPlayerSize, true);
    inventory.hotbarSize = 8;
    inventory.quickbarSlot = kPlayerQuickSlot;
    e.add(inventory);
    setPlayer(player);

    usable("item/bread", UseAction::Eat);
    usable("item/potion_frenzy", UseAction::Custom).energyPerUse = 2.0;
    usable("item/orb_water", UseAction::Custom);
    usable("item/orb_fire", UseAction::Custom);
    usable("item/arc", UseAction::Custom).energyPerUse = 3.0;
    usable("item/crystal", UseAction::Custom);
    usable("item/recharge_pack", UseAction::Custom);
    usable("item/contract", UseAction::Custom);
    for (const char* egg : {"item/egg_frog", "item/egg_horse", "item/egg_hound", "item/egg_moth", "item/egg_vole"}) {
      usable(egg, UseAction::Custom);
    }
    define("item/staff", ItemType::Staff);
    define("item/wand", ItemType::Wand);
    define("item/pistol", ItemType::Ranged);
    define("item/bucket", ItemType::Misc);
  }

  void TearDown() override {
    bareHumanoids.reset();
    SetProcessSpawnRequestForTests(nullptr);
    SetSoundHookForTests(nullptr);
    SetItemInfoLookupForTests(nullptr);
    SetAddGameStatisticForTests(nullptr);
    SetGameStateSource(nullptr);
    SetGameRegionsForTests({}, false);
    EventHandlerTest::TearDown();
  }

  ItemInfo& define(const std::string& name, ItemType type) {
    ItemInfo& info = infos[GetResourceID(name)];
    info.id = GetResourceID(name);
    info.resourceName = name;
    info.name = name;
    info.type = type;
    return info;
  }
  ItemInfo& usable(const std::string& name, UseAction action) {
    ItemInfo& info = define(name, ItemType::Usable);
    info.useAction = action;
    info.consumable = true;
    return info;
  }

  // A bare item entity of the type put in the slot of the entity.
  EntityID give(EntityID owner, int slot, const std::string& name, int count = 1) {
    return putItemInSlot(owner, slot, name, count);
  }
  EntityID give(int slot, const std::string& name, int count = 1) { return give(player, slot, name, count); }
  Item& item(EntityID id) { return GetEntity(id).get<Item>(); }
  // The player as a humanoid without the body its controller would build.
  Humanoid& makeHumanoid() {
    bareHumanoids.emplace(gCore->humanoidController);
    return GetEntity(player).add(Humanoid{});
  }
  // Whether a body tween towards the scale runs: (0.8, 1.05) the bounce,
  // (1.2, 0.7) the squash.
  bool tweening(sf::Vector2f scale) {
    for (const Tween& t : GetEntity(player).get<Humanoid>().tweens) {
      if (t.active && std::abs(t.to.scale.x - scale.x) < 1e-4f && std::abs(t.to.scale.y - scale.y) < 1e-4f) {
        return true;
      }
    }
    return false;
  }

  void use(int slot, int x = 386, int y = 386, EntityID who = InvalidID) {
    EvTryUseItem event;
    event.entity = who == InvalidID ? player : who;
    event.index = slot;
    event.x = static_cast<std::uint32_t>(x);
    event.y = static_cast<std::uint32_t>(y);
    handle(event);
  }

  // The floating texts shown over an entity.
  std::vector<std::string> textsOver(EntityID owner) const {
    std::vector<std::string> found;
    for (const Renderer::TextPopup& popup : gCore->renderer->mTextPopups) {
      if (popup.active && popup.owner == owner) found.push_back(popup.text.str());
    }
    return found;
  }

  // A fluid cell of the world's one inner chunk.
  FluidCell& fluidCell(int x, int y) {
    FluidCell* cell = gCore->fluidManager->mFluidArray.get(0, 0)->findCell(static_cast<unsigned>(x & 255), y & 255);
    EXPECT_NE(cell, nullptr);
    return *cell;
  }

  std::map<ResourceID, ItemInfo> infos;
  std::vector<std::string> sounds;
  std::vector<MobSpawnRequest> spawns;
  KindReceiver receiver;
  EntityID player;
  std::optional<WithoutSystem> bareHumanoids;
};

// ---- buckets ----

TEST_F(ItemUseHandlers, AnEmptyBucketScoopsTheCellsFluid) {
  const EntityID bucket = give(2, "item/bucket");
  item(bucket).isBucket = true;
  fluidCell(386, 386).set(static_cast<std::uint8_t>(Fluid::Swamp), 5, false);

  use(2);

  EXPECT_EQ(postedText(), (std::vector<std::string>{"SetWater {x=386, y=386, amount=0, source=0, type=Fluid_0}",
                                                    "InventoryChanged {entity=ID(1) (player), itemIndex=2}"}));
  EXPECT_TRUE(item(bucket).bucketFull);
  EXPECT_EQ(item(bucket).bucketFluid, static_cast<std::uint8_t>(Fluid::Swamp));
  EXPECT_EQ(sounds, std::vector<std::string>{"157 386 386 1"});
  EXPECT_EQ(takeGuiFlashes(), std::vector<std::string>{"hotbar 2"});
}

TEST_F(ItemUseHandlers, AFullBucketPoursASourceEvenWhereTheFluidHasNoCells) {
  struct Case {
    const char* what;
    void (*prepare)(FluidManager&);
  };
  const Case cases[] = {
      {"an empty cell", [](FluidManager&) {}},
      {"no sub-chunk", [](FluidManager& f) { f.mFluidArray.create(0, 0); }},
      {"no chunk", [](FluidManager& f) { f.mFluidArray = ChunkArray<FluidChunk>(1, 1); }},
  };
  for (const Case& c : cases) {
    gCore->fluidManager->reset();
    c.prepare(*gCore->fluidManager);
    const EntityID bucket = give(1, "item/bucket");
    item(bucket).isBucket = true;
    item(bucket).bucketFull = true;
    item(bucket).bucketFluid = static_cast<std::uint8_t>(Fluid::Lava);

    use(1);

    const std::vector<EvSetWater> water = posted<EvSetWater>();
    ASSERT_EQ(water.size(), 1u) << c.what;
    EXPECT_EQ(water[0].amount, 7) << c.what;
    EXPECT_TRUE(water[0].source) << c.what;
    EXPECT_EQ(water[0].type, Fluid::Lava) << c.what;
    EXPECT_FALSE(item(bucket).bucketFull) << c.what;
    EXPECT_EQ(item(bucket).bucketFluid, 0) << c.what;
  }
}

TEST_F(ItemUseHandlers, AnEmptyBucketOverNoFluidDoesNothing) {
  const EntityID bucket = give(1, "item/bucket");
  item(bucket).isBucket = true;
  use(1);
  gCore->fluidManager->mFluidArray.create(0, 0);  // no sub-chunk either
  use(1);

  EXPECT_TRUE(postedText().empty());
  EXPECT_TRUE(sounds.empty());
  EXPECT_TRUE(takeGuiFlashes().empty());
  EXPECT_EQ(receiver.kinds, (std::vector<EventType>{EV_TRY_USE_ITEM, EV_TRY_USE_ITEM}));
}

TEST_F(ItemUseHandlers, ABucketLeavesTheOuterRingAlone) {
  struct Case {
    sf::Vector2<double> at;
    int x, y;
  };
  for (const Case& c : {Case{{257.5, 384.0}, 254, 384}, Case{{384.5, 509.0}, 384, 513}}) {
    GetEntity(player).position = c.at;
    const EntityID bucket = give(1, "item/bucket");
    item(bucket).isBucket = true;
    item(bucket).bucketFull = true;
    use(1, c.x, c.y);
    EXPECT_TRUE(postedText().empty()) << c.x << ", " << c.y;
    EXPECT_TRUE(item(bucket).bucketFull);
  }
  EXPECT_TRUE(textsOver(player).empty());
}

TEST_F(ItemUseHandlers, ABucketOutOfReachSaysSoOnce) {
  const EntityID bucket = give(1, "item/bucket");
  item(bucket).isBucket = true;
  item(bucket).bucketFull = true;

  use(1, 390, 384);  // six cells to the side
  EXPECT_EQ(textsOver(player), std::vector<std::string>{"I can't reach!"});
  host.inSight = false;
  use(1, 386, 386);  // near, but out of sight; the first text still shows
  EXPECT_EQ(textsOver(player).size(), 1u);

  EXPECT_TRUE(postedText().empty());
  EXPECT_TRUE(item(bucket).bucketFull);
  EXPECT_TRUE(sounds.empty());
}

// ---- eating ----

TEST_F(ItemUseHandlers, EatingTakesOneCountsItAndAppliesTheEffects) {
  ItemInfo& bread = infos[GetResourceID("item/bread")];
  bread.onUse.push_back(Heal(2.0));
  const EntityID food = give(3, "item/bread", 3);

  use(3);

  EXPECT_EQ(item(food).count, 2);
  EXPECT_EQ(sounds, std::vector<std::string>{"75 384.5 384.2 1"});
  EXPECT_EQ(gStatistics, std::vector<GameStatistic>{GameStatistic::FoodsEaten});
  EXPECT_EQ(takeGuiFlashes(), std::vector<std::string>{"hotbar 3"});
  const std::vector<EvApplyStatusEffect> effects = posted<EvApplyStatusEffect>();
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(effects[0].target, player);
  EXPECT_EQ(effects[0].owner, InvalidID);
  EXPECT_FALSE(effects[0].notify);  // the effect's own flag
  EXPECT_EQ(effects[0].effect.type, StatusEffectType::Heal);
  EXPECT_EQ(effects[0].effect.value, 2.0);
}

TEST_F(ItemUseHandlers, DrinkingSoundsAndCountsAsAConsumable) {
  infos[GetResourceID("item/bread")].consumableType = 1;
  give(3, "item/bread", 2);
  use(3);
  EXPECT_EQ(sounds, std::vector<std::string>{"76 384.5 384.2 1"});
  EXPECT_EQ(gStatistics, std::vector<GameStatistic>{GameStatistic::ConsumablesUsed});
}

TEST_F(ItemUseHandlers, AnItemThatIsNotUsedUpStaysButStillApplies) {
  ItemInfo& bread = infos[GetResourceID("item/bread")];
  bread.consumable = false;
  bread.onUse.push_back(Heal(1.0));
  const EntityID food = give(3, "item/bread", 1);

  use(3);

  EXPECT_EQ(item(food).count, 1);
  EXPECT_TRUE(HasInventoryItem(player, 3));
  EXPECT_TRUE(gStatistics.empty());
  EXPECT_EQ(postedText().size(), 1u);  // the effect alone
  EXPECT_EQ(sounds.size(), 1u);
}

TEST_F(ItemUseHandlers, TheLastItemOfTheWieldedSlotIsUnwielded) {
  makeHumanoid().heldSlot = 4;
  give(4, "item/bread", 1);

  use(4);

  EXPECT_FALSE(HasInventoryItem(player, 4));
  const std::vector<EvWieldItem> wield = posted<EvWieldItem>();
  ASSERT_EQ(wield.size(), 1u);
  EXPECT_EQ(wield[0].entity, player);
  EXPECT_EQ(wield[0].itemIndex, 4);
  EXPECT_TRUE(takeGuiFlashes().empty());
}

TEST_F(ItemUseHandlers, EatingTheLastHeldItemRefillsFromTheBag) {
  makeHumanoid();
  give(kPlayerQuickSlot, "item/bread", 1);
  give(1, "item/bread", 5);                                    // the hotbar: passed over
  GetEntity(player).get<Humanoid>().wieldedItem = give(8, "item/bread", 5);  // its own item
  give(9, "item/orb_fire", 1);                                 // not food
  give(10, "item/bread", 4);

  use(kPlayerQuickSlot);

  EXPECT_FALSE(HasInventoryItem(player, kPlayerQuickSlot));
  const std::vector<EvSwapItems> swaps = posted<EvSwapItems>();
  ASSERT_EQ(swaps.size(), 1u);
  EXPECT_EQ(swaps[0].fromEntity, player);
  EXPECT_EQ(swaps[0].toEntity, player);
  EXPECT_EQ(swaps[0].fromIndex, 10);
  EXPECT_EQ(swaps[0].toIndex, kPlayerQuickSlot);
  EXPECT_EQ(swaps[0].count, 4u);
  EXPECT_EQ(takeGuiFlashes(), std::vector<std::string>{"quick slot"});
  EXPECT_TRUE(tweening({1.2f, 0.7f}));
  EXPECT_FALSE(tweening({0.8f, 1.05f}));
}

TEST_F(ItemUseHandlers, AHumanoidBouncesAtACustomUse) {
  makeHumanoid();
  give(0, "item/orb_fire");
  use(0);
  EXPECT_TRUE(tweening({0.8f, 1.05f}));
  EXPECT_FALSE(tweening({1.2f, 0.7f}));
}

TEST_F(ItemUseHandlers, AnotherCreatureEatsWithoutCountsOrFlashes) {
  Entity& mob = makeEntity("mob");
  const EntityID other = mob.id;
  mob.add(Inventory(16, false));
  const EntityID food = give(other, 0, "item/bread", 2);

  use(0, 386, 386, other);

  EXPECT_EQ(item(food).count, 1);
  EXPECT_TRUE(gStatistics.empty());
  EXPECT_TRUE(takeGuiFlashes().empty());
}

// ---- custom uses ----

TEST_F(ItemUseHandlers, AnEggHatchesItsMobNearTheUser) {
  const std::pair<const char*, const char*> eggs[] = {{"item/egg_frog", "mob/frog"},
                                                      {"item/egg_horse", "mob/horse"},
                                                      {"item/egg_hound", "mob/hound"},
                                                      {"item/egg_moth", "mob/moth_dust"},
                                                      {"item/egg_vole", "mob/vole"}};
  for (const auto& [egg, mob] : eggs) {
    spawns.clear();
    const EntityID id = give(5, egg, 2);
    use(5);
    ASSERT_EQ(spawns.size(), 1u) << egg;
    const MobSpawnRequest& request = spawns[0];
    EXPECT_EQ(request.type, MobType::Mob);
    EXPECT_EQ(request.mob, GetResourceID(mob)) << egg;
    EXPECT_TRUE(request.untracked);
    EXPECT_NE(request.seed, 0);
    EXPECT_GE(request.x, 383.5);
    EXPECT_LE(request.x, 385.5);
    EXPECT_GE(request.y, 384.2);
    EXPECT_LE(request.y, 385.2);
    EXPECT_EQ(item(id).count, 1);
    EXPECT_EQ(posted<EvInventoryChanged>().size(), 1u);
    EXPECT_EQ(takeGuiFlashes(), std::vector<std::string>{"hotbar 5"});
  }
}

TEST_F(ItemUseHandlers, TheFrenzyPotionDrinksItsCharge) {
  infos[GetResourceID("item/potion_frenzy")].onUse.push_back(Heal(1.0));
  const EntityID potion = give(2, "item/potion_frenzy");
  item(potion).energy = 3.0;

  use(2);
  EXPECT_EQ(item(potion).energy, 1.0);
  EXPECT_EQ(sounds, std::vector<std::string>{"76 384.5 384.2 1"});
  EXPECT_EQ(postedText(), (std::vector<std::string>{"InventoryChanged {entity=ID(1) (player), itemIndex=2}",
                                                    kHealOnPlayer}));
  EXPECT_EQ(takeGuiFlashes(), std::vector<std::string>{"hotbar 2"});

  use(2);  // 1.0 left, 2.0 needed
  EXPECT_EQ(item(potion).energy, 1.0);
  EXPECT_TRUE(postedText().empty());
  EXPECT_EQ(textsOver(player), std::vector<std::string>{"More blood!"});
}

TEST_F(ItemUseHandlers, TheWaterOrbTogglesAFullSource) {
  struct Case {
    bool source;
    std::uint8_t amount;
    bool removes;
  };
  const Case cases[] = {{true, 7, true}, {true, 5, false}, {false, 7, false}, {false, 0, false}};
  const EntityID orb = give(0, "item/orb_water");
  for (const Case& c : cases) {
    fluidCell(300, 300).set(0, c.amount, c.source);
    use(0, 300, 300);  // far away: the orb needs no reach
    const std::vector<EvSetWater> water = posted<EvSetWater>();
    ASSERT_EQ(water.size(), 1u);
    EXPECT_EQ(water[0].amount, c.removes ? 0 : 7) << c.source << int(c.amount);
    EXPECT_EQ(water[0].source, !c.removes);
    EXPECT_EQ(water[0].type, Fluid::Water);
  }
  EXPECT_EQ(item(orb).count, 1);
}

TEST_F(ItemUseHandlers, TheFireOrbLightsAnyCell) {
  give(0, "item/orb_fire");
  use(0, 300, 300);
  EXPECT_EQ(postedText(), std::vector<std::string>{"SetFire {what=ID(1) (player), x=300, y=300, fire=1}"});
  EXPECT_EQ(takeGuiFlashes(), std::vector<std::string>{"hotbar 0"});
}

TEST_F(ItemUseHandlers, TheArcBurnsInReachWhileItsChargeLasts) {
  infos[GetResourceID("item/arc")].onUse.push_back(Heal(1.0));
  const EntityID arc = give(1, "item/arc");
  item(arc).energy = 4.0;

  use(1, 390, 384);  // out of reach
  EXPECT_EQ(textsOver(player), std::vector<std::string>{"I can't reach!"});
  EXPECT_TRUE(posted<EvSetFire>().empty());
  EXPECT_EQ(item(arc).energy, 4.0);

  use(1);
  EXPECT_EQ(item(arc).energy, 1.0);
  EXPECT_EQ(postedText(), (std::vector<std::string>{"SetFire {what=ID(1) (player), x=386, y=386, fire=1}",
                                                    "InventoryChanged {entity=ID(1) (player), itemIndex=1}",
                                                    kHealOnPlayer}));
  EXPECT_EQ(sounds, std::vector<std::string>{"72 0 0 0.5"});

  use(1);  // too little charge: nothing, not even the effects
  EXPECT_TRUE(postedText().empty());
  EXPECT_EQ(item(arc).energy, 1.0);
}

TEST_F(ItemUseHandlers, ACrystalRechargesStaffsAndWands) {
  const EntityID crystal = give(6, "item/crystal", 2);
  const EntityID staff = give(10, "item/staff");
  item(staff).energy = 10.0;
  item(staff).maxEnergy = 50.0;
  const EntityID wand = give(11, "item/wand");  // energised: twice the capacity
  item(wand).energy = 30.0;
  item(wand).maxEnergy = 20.0;
  item(wand).aspects.push_back(ItemAspect::Energised);
  const EntityID pistol = give(12, "item/pistol");
  item(pistol).maxEnergy = 50.0;

  use(6);

  EXPECT_EQ(item(staff).energy, 30.0);
  EXPECT_EQ(item(wand).energy, 40.0);
  EXPECT_EQ(item(pistol).energy, 0.0);
  EXPECT_EQ(host.gui->mMessages.size(), 1u);
  EXPECT_EQ(GuiMessageCount(*host.gui, "Recharged!"), 1);
  EXPECT_EQ(item(crystal).count, 1);
  EXPECT_EQ(posted<EvInventoryChanged>().size(), 1u);
  EXPECT_EQ(takeGuiFlashes(), std::vector<std::string>{"hotbar 6"});
}

TEST_F(ItemUseHandlers, ARechargePackRechargesRangedItemsOnly) {
  give(6, "item/recharge_pack");
  const EntityID staff = give(10, "item/staff");
  item(staff).maxEnergy = 50.0;
  const EntityID pistol = give(12, "item/pistol");
  item(pistol).maxEnergy = 50.0;

  use(6);

  EXPECT_EQ(item(staff).energy, 0.0);
  EXPECT_EQ(item(pistol).energy, 20.0);
  EXPECT_FALSE(HasInventoryItem(player, 6));
  EXPECT_TRUE(takeGuiFlashes().empty());  // the last pack: nothing to flash
}

TEST_F(ItemUseHandlers, ARechargeWithNothingToRechargeKeepsTheCrystal) {
  infos[GetResourceID("item/crystal")].onUse.push_back(Heal(1.0));
  const EntityID crystal = give(6, "item/crystal");
  const EntityID staff = give(10, "item/staff");
  item(staff).energy = 50.0;
  item(staff).maxEnergy = 50.0;

  use(6);

  EXPECT_EQ(item(crystal).count, 1);
  EXPECT_TRUE(postedText().empty());
  EXPECT_TRUE(takeGuiFlashes().empty());
}

TEST_F(ItemUseHandlers, TheContractNamesTheRulerOfTheFirstCastle) {
  Region village;
  village.type = RegionType::SubCastle;  // a castle without its ruler
  village.name = "Empty Keep";
  RegionNPC knight;
  knight.kind = 32;
  village.npcs.push_back(knight);
  Region castle;
  castle.type = RegionType::SubCastle;
  castle.name = "Castle Grey";
  RegionNPC ruler;
  ruler.kind = 32;
  ruler.role = 16;
  castle.npcs.push_back(ruler);
  give(0, "item/contract");

  struct Case {
    bool king;
    bool told;
    const char* says;
  };
  for (const Case& c : {Case{true, false, "the king"}, Case{false, false, "the queen"}, Case{true, true, nullptr}}) {
    castle.npcs[0].nameList = c.king;
    SetGameRegionsForTests({&village, &castle}, c.told);
    gCore->renderer->clearTextPopups();
    use(0);
    const std::vector<std::string> texts = textsOver(player);
    ASSERT_EQ(texts.size(), 1u);
    if (c.says == nullptr) {
      EXPECT_EQ(texts[0], "It's blank!");
    } else {
      EXPECT_NE(texts[0].find("It says to kill "), std::string::npos) << texts[0];
      EXPECT_NE(texts[0].find(c.says), std::string::npos) << texts[0];
      EXPECT_NE(texts[0].find(" who lives in "), std::string::npos) << texts[0];
      EXPECT_NE(texts[0].find("Castle Grey."), std::string::npos) << texts[0];
    }
  }

  SetGameRegionsForTests({&village}, false);
  gCore->renderer->clearTextPopups();
  use(0);
  EXPECT_EQ(textsOver(player), std::vector<std::string>{"It's blank!"});
  use(0);  // still shown: nothing more
  EXPECT_EQ(textsOver(player).size(), 1u);
}

// ---- the effects step ----

TEST_F(ItemUseHandlers, SomeCharactersArePoisonedByWhatHealsOthers) {
  struct Case {
    int character;
    FoodType food;
    StatusEffect effect;
    bool player;
    bool poisoned;
  };
  StatusEffect harm = Heal(2.0);
  harm.type = StatusEffectType::Damage;
  const Case cases[] = {
      {300, FoodType::Vegetable, Heal(2.0), true, true},   {300, FoodType::Meat, Heal(2.0), true, false},
      {8, FoodType::Meat, Heal(2.0), true, true},          {8, FoodType::Vegetable, Heal(2.0), true, false},
      {300, FoodType::Vegetable, Heal(0.0), true, false},  {300, FoodType::Vegetable, harm, true, false},
      {300, FoodType::Vegetable, Heal(2.0), false, false}, {0, FoodType::Vegetable, Heal(2.0), true, false},
  };
  Entity& mob = makeEntity("mob");
  const EntityID other = mob.id;
  mob.add(Inventory(16, false));
  for (const Case& c : cases) {
    gCharacter = c.character;
    ItemInfo& bread = infos[GetResourceID("item/bread")];
    bread.foodType = c.food;
    bread.onUse.clear();
    bread.onUse.push_back(c.effect);
    const EntityID who = c.player ? player : other;
    give(who, 3, "item/bread", 2);

    use(3, 386, 386, who);

    const std::vector<EvApplyStatusEffect> effects = posted<EvApplyStatusEffect>();
    ASSERT_EQ(effects.size(), 1u);
    const StatusEffect& applied = effects[0].effect;
    if (c.poisoned) {
      EXPECT_EQ(applied.type, StatusEffectType::Poison) << c.character;
      EXPECT_EQ(applied.durationType, EffectDuration::Temporary);
      EXPECT_EQ(applied.duration, 3.0);
      EXPECT_EQ(applied.value, 1.0);
      EXPECT_TRUE(effects[0].notify);
    } else {
      EXPECT_EQ(applied.type, c.effect.type) << c.character << " " << static_cast<int>(c.food);
      EXPECT_EQ(applied.value, c.effect.value);
      EXPECT_FALSE(effects[0].notify);
    }
  }
}

TEST_F(ItemUseHandlers, AnAlvocadoHealsOneCharacterMore) {
  ItemInfo& fruit = usable("item/fruit_alvocado", UseAction::Eat);
  fruit.onUse.push_back(Heal(1.0));
  for (int character : {264, 0}) {
    gCharacter = character;
    give(3, "item/fruit_alvocado", 2);
    use(3);
    const std::vector<EvApplyStatusEffect> effects = posted<EvApplyStatusEffect>();
    ASSERT_EQ(effects.size(), character == 264 ? 2u : 1u);
    if (character != 264) continue;
    EXPECT_EQ(effects[1].effect.type, StatusEffectType::Heal);
    EXPECT_EQ(effects[1].effect.durationType, EffectDuration::OneShot);
    EXPECT_EQ(effects[1].effect.value, 3.0);
    EXPECT_TRUE(effects[1].notify);
  }
}

TEST_F(ItemUseHandlers, AnItemOfAnotherTypeAppliesItsEffectsAlone) {
  ItemInfo& staff = infos[GetResourceID("item/staff")];
  staff.onUse.push_back(Heal(1.0));
  give(2, "item/staff");
  use(2);
  EXPECT_EQ(postedText(), std::vector<std::string>{kHealOnPlayer});
  EXPECT_TRUE(sounds.empty());
}

// ---- what the receivers see ----

TEST_F(ItemUseHandlers, EveryUseIsBroadcastWhateverBecameOfIt) {
  KindReceiver spawner;
  KindReceiver generator;
  GuiReceiver gui;
  gui.main = player;
  pump.setMobSpawner(&spawner);
  pump.setWorldGenerator(&generator);
  pump.setInGameGui(&gui);
  const EntityID block = give(1, "item/bread");
  item(block).itemBaseType = static_cast<int>(ItemBaseType::Block);
  give(2, "item/unknown");
  give(3, "item/bread", 2);

  use(0);                             // an empty slot
  use(1);                             // a block item
  use(2);                             // no item info
  use(3);                             // eaten
  use(3, 386, 386, EntityID(54321));  // no such entity

  const std::vector<EventType> everyUse(5, EV_TRY_USE_ITEM);
  EXPECT_EQ(receiver.kinds, everyUse);
  EXPECT_EQ(spawner.kinds, everyUse);
  EXPECT_EQ(generator.kinds, everyUse);
  EXPECT_TRUE(gui.kinds.empty());
  EXPECT_EQ(item(GetInventorySlot(player, 3).item).count, 1);
}

// ---- the slot lookup ----

TEST_F(ItemUseHandlers, TheSlotLookupCopiesTheSlotAndTheItemsInfo) {
  infos[GetResourceID("item/bread")].name = "Bread";
  const EntityID food = give(3, "item/bread", 2);
  const EntityID block = give(4, "item/bread");
  item(block).itemBaseType = static_cast<int>(ItemBaseType::Block);
  GetInventorySlot(player, 4).previousIndex = 7;

  ItemSlot slot;
  ItemInfo info;
  bool found = false;
  GetSlotItemInfo(player, 3, slot, info, found);
  EXPECT_TRUE(found);
  EXPECT_EQ(slot.item, food);
  EXPECT_EQ(info.name, "Bread");
  EXPECT_EQ(info.useAction, UseAction::Eat);

  ItemInfo untouched;
  untouched.name = "before";
  GetSlotItemInfo(player, 4, slot, untouched, found);
  EXPECT_FALSE(found);
  EXPECT_EQ(slot.item, block);
  EXPECT_EQ(slot.previousIndex, 7);
  EXPECT_EQ(untouched.name, "before");

  GetSlotItemInfo(player, 5, slot, info, found);
  EXPECT_FALSE(found);
  EXPECT_EQ(slot.item, InvalidID);
}

TEST_F(ItemUseHandlers, TheSlotLookupOfAnUnknownItemIsFatal) {
  give(3, "item/unknown");
  ItemSlot slot;
  ItemInfo info;
  bool found = false;
  EXPECT_THROW(GetSlotItemInfo(player, 3, slot, info, found), GameError);
  EXPECT_FALSE(found);
}

}  // namespace
}  // namespace tq::test

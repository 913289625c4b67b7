// A creature dies once. A creature killed by the player in a running region
// (a brute, whose controller takes its body away, and an iron knight, whose
// body lies on as a corpse or a ragdoll), struck twice in the killing blow's
// frame and then again and again as it lies: the drops of one kill, the
// spawner told of one kill, and the corpse lying its time, at each graphics
// level.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "scene/support/player_input.h"
#include "scene/support/package_game.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/health.h"
#include "scene/support/mouse_button_event.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/mob.h"
#include "tq/system/mobs/mobspawner.h"
#include "tq/world/mobspawnrequest.h"
#include "tq/game/items/itemfactory.h"
#include "tq/gui/gui.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/renderer.h"
#include "tq/system/gameplay/healthsystem.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/renderer/renderhost.h"
#include "tq/system/events/events.h"

namespace tq::test {
namespace {

class KillDrops : public PackageGameTest {
 protected:
  void SetUp() override {
    PackageGameTest::SetUp();
    if (setUpStopped()) return;
    enterTheFlat(7, 1301u, {});
    if (HasFatalFailure()) return;
    player = game->scene().mEventState.mPlayerEntity;
    ASSERT_TRUE(gCore->entitySystem->has(player));
    gCore->renderer->mFogOfWarEnabled = false;
  }

  // A blow of the player at the creature, as a landed swing deals it.
  void strike(EntityID victim, float amount) {
    EvDamageEntity damage;
    damage.entity = victim;
    damage.damager = player;
    damage.amount = amount;
    damage.pointOfImpact = gCore->entitySystem->getEntity(victim).position;
    game->scene().stream(damage);
  }

  // Every item lying loose or carried by the player, one entry a piece.
  std::multiset<ResourceID> items() const {
    std::multiset<ResourceID> found;
    const Inventory& inventory = gCore->entitySystem->getEntity(player).get<Inventory>();
    for (Item& item : gCore->entitySystem->getComponentArray<Item>()) {
      if (item.id == InvalidComponentID || item.marked) continue;
      bool carried = false;
      for (int i = 0; i < inventory.size; ++i) carried = carried || inventory.slots[i].item == item.entityId;
      if (item.inInventory && !carried) continue;
      for (int i = 0; i < item.count; ++i) found.insert(item.itemInfoId);
    }
    return found;
  }
  static std::multiset<ResourceID> Added(const std::multiset<ResourceID>& before,
                                         const std::multiset<ResourceID>& after) {
    std::multiset<ResourceID> added;
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                        std::inserter(added, added.begin()));
    return added;
  }

  // The pointer over the world point, in window pixels, corrected over a few
  // frames while the camera follows the player.
  void pointAt(sf::Vector2<double> world) { PointAtWorld(world, 6, [this] { game->runFrames(1); }); }

  // The cost of every kill the spawner has been told of.
  static float KillsCredited() {
    float total = 0.0f;
    for (const SpawnBudget& budget : gCore->mobSpawner->mBudgets) total += budget.totalSpent;
    return total;
  }

  EntityID player = InvalidID;
};

TEST_F(KillDrops, AKilledCreatureStruckAgainWhereItFellDropsOnce) {
  const std::vector<ResourceID> ingots = {GetResourceID("item/iron_ingot"), GetResourceID("item/gold_ingot"),
                                          GetResourceID("item/silver_ingot"), GetResourceID("item/crystal")};
  const auto ingotCount = [&](const std::multiset<ResourceID>& found) {
    int n = 0;
    for (const ResourceID id : ingots) n += static_cast<int>(found.count(id));
    return n;
  };
  struct Graphics {
    int level;
    bool betterPhysics;
  };
  const GraphicsSettings saved = gCore->graphicsSettings;
  for (const Graphics g : {Graphics{0, false}, Graphics{1, false}, Graphics{2, true}}) {
    gCore->graphicsSettings.graphicsLevel = g.level;
    gCore->graphicsSettings.betterPhysics = g.betterPhysics;
    for (const bool knight : {false, true}) {
      SCOPED_TRACE(testing::Message() << (knight ? "iron knight" : "brute") << " at graphics level " << g.level
                                      << (g.betterPhysics ? " with ragdolls" : ""));
      const sf::Vector2<double> p = gCore->entitySystem->getEntity(player).position;
      const sf::Vector2<double> at = p + sf::Vector2<double>(6.5, 0.5);
      EntityID victim = InvalidID;
      if (knight) {
        MobSpawnRequest request;
        request.type = MobType::Human;
        request.humanType = HumanType::IronKnightMedium;
        request.autoPosition = false;
        request.x = at.x;
        request.y = at.y;
        victim = gCore->mobSpawner->spawnHuman(request);
      } else {
        game->scene().mCursorPosition = at;
        const std::vector<EntityID> spawned = game->scene().spawnByName("brute", ResourceID(), false);
        ASSERT_EQ(spawned.size(), 1u);
        victim = spawned[0];
      }
      game->runFrames(60);  // landed
      ASSERT_TRUE(gCore->entitySystem->has(victim));
      const std::multiset<ResourceID> before = items();
      const float creditedBefore = KillsCredited();
      const float cost = gCore->entitySystem->getEntity(victim).get<Mob>().cost;

      // The killing blow and a second one in the same frame.
      const float health = gCore->entitySystem->getEntity(victim).get<Health>().health;
      strike(victim, health + 5.0f);
      strike(victim, 3.0f);
      game->runFrames(20);
      const float credited = KillsCredited();
      EXPECT_EQ(credited, creditedBefore + cost) << "the spawner is told of one kill";
      const std::multiset<ResourceID> dropped = Added(before, items());
      EXPECT_EQ(ingotCount(dropped), 1) << "one kill gives one of the ingot list";
      // A corpse lies on (at the lowest level the body goes at once).
      const bool corpse = knight && g.level >= 1;
      EXPECT_EQ(gCore->entitySystem->getEntity(victim).valid(), corpse);

      // More blows at the body while it lies there.
      for (int i = 0; i < 12 && gCore->entitySystem->has(victim); ++i) {
        if (gCore->entitySystem->getEntity(victim).valid()) strike(victim, 4.0f);
        game->runFrames(5);
      }
      EXPECT_EQ(gCore->entitySystem->getEntity(victim).valid(), corpse) << "the corpse went at the next blow";
      game->runFrames(30);
      const std::multiset<ResourceID> after = Added(before, items());
      EXPECT_EQ(after.size(), dropped.size()) << "the body dropped again";
      EXPECT_EQ(ingotCount(after), 1);
      EXPECT_EQ(KillsCredited(), credited) << "the spawner was told of the kill again";
      EXPECT_EQ(game->gameErrors(), 0);
      game->runFrames(600);  // the body gone
    }
  }
  gCore->graphicsSettings = saved;
}

// The player's own sword: an iron knight beside the player, the pointer on
// it, the left button held through its death and on at the body for two
// seconds.
TEST_F(KillDrops, AKnightCutDownAndSlashedOnAsItLiesDropsOnce) {
  const sf::Vector2u window = std::exchange(gRenderHost.windowSize, sf::Vector2u(1280, 720));
  gCore->healthSystem->mPlayerInvulnerable = true;
  Inventory& inventory = gCore->entitySystem->getEntity(player).get<Inventory>();
  EntityID sword = InvalidID;
  CreateItem(sword, GetResourceID("item/sword"));
  Item& record = gCore->entitySystem->getEntity(sword).get<Item>();
  record.inInventory = true;
  record.owner = player;
  inventory.getSlot(2).item = sword;
  sf::Event key{};
  key.key.code = sf::Keyboard::Num3;
  for (const sf::Event::EventType kind : {sf::Event::KeyPressed, sf::Event::KeyReleased}) {
    key.type = kind;
    game->scene().handleEvent(key);
    game->runFrames(2);
  }
  const std::vector<ResourceID> ingots = {GetResourceID("item/iron_ingot"), GetResourceID("item/gold_ingot"),
                                          GetResourceID("item/silver_ingot"), GetResourceID("item/crystal")};
  for (const int level : {0, 1, 2}) {
    SCOPED_TRACE(testing::Message() << "graphics level " << level);
    gCore->graphicsSettings.graphicsLevel = level;
    const sf::Vector2<double> p = gCore->entitySystem->getEntity(player).position;
    MobSpawnRequest request;
    request.type = MobType::Human;
    request.humanType = HumanType::IronKnightMedium;
    request.autoPosition = false;
    request.x = p.x + 1.6;
    request.y = p.y + 0.5;
    const EntityID victim = gCore->mobSpawner->spawnHuman(request);
    ASSERT_NE(victim, InvalidID);
    game->runFrames(30);
    // A knight of little health falls to the first blows, before it can walk off.
    gCore->entitySystem->getEntity(victim).get<Health>().health = 2.0f;
    const std::multiset<ResourceID> before = items();
    int dead = -1;
    game->scene().handleEvent(Button(sf::Mouse::Left, true));
    for (int frame = 0; frame < 1200; ++frame) {
      if (frame % 5 == 0 && gCore->entitySystem->has(victim)) {
        pointAt(gCore->entitySystem->getEntity(victim).position + sf::Vector2<double>(0.0, 0.8));
      }
      game->runFrames(1);
      const bool alive = gCore->entitySystem->has(victim) && gCore->entitySystem->getEntity(victim).valid() &&
                         gCore->entitySystem->getEntity(victim).get<Health>().health > 0.0f;
      if (!alive && dead < 0) dead = frame;
      if (dead >= 0 && frame > dead + 120) break;  // two seconds of blows at the body
    }
    game->scene().handleEvent(Button(sf::Mouse::Left, false));
    ASSERT_GE(dead, 0) << "the knight was not cut down";
    game->runFrames(60);
    const std::multiset<ResourceID> added = Added(before, items());
    int n = 0;
    for (const ResourceID id : ingots) n += static_cast<int>(added.count(id));
    EXPECT_EQ(n, 1) << "one kill gives one of the ingot list; " << added.size() << " items in all";
    game->runFrames(600);
  }
  EXPECT_EQ(game->gameErrors(), 0);
  gCore->healthSystem->mPlayerInvulnerable = false;
  gRenderHost.windowSize = window;
}

}  // namespace
}  // namespace tq::test

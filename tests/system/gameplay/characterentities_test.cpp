// Playable characters as entities: the player's fixed body, the fallback to
// the first character, and character NPCs.

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "physics/support/physics_world.h"
#include "renderer/installed_sprites.h"
#include "renderer/sprite_fixtures.h"
#include "support/test_resources.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/random/random.h"
#include "tq/component/aicontrol.h"
#include "tq/component/breather.h"
#include "tq/component/compositedriver.h"
#include "tq/component/effectable.h"
#include "tq/component/health.h"
#include "tq/component/humanoid.h"
#include "tq/component/inventory.h"
#include "tq/component/mob.h"
#include "tq/component/renderable.h"
#include "tq/component/worldobject.h"
#include "tq/game/gameseed.h"
#include "tq/physics/physicscomponent.h"
#include "tq/system/gameplay/charactermanager.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/mobs/mobspawner.h"
#include "tq/renderer/sprites/spriteresource.h"

namespace tq::test {
namespace {

class CharacterEntitiesTest : public PhysicsWorldTest {
 protected:
  void SetUp() override {
    PhysicsWorldTest::SetUp();
    installWorld();
    gCore->characterManager->load();
    // The heads the character set-up swaps in.
    std::vector<SpriteDbFile::Map> maps;
    for (const char* name : {"green_1", "male_5", "female_1", "meteor"}) {
      maps.push_back(Map(std::string("sprite/head/") + name, {Mode("side", {Frame(0, 0, 7, 7, 3, 6)})}));
    }
    sprites.use(std::move(maps));
    // Every character's body, without parts.
    for (const PlayableCharacter& c : gCore->characterManager->characters) {
      if (c.bodySprite == ResourceID() || RegisteredBody(c.bodySprite)) continue;
      bodies.emplace_back(c.bodySprite, CompositeSprite());
      RegisterTestResource(c.bodySprite, GetResourceName(c.bodySprite), bodies.back().second);
    }
  }
  bool RegisteredBody(ResourceID id) const {
    for (const auto& [body, sprite] : bodies) {
      if (body == id) return true;
    }
    return false;
  }
  void TearDown() override {
    sprites.uninstall();
    PhysicsWorldTest::TearDown();
  }

  const PlayableCharacter& character(int id) {
    return FindPlayableCharacter(gCore->characterManager->characters, static_cast<std::int16_t>(id));
  }

  InstalledSprites sprites;
  MobSpawner spawner;
  std::deque<std::pair<ResourceID, CompositeSprite>> bodies;
};

TEST_F(CharacterEntitiesTest, ThePlayersBodyIsFixed) {
  const EntityID id = spawner.createPlayerCharacter(32, GameSeed{}, {320.0, 300.0});
  Entity& e = GetEntity(id);
  EXPECT_EQ(std::string(e.name.c_str()), character(32).name);
  EXPECT_EQ(e.position, sf::Vector2<double>(320.0, 300.0));

  EXPECT_EQ(e.get<Health>().health, 20.0f);
  EXPECT_EQ(e.get<Health>().maxHealth, 20.0f);
  EXPECT_TRUE(e.get<Health>().hasBones);
  ASSERT_TRUE(e.has<Breather>());
  EXPECT_EQ(e.get<Breather>().maxBreath, 20.0f);
  EXPECT_TRUE(e.has<CompositeDriver>());
  EXPECT_TRUE(e.has<WorldObject>());
  EXPECT_TRUE(e.has<Effectable>());

  const Renderable& r = e.get<Renderable>();
  EXPECT_EQ(r.depth, 99);
  EXPECT_EQ(r.bodySize, sf::Vector2f(1.5f, 4.0f));
  EXPECT_FALSE(r.glowC);
  EXPECT_EQ(r.palette[0], sf::Color(0xf6a481ffu));  // the character's own skin

  const Inventory& inventory = e.get<Inventory>();
  EXPECT_EQ(inventory.size, 38);
  EXPECT_TRUE(inventory.sizedFlag);
  EXPECT_EQ(inventory.hotbarSize, 8);
  EXPECT_TRUE(inventory.limitPickup);
  EXPECT_EQ(inventory.pickupSlots, 33);
  EXPECT_EQ(inventory.quickbarSlot, 37);
  EXPECT_EQ(inventory.wornSlotsStart, 33);

  const Physics& p = e.get<Physics>();
  EXPECT_EQ(p.kind, 0);
  EXPECT_EQ(p.size, sf::Vector2f(0.7f, 2.4f));
  EXPECT_EQ(p.walkSpeed, 9.0f);
  EXPECT_EQ(p.tuningFactor, 4.0f);
  EXPECT_EQ(p.hitQuad.left, -0.4f);
  EXPECT_EQ(p.hitQuad.right, 0.4f);
  EXPECT_EQ(p.hitQuad.top, 2.9f);
  EXPECT_EQ(p.hitQuad.bottom, 0.1f);

  const Humanoid& h = e.get<Humanoid>();
  EXPECT_EQ(h.baseWindUp, 0.1f);
  EXPECT_EQ(h.baseRecovery, 0.05f);
  EXPECT_TRUE(h.isMale);
  EXPECT_FALSE(h.isVillager);
  EXPECT_EQ(e.get<Mob>().type, 32);
  EXPECT_EQ(e.get<Mob>().res[0], 1.0);
  EXPECT_EQ(e.get<Mob>().res[2], 1.0);
  EXPECT_FALSE(e.has<AIControl>());

  const std::vector<EvWieldItem> wields = PostedEvents<EvWieldItem>(spawner);
  ASSERT_EQ(wields.size(), 1u);
  EXPECT_EQ(wields[0].entity, id);
  EXPECT_EQ(wields[0].itemIndex, 0);

  // The same character twice: nothing is drawn at random.
  Entity& again = GetEntity(spawner.createPlayerCharacter(32, GameSeed{}, {320.0, 300.0}));
  EXPECT_EQ(again.get<Physics>().walkSpeed, p.walkSpeed);
  EXPECT_EQ(again.get<Renderable>().depth, 99);
}

TEST_F(CharacterEntitiesTest, GlowsAndUnknownIds) {
  Entity& glowing = GetEntity(spawner.createPlayerCharacter(264, GameSeed{}, {300.0, 300.0}));
  EXPECT_TRUE(glowing.get<Renderable>().glowC);
  EXPECT_EQ(glowing.get<Renderable>().glowValue, character(264).glowAmount);

  Entity& fallback = GetEntity(spawner.createPlayerCharacter(999, GameSeed{}, {300.0, 300.0}));
  EXPECT_EQ(std::string(fallback.name.c_str()), gCore->characterManager->characters.front().name);
}

TEST_F(CharacterEntitiesTest, ACharacterNpcIsAVillagerWithThePlayersBody) {
  CharacterNpcRequest request;
  request.position = {310.0, 305.0};
  request.characterId = 32;
  request.request.seed = 555;
  request.request.dialogueIndex = 3;
  const EntityID id = spawner.createCharacterNpc(request);
  Entity& e = GetEntity(id);
  EXPECT_EQ(e.position, sf::Vector2<double>(310.0, 305.0));
  EXPECT_EQ(e.get<Health>().health, 25.0f);
  EXPECT_EQ(e.get<Health>().maxHealth, 25.0f);
  EXPECT_EQ(e.get<Breather>().maxBreath, 20.0f);
  EXPECT_EQ(e.get<Inventory>().size, 38);
  EXPECT_EQ(e.get<Physics>().walkSpeed, 8.0f);
  EXPECT_EQ(e.get<Physics>().jumpSpeed, 13.2f);
  EXPECT_EQ(e.get<Physics>().tuningFactor, 4.0f);
  EXPECT_TRUE(e.get<Humanoid>().isVillager);
  EXPECT_EQ(e.get<Mob>().type, 16);
  ASSERT_TRUE(e.has<AIControl>());
  const AIControl& ai = e.get<AIControl>();
  EXPECT_TRUE(ai.friendly);
  Random random(555);
  EXPECT_EQ(ai.talkSeed, random.uniformInt(1, 0x7fffffff));
  EXPECT_EQ(ai.talkCount, 3);
}

}  // namespace
}  // namespace tq::test

// Items, gibs and block particles made by the event pump from their events.

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "renderer/installed_sprites.h"
#include "renderer/sprite_fixtures.h"
#include "scene/support/placing_world.h"
#include "system/support/null_item_factory.h"
#include "tq/common/random/crandom.h"
#include "tq/component/item.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/component/worldobject.h"
#include "tq/game/items/itemfactory.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicssystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/world/world.h"

namespace tq::test {
namespace {

const ResourceID kPick = GetResourceID("item/test_pick");

// Makes items as the game's factory would, and names them so that the test
// sees which aspects went into the name.
class NamingItemFactory final : public NullItemFactory {
 public:
  explicit NamingItemFactory(PlacingWorldTest* owner) : mOwner(owner) {}
  EntityID createItem(ResourceID info) override;
  EntityID createBlockItem(std::uint16_t type, bool wall) override;
  std::string generateItemName(std::span<const ItemAspect> aspects, Random&, const std::string& base) override {
    std::string name = base;
    for (ItemAspect a : aspects) name += "+" + std::to_string(static_cast<int>(a));
    return name;
  }
  std::vector<EntityID> made;
  std::vector<ItemAspect> innate;  // every new item starts with these

 private:
  PlacingWorldTest* mOwner;
};

class SpawnHandlersTest : public PlacingWorldTest {
 protected:
  void SetUp() override {
    PlacingWorldTest::SetUp();
    installWorld();
    world->bounds = sf::IntRect(256, 511, 256, 256);
    infos[kPick].name = "pick";
    SetItemFactoryForTests(&factory);
    SetSoundHookForTests([this](int sfx, double x, double y, float volume) {
      sounds.push_back(std::to_string(sfx) + " " + std::to_string(volume).substr(0, 3) + " at " +
                       std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)));
    });
    CSrand(11);
  }
  void TearDown() override {
    SetSoundHookForTests(nullptr);
    SetItemFactoryForTests(nullptr);
    sprites.uninstall();
    PlacingWorldTest::TearDown();
  }

  EntityID makeItem(const Item& it) {
    Entity& e = entities().createEntity();
    e.name = "unnamed";
    e.add(it);
    factory.made.push_back(e.id);
    return e.id;
  }
  Entity& E(EntityID id) { return entities().getEntity(id); }

  NamingItemFactory factory{this};
  InstalledSprites sprites;
  std::vector<std::string> sounds;

  friend class NamingItemFactory;
};

EntityID NamingItemFactory::createItem(ResourceID info) {
  Item it;
  it.itemBaseType = static_cast<int>(ItemBaseType::Item);
  it.itemInfoId = info;
  it.count = 1;
  it.energy = 3.0;
  for (ItemAspect a : innate) it.aspects.push_back(a);
  return static_cast<SpawnHandlersTest*>(mOwner)->makeItem(it);
}

EntityID NamingItemFactory::createBlockItem(std::uint16_t type, bool wall) {
  Item it;
  it.itemBaseType = static_cast<int>(ItemBaseType::Block);
  it.blockType = type;
  it.isWall = wall;
  it.count = 1;
  return static_cast<SpawnHandlersTest*>(mOwner)->makeItem(it);
}

// ---- SpawnItemBlock ----

TEST_F(SpawnHandlersTest, BlockItemsOutsideTheWorldLandOnItsNearestCell) {
  struct Case {
    double x, y;
    double wantX, wantY;
  };
  // Bounds: columns 256..511, rows 256..511.
  const Case cases[] = {
      {300.5, 300.5, 300.5, 300.5},     // inside: untouched
      {511.75, 256.25, 511.75, 256.25}, // inside, at the far edges
      {-40.0, 300.5, 256.0, 300.5},     // left
      {900.0, 300.5, 511.0, 300.5},     // right
      {300.5, 2000.0, 300.5, 511.0},    // above
      {600.0, -5.0, 511.0, 256.0},      // below and right
  };
  for (const Case& c : cases) {
    EvSpawnItemBlock ev;
    ev.type = 7;
    ev.wall = true;
    ev.count = 12;
    ev.x = c.x;
    ev.y = c.y;
    ev.vx = 1.5f;
    handle(ev);
    ASSERT_FALSE(factory.made.empty());
    Entity& made = E(factory.made.back());
    const std::string where = std::to_string(c.x) + "," + std::to_string(c.y);
    EXPECT_DOUBLE_EQ(made.position.x, c.wantX) << where;
    EXPECT_DOUBLE_EQ(made.position.y, c.wantY) << where;
    EXPECT_EQ(made.get<Item>().count, 12) << where;
    EXPECT_EQ(made.get<Item>().blockType, 7) << where;
    EXPECT_TRUE(made.get<Item>().isWall) << where;
    EXPECT_EQ(receiver.take(), std::vector<std::string>{"SpawnItemBlock"}) << where;
  }
  EXPECT_EQ(factory.made.size(), std::size(cases));
}

// ---- SpawnItemOther ----

TEST_F(SpawnHandlersTest, OtherItemsAreMadeOneByOneAndRenamedFromTheirAspect) {
  EvSpawnItemOther ev;
  ev.itemInfoID = kPick;
  ev.count = 3;
  ev.x = 1000.0;  // clamped like block items
  ev.y = 300.5;
  ev.aspect = ItemAspect::Perfect;
  handle(ev);

  ASSERT_EQ(factory.made.size(), 3u);
  for (EntityID id : factory.made) {
    EXPECT_EQ(E(id).get<Item>().count, 1);
    EXPECT_DOUBLE_EQ(E(id).position.x, 511.0);
    EXPECT_EQ(E(id).name.str(), "pick+17");
  }
  EXPECT_EQ(receiver.take(), std::vector<std::string>{"SpawnItemOther"});

  // None asked for: nothing made, still broadcast.
  ev.count = 0;
  handle(ev);
  EXPECT_EQ(factory.made.size(), 3u);
  EXPECT_EQ(receiver.take(), std::vector<std::string>{"SpawnItemOther"});

  // No item type: refused and kept from the receivers.
  ev.count = 1;
  ev.itemInfoID = ResourceID();
  handle(ev);
  EXPECT_EQ(factory.made.size(), 3u);
  EXPECT_TRUE(logged("SpawnItemOther got invalid item!"));
  EXPECT_TRUE(receiver.take().empty());
}

TEST_F(SpawnHandlersTest, AnAspectIsAddedOnceToARoomyListAndTheNameIsAlwaysComposed) {
  using A = ItemAspect;
  struct Case {
    const char* name;
    std::vector<A> innate;
    A aspect;
    std::vector<A> want;
    double energy;
    std::string itemName;
  };
  const std::vector<A> eight = {A::Defective, A::Perfect, A::Energised, A::Defective,
                                A::Perfect,   A::Energised, A::Defective, A::Perfect};
  const Case cases[] = {
      {"new aspect", {A::Defective}, A::Perfect, {A::Defective, A::Perfect}, 3.0, "pick+16+17"},
      {"already there", {A::Perfect}, A::Perfect, {A::Perfect}, 3.0, "pick+17"},
      {"energised doubles the charge", {}, A::Energised, {A::Energised}, 6.0, "pick+31"},
      {"energised already there", {A::Energised}, A::Energised, {A::Energised}, 3.0, "pick+31"},
      {"list full", eight, A::Energised, eight, 3.0, "pick+16+17+31+16+17+31+16+17"},
      {"no aspect: the factory's name", {A::Perfect}, A::None, {A::Perfect}, 3.0, "unnamed"},
  };
  for (const Case& c : cases) {
    factory.innate = c.innate;
    factory.made.clear();
    EvSpawnItemOther ev;
    ev.itemInfoID = kPick;
    ev.x = 300.5;
    ev.y = 300.5;
    ev.aspect = c.aspect;
    handle(ev);
    ASSERT_EQ(factory.made.size(), 1u) << c.name;
    const Item& it = E(factory.made[0]).get<Item>();
    EXPECT_EQ(std::vector<A>(it.aspects.begin(), it.aspects.end()), c.want) << c.name;
    EXPECT_DOUBLE_EQ(it.energy, c.energy) << c.name;
    EXPECT_EQ(E(factory.made[0]).name.str(), c.itemName) << c.name;
  }
}

// ---- SpawnBlockParticles ----

TEST_F(SpawnHandlersTest, BlockParticlesNeedParticlesOnAndAVisibleColourAndAreNeverBroadcast) {
  struct Case {
    bool particles;
    std::uint8_t alpha;
    bool spawns;
  };
  for (const Case c : {Case{true, 0, false}, Case{false, 255, false}, Case{true, 255, true}}) {
    gCore->graphicsSettings.enableParticles = c.particles;
    physics().mParticles = PhysicsParticleRing{};
    EvSpawnBlockParticles ev;
    ev.count = 16;
    ev.x = 300;
    ev.y = 310;
    ev.r = 10;
    ev.g = 20;
    ev.b = 30;
    ev.a = c.alpha;
    handle(ev);
    const PhysicsParticleRing& ring = physics().mParticles;
    EXPECT_EQ(ring.count > 0, c.spawns) << int(c.alpha) << c.particles;
    for (std::size_t i = 0; i < ring.count; ++i) {
      const PhysicsParticle& p = ring.slots[i];
      EXPECT_EQ(p.colour, sf::Color(10, 20, 30, 255));
      EXPECT_GE(p.position.x, 300.0);
      EXPECT_LT(p.position.x, 301.0);
      EXPECT_GE(p.position.y, 310.0);
      EXPECT_LT(p.position.y, 311.0);
    }
    EXPECT_TRUE(receiver.take().empty());
  }
}

// ---- SpawnGib ----

class SpawnGibTest : public SpawnHandlersTest {
 protected:
  void SetUp() override {
    SpawnHandlersTest::SetUp();
    SetItemFactoryForTests(nullptr);  // gibs come from the game's own factory
    std::vector<SpriteDbFile::Map> maps;
    for (const std::string& name : gibNames()) maps.push_back(Map(name, {Mode("wrld", {Frame(0, 0, 4, 4)})}));
    sprites.use(maps);
    gCore->graphicsSettings.enableParticles = true;
  }
  static std::vector<std::string> gibNames() {
    std::vector<std::string> names;
    for (int i = 1; i <= 8; ++i) names.push_back("sprite/gib/" + std::to_string(i));
    for (const char* set : {"l", "om", "m"}) {
      for (int i = 1; i <= 4; ++i) names.push_back(std::string("sprite/gib/") + set + std::to_string(i));
    }
    return names;
  }

  // Spawns one gib and answers it.
  Entity& gib(std::uint8_t type, bool bones = true, std::uint32_t colour = 0x80402010u) {
    EvSpawnGib ev;
    ev.x = 320.25;
    ev.y = 330.5;
    ev.vx = -3.0f;
    ev.vy = 9.0f;
    ev.type = type;
    ev.bones = bones;
    ev.bloodColour = colour;
    // The event log names the new gib.
    pump.setShowSystemMessages(true);
    log.clear();
    handle(ev);
    pump.setShowSystemMessages(false);
    EXPECT_EQ(receiver.take(), std::vector<std::string>{"SpawnGib"});
    unsigned id = 0;
    for (const std::string& line : log.lines()) {
      const std::size_t at = line.find("Gib ID = ID(");
      if (at != std::string::npos) id = static_cast<unsigned>(std::stoul(line.substr(at + 12)));
    }
    EXPECT_NE(id, 0u);
    return entities().getEntity(EntityID(id));
  }
  static std::string SpriteName(Entity& e) { return GetResourceName(e.get<SpriteDriver>().spriteId); }
};

TEST_F(SpawnGibTest, WithoutParticlesNoGibIsMadeAndNoReceiverHearsOfIt) {
  gCore->graphicsSettings.enableParticles = false;
  const int before = entities().entityCount();
  EvSpawnGib ev;
  ev.x = 320.0;
  ev.y = 330.0;
  handle(ev);
  EXPECT_EQ(entities().entityCount(), before);
  EXPECT_TRUE(receiver.take().empty());
  EXPECT_TRUE(sounds.empty());
}

TEST_F(SpawnGibTest, ConsecutiveGibsOfASetTakeItsSpritesInTurn) {
  struct Case {
    std::uint8_t type;
    const char* prefix;
    int size;
  };
  for (const Case c : {Case{0, "sprite/gib/", 8}, Case{7, "sprite/gib/", 8}, Case{1, "sprite/gib/l", 4},
                       Case{2, "sprite/gib/om", 4}, Case{3, "sprite/gib/m", 4}}) {
    std::vector<int> numbers;
    for (int i = 0; i < c.size + 1; ++i) {
      const std::string name = SpriteName(gib(c.type));
      ASSERT_EQ(name.rfind(c.prefix, 0), 0u) << name;
      numbers.push_back(std::stoi(name.substr(std::string(c.prefix).size())));
    }
    // Each sprite of the set once, in order, then round again.
    for (int i = 1; i < c.size + 1; ++i) EXPECT_EQ(numbers[i], numbers[i - 1] % c.size + 1) << int(c.type);
  }
}

TEST_F(SpawnGibTest, AGibFadesWithItsTypeFliesFromItsPlaceAndIsColouredInItsBlood) {
  const sf::Color blood(0x80, 0x40, 0x20, 0x10);
  const sf::Color light(140, 70, 35, 0x10);  // brightened by 0.1, alpha kept
  for (const bool bones : {true, false}) {
    Entity& e = gib(3, bones);
    EXPECT_DOUBLE_EQ(e.position.x, 320.25);
    EXPECT_DOUBLE_EQ(e.position.y, 330.5);
    ASSERT_TRUE(e.has<Physics>());
    EXPECT_TRUE(e.get<Physics>().hasPendingVelocity);
    EXPECT_EQ(e.get<Physics>().pendingVelocity, sf::Vector2f(-3.0f, 9.0f));
    const WorldObject& object = e.get<WorldObject>();
    EXPECT_TRUE(object.decays);
    EXPECT_TRUE(object.isCorpse);
    EXPECT_EQ(object.decayKind, 3);
    EXPECT_GE(object.decayTime, 6.0);
    EXPECT_LE(object.decayTime, 8.0);

    const Renderable& r = e.get<Renderable>();
    EXPECT_EQ(r.palette[0], blood);
    EXPECT_EQ(r.palette[1], light);
    EXPECT_TRUE(r.paletteOverride[0] && r.paletteOverride[1]);
    EXPECT_FLOAT_EQ(r.paletteVectors[0].x, 0x80 / 255.0f);
    // Bones keep two colours; boneless gibs lighten two more.
    EXPECT_EQ(r.paletteOverride[2], !bones);
    EXPECT_EQ(r.paletteOverride[3], !bones);
    if (!bones) {
      EXPECT_EQ(r.palette[2], sf::Color(210, 105, 52, 0x10));
      EXPECT_EQ(r.palette[3], sf::Color(224, 112, 56, 0x10));
    }
  }
}

TEST_F(SpawnGibTest, TheSplatSoundAndItsVolumeFollowTheType) {
  const std::pair<std::uint8_t, const char*> cases[] = {
      {1, "124 1.0 at 320,330"}, {2, "124 1.0 at 320,330"}, {3, "122 1.0 at 320,330"},
      {0, "122 0.5 at 320,330"}, {9, "122 0.5 at 320,330"}};
  for (const auto& [type, want] : cases) {
    sounds.clear();
    gib(type);
    EXPECT_EQ(sounds, std::vector<std::string>{want}) << int(type);
  }
}

}  // namespace
}  // namespace tq::test

// Item entities: what creation builds (disabled, at the origin), the
// fallbacks and their warnings, the presentation a loose item gets when it
// enters the world and what leaving takes away, and the draws that stay
// reproducible during generation.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "renderer/installed_sprites.h"
#include "renderer/sprite_fixtures.h"
#include "support/capture_logger.h"
#include "system/support/core_fixture.h"
#include "tq/common/random/crandom.h"
#include "tq/common/gameerror.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/effectable.h"
#include "tq/component/item.h"
#include "tq/component/renderable.h"
#include "tq/component/shape.h"
#include "tq/component/simplesprite.h"
#include "tq/component/spritedriver.h"
#include "tq/component/worldobject.h"
#include "tq/game/objects/entitysetup.h"
#include "tq/game/items/itementities.h"
#include "tq/game/items/itemfactory.h"
#include "tq/game/items/itemglobals.h"
#include "tq/game/items/itemmanager.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/sprites/spriteloader.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"

namespace tq {
namespace {

using test::Code;
using test::Frame;
using test::LogCapture;

// A mode whose every frame carries the points (x, y pixels from the frame's
// top-left corner).
SpriteDbFile::Mode ModeWithPoints(const char* name, std::vector<std::pair<int, int>> points,
                                  std::int16_t originX = 4, std::int16_t originY = 8) {
  SpriteDbFile::Mode mode = test::Mode(name, {Frame(0, 0, 8, 8, originX, originY)}, 10,
                                       static_cast<std::uint8_t>(points.size()));
  for (std::size_t i = 0; i < points.size(); ++i) {
    mode.frames[0].header.pivots[2 * i] = static_cast<std::int16_t>(points[i].first);
    mode.frames[0].header.pivots[2 * i + 1] = static_cast<std::int16_t>(points[i].second);
  }
  return mode;
}

SpriteDbFile::Map ItemMap(const std::string& name, std::vector<SpriteDbFile::Mode> modes) {
  return test::Map(name, std::move(modes));
}

struct Streamed {
  std::vector<EvApplyStatusEffect> effects;
};

Streamed Drain(EventStreamer& streamer) {
  Streamed out;
  streamer.toggleWriteBuffer();
  EventInput& in = streamer.readInput();
  while (in.peek() != EventInput::kEnd) {
    const auto kind = static_cast<EventType>(in.get());
    EXPECT_EQ(in.get(), 0) << "delay";
    alignas(16) unsigned char bytes[512];
    ReadEventBody(in, kind, bytes);
    if (kind == EvApplyStatusEffect::kKind) out.effects.push_back(*reinterpret_cast<EvApplyStatusEffect*>(bytes));
  }
  in.clear();
  in.releaseConsumed();
  return out;
}

struct FlameCall {
  int point;
  EntityID parent;
  int layer;
  float density;
  float size;
  float w;
  float h;
};

class ItemEntitiesTest : public test::CoreTest {
 protected:
  void SetUp() override {
    start();
    gCore->loadSystems();
    // No block table here: block items come without a picture.
    blockSprites = std::exchange(gCore->blockSprites, nullptr);
    gItemFactoryStreamer = &streamer;
    SetItemInfoLookupForTests([this](ResourceID id) -> const ItemInfo* {
      auto it = infos.find(id);
      return it == infos.end() ? nullptr : &it->second;
    });
    SetFireEmitterForTests([this](EntityID& out, int point, EntityID parent, int layer, float density, float size,
                                  float w, float h) {
      flames.push_back({point, parent, layer, density, size, w, h});
      out = InvalidID;
    });
    addInfo("item/invalid", "sprite/item/invalid");
    useSprites({});
  }

  void TearDown() override {
    SetFireEmitterForTests(nullptr);
    SetItemInfoLookupForTests(nullptr);
    gItemFactoryStreamer = nullptr;
    if (gCore != nullptr) gCore->blockSprites = blockSprites;
    sprites.uninstall();
    CoreSystem::shutdown();
  }

  ItemInfo& addInfo(const std::string& name, const std::string& sprite) {
    ItemInfo& info = infos[GetResourceID(name)];
    info.id = GetResourceID(name);
    info.resourceName = name;
    info.name = name.substr(5);
    info.sprite = GetResourceID(sprite);
    return info;
  }

  // The sprite database: the maps given plus the invalid item's and the
  // item bubble's.
  void useSprites(std::vector<SpriteDbFile::Map> maps) {
    maps.push_back(ItemMap("sprite/item/invalid", {test::Mode("icon", {Frame(0, 0, 8, 8, 4, 8)})}));
    maps.push_back(ItemMap("sprite/effect/item_bubble", {test::Mode("wrld", {Frame(0, 0, 8, 8, 4, 4)})}));
    sprites.use(std::move(maps));
  }

  static Entity& E(EntityID id) { return gCore->entitySystem->getEntity(id); }
  static EntityID Make(const std::string& name) {
    EntityID id = InvalidID;
    CreateItem(id, GetResourceID(name));
    return id;
  }
  // Entities whose renderable hangs on the parent.
  static std::vector<EntityID> ChildrenOf(EntityID parent) {
    std::vector<EntityID> out;
    for (const Renderable& r : gCore->entitySystem->getComponentArray<Renderable>()) {
      if (r.hasParent && r.parent == parent) out.push_back(r.entityId);
    }
    return out;
  }

  std::map<ResourceID, ItemInfo> infos;
  std::vector<FlameCall> flames;
  EventStreamer streamer;
  BlockSpriteManager* blockSprites = nullptr;
  test::InstalledSprites sprites;
};

TEST_F(ItemEntitiesTest, CreatedItemIsDisabledAtTheOriginWithTheTypesValues) {
  ItemInfo& info = addInfo("item/lamp", "sprite/item/lamp");
  info.name = "A lamp whose name runs on beyond thirty-two characters";
  info.hasDurability = true;
  info.durability = info.maxDurability = 40.0;
  info.energy = 5.0;
  info.flaming = true;
  info.lostAtDeath = true;
  info.metalEffect = true;
  info.hasColour[2] = true;
  info.colour[2] = 0x11223344u;
  for (int i = 0; i < 3; ++i) info.aspects.push_back(ItemAspect::Energised);
  for (int i = 0; i < 7; ++i) info.aspects.push_back(static_cast<ItemAspect>(i + 1));
  useSprites({ItemMap("sprite/item/lamp", {test::Mode("icon", {Frame(0, 0, 8, 8, 4, 8)})})});

  const EntityID id = Make("item/lamp");
  ASSERT_NE(id, InvalidID);
  Entity& e = E(id);
  EXPECT_EQ(std::string(e.name.c_str()), info.name.substr(0, 32));
  EXPECT_EQ(e.position, sf::Vector2<double>(0.0, 0.0));

  const Item& item = e.get<Item>();
  EXPECT_TRUE(item.enabled);
  EXPECT_EQ(item.itemBaseType, static_cast<int>(ItemBaseType::Item));
  EXPECT_EQ(item.count, 1);
  EXPECT_EQ(item.itemInfoId, info.id);
  EXPECT_TRUE(item.hasDurability);
  EXPECT_EQ(item.durability, 40.0);
  EXPECT_EQ(item.maxDurability, 40.0);
  EXPECT_EQ(item.energy, 40.0);  // doubled for each of the three energised aspects
  EXPECT_EQ(item.maxEnergy, 5.0);
  EXPECT_EQ(item.aspects.size(), 8u);  // the first eight of ten
  EXPECT_EQ(item.aspects[7], static_cast<ItemAspect>(5));
  EXPECT_TRUE(item.pickupable);
  EXPECT_FLOAT_EQ(item.pickupDelay, 0.1f);
  EXPECT_TRUE(item.despawns);
  EXPECT_TRUE(item.flaming);
  EXPECT_TRUE(item.deathMarks[0]);  // lost at the player's death whatever is kept
  EXPECT_FALSE(item.isBucket);
  EXPECT_GE(item.seed, 0);
  EXPECT_LE(item.seed, 999999);

  // Nothing of it is in the world yet.
  EXPECT_FALSE(e.get<SpriteDriver>().enabled);
  EXPECT_EQ(e.get<SpriteDriver>().spriteId, info.sprite);
  EXPECT_FALSE(e.get<Renderable>().enabled);
  EXPECT_FALSE(e.get<Physics>().enabled);
  EXPECT_FALSE(e.get<WorldObject>().enabled);
  EXPECT_EQ(e.get<WorldObject>().serialType, 7);
  EXPECT_TRUE(e.get<Effectable>().enabled);
  EXPECT_FALSE(e.get<Effectable>().flammable);

  const Renderable& r = e.get<Renderable>();
  EXPECT_EQ(r.depth, 100);
  EXPECT_EQ(r.cullMargin, sf::Vector2f(2.0f, 2.0f));
  EXPECT_TRUE(r.shaderOption);
  EXPECT_TRUE(r.paletteOverride[2]);
  EXPECT_FALSE(r.paletteOverride[1]);
  EXPECT_EQ(r.palette[2], sf::Color(0x11, 0x22, 0x33, 0x44));
  EXPECT_FLOAT_EQ(r.paletteVectors[2].x, 0x11 / 255.0f);
  EXPECT_TRUE(r.inheritPalette);

  const Physics& body = e.get<Physics>();
  EXPECT_EQ(body.size, sf::Vector2f(1.0f, 1.0f));
  EXPECT_TRUE(body.pickupScan);
  EXPECT_TRUE(flames.empty());  // flames come only with the world
}

TEST_F(ItemEntitiesTest, BlockItemIsDisabledWithItsBlock) {
  const EntityID id = CreateBlockItem(7, true);
  ASSERT_NE(id, InvalidID);
  Entity& e = E(id);
  const Item& item = e.get<Item>();
  EXPECT_EQ(item.itemBaseType, static_cast<int>(ItemBaseType::Block));
  EXPECT_EQ(item.blockType, 7);
  EXPECT_TRUE(item.isWall);
  EXPECT_EQ(item.seed, 0);
  EXPECT_EQ(item.count, 1);
  EXPECT_TRUE(item.pickupable);
  EXPECT_TRUE(item.despawns);
  EXPECT_FALSE(e.get<SimpleSprite>().enabled);
  EXPECT_FALSE(e.get<Renderable>().enabled);
  EXPECT_FALSE(e.get<Physics>().enabled);
  EXPECT_FALSE(e.get<WorldObject>().enabled);
  EXPECT_EQ(e.get<WorldObject>().serialType, 7);
  EXPECT_FALSE(e.has<Effectable>());
  EXPECT_FALSE(e.has<SpriteDriver>());
}

TEST_F(ItemEntitiesTest, UnusableTypesFallBackToTheInvalidItem) {
  addInfo("item/no_map", "sprite/item/missing");
  addInfo("item/no_icon", "sprite/item/no_icon");
  addInfo("item/empty_icon", "sprite/item/empty_icon");
  useSprites({ItemMap("sprite/item/no_icon", {test::Mode("wrld", {Frame(0, 0, 8, 8)})}),
              ItemMap("sprite/item/empty_icon", {test::Mode("icon", {})})});
  const ResourceID invalid = GetResourceID("item/invalid");

  struct Case {
    const char* item;
    bool generating;
    ResourceID expected;
    const char* warning;  // empty: none
  };
  const std::vector<Case> cases = {
      {"item/unknown", false, invalid, "CreateItem: No item info for: item/unknown"},
      {"item/unknown", true, invalid, ""},
      {"item/no_map", false, invalid, "CreateItem: Item no_map (item/no_map) has invalid spritemap!"},
      {"item/no_map", true, invalid, ""},
      // A map without an icon shows its default sprite.
      {"item/no_icon", false, GetResourceID("item/no_icon"), ""},
      // An unusable sprite is reported even while generating.
      {"item/empty_icon", true, invalid, "CreateItem: Item item/empty_icon has invalid sprite in spritemap!"},
  };
  Random random(5);
  for (const Case& c : cases) {
    LogCapture log;
    EntityID id = InvalidID;
    {
      std::optional<ScopedWorldGenItems> generating;
      if (c.generating) generating.emplace(&random);
      CreateItem(id, GetResourceID(c.item));
    }
    ASSERT_NE(id, InvalidID) << c.item;
    EXPECT_EQ(E(id).get<Item>().itemInfoId, c.expected) << c.item;
    const std::string warning = c.warning;
    EXPECT_EQ(log.lines().size(), warning.empty() ? 0u : 1u) << c.item << " " << c.generating;
    if (!warning.empty() && !log.lines().empty()) {
      EXPECT_NE(log.lines()[0].find(warning), std::string::npos) << log.lines()[0];
    }
  }
}

TEST_F(ItemEntitiesTest, AnUnusableInvalidItemEndsTheFallbackWithAnError) {
  infos.erase(GetResourceID("item/invalid"));
  for (const char* name : {"item/unknown", "item/invalid"}) {
    LogCapture log;
    EXPECT_EQ(Make(name), InvalidID) << name;
    EXPECT_TRUE(log.contains("ERROR")) << name;
  }
}

TEST_F(ItemEntitiesTest, LightsAndFlarePoints) {
  ItemInfo& flare = addInfo("item/flare", "sprite/item/flare");
  flare.illuminates = true;
  flare.illuminationColour = 0xFFC070FFu;
  flare.hasFlare = true;
  flare.flareColour = 0x102030FFu;
  flare.flareRadius = 2.5f;
  ItemInfo& lamp = addInfo("item/lamp", "sprite/item/flare");
  lamp.illuminates = true;
  lamp.glowEffect = true;
  useSprites({ItemMap("sprite/item/flare", {ModeWithPoints("icon", {{4, 0}, {0, 8}, {6, 2}, {2, 2}}, 4, 8)})});

  const EntityID withFlare = Make("item/flare");
  const EntityID plain = Make("item/lamp");
  const Streamed events = Drain(streamer);
  ASSERT_EQ(events.effects.size(), 2u);
  const EvApplyStatusEffect& light = events.effects[0];
  EXPECT_EQ(light.target, withFlare);
  EXPECT_FALSE(light.notify);
  EXPECT_TRUE(light.innate);
  EXPECT_EQ(light.owner, InvalidID);
  EXPECT_EQ(light.effect.type, StatusEffectType::Illuminate);
  EXPECT_EQ(light.effect.durationType, EffectDuration::Permanent);
  EXPECT_EQ(light.effect.value, 3.0);
  EXPECT_EQ(light.effect.colour, sf::Color(0xFF, 0xC0, 0x70, 0xFF));
  EXPECT_TRUE(light.effect.flare);
  EXPECT_EQ(light.effect.glowColour, sf::Color(0x10, 0x20, 0x30, 0xFF));
  EXPECT_EQ(light.effect.illuminateFactor, 2.5);
  EXPECT_FALSE(events.effects[1].effect.flare);

  const auto& points = E(withFlare).get<Renderable>().lightPoints;
  ASSERT_EQ(points.size(), 4u);
  EXPECT_EQ(points[0], sf::Vector2f(0.0f, 1.0f));
  EXPECT_EQ(points[1], sf::Vector2f(-0.5f, 0.0f));
  EXPECT_EQ(points[2], sf::Vector2f(0.25f, 0.75f));
  EXPECT_TRUE(E(plain).get<Renderable>().lightPoints.empty());
  EXPECT_TRUE(E(plain).get<Renderable>().glowC);
  EXPECT_FLOAT_EQ(E(plain).get<Renderable>().glowValue, 0.35f);
}

TEST_F(ItemEntitiesTest, SpriteGlowLightsOnlyGlowingSprites) {
  addInfo("item/ember", "sprite/item/ember");
  addInfo("item/dull", "sprite/item/dull");
  SpriteDbFile::Map ember = ItemMap("sprite/item/ember", {test::Mode("icon", {Frame(0, 0, 8, 8)})});
  ember.header.emitStrength = 0.8f;
  ember.header.emitKeyColours[0] = 0xFF8000FFu;
  SpriteDbFile::Map dull = ItemMap("sprite/item/dull", {test::Mode("icon", {Frame(0, 0, 8, 8)})});
  dull.header.emitStrength = 0.0f;
  dull.header.emitKeyColours[0] = 0xFF8000FFu;
  useSprites({ember, dull});

  const EntityID glowing = Make("item/ember");
  const EntityID plain = Make("item/dull");
  const Streamed events = Drain(streamer);
  ASSERT_EQ(events.effects.size(), 1u);
  EXPECT_EQ(events.effects[0].target, glowing);
  EXPECT_EQ(events.effects[0].effect.value, 2.0);  // 4 x 0.5
  EXPECT_EQ(events.effects[0].effect.colour, sf::Color(0xFF, 0x80, 0x00, 0xFF));
  const Renderable& r = E(glowing).get<Renderable>();
  EXPECT_TRUE(r.glowA);
  EXPECT_FLOAT_EQ(r.glowValue, 0.8f);
  EXPECT_FLOAT_EQ(r.emitKeyColourVectors[0].y, 128 / 255.0f);
  EXPECT_FALSE(E(plain).get<Renderable>().glowA);
}

TEST_F(ItemEntitiesTest, BucketsArePaintedWithTheirFluid) {
  addInfo("item/bucket", "sprite/item/invalid");
  const EntityID id = Make("item/bucket");
  Entity& e = E(id);
  ASSERT_TRUE(e.get<Item>().isBucket);
  EXPECT_TRUE(e.get<Renderable>().paletteOverride[1]);
  EXPECT_EQ(e.get<Renderable>().palette[1], sf::Color(67, 67, 61, 255));

  struct Case {
    std::uint8_t fluid;
    sf::Color colour;
  };
  for (const Case& c : std::vector<Case>{{0, {104, 68, 252, 255}},
                                         {1, {48, 118, 76, 255}},
                                         {2, {247, 181, 45, 255}},
                                         {3, {255, 0, 255, 255}},
                                         {4, {113, 101, 74, 255}}}) {
    e.get<Item>().bucketFull = true;
    e.get<Item>().bucketFluid = c.fluid;
    UpdateBucketSprite(e);
    EXPECT_EQ(e.get<Renderable>().palette[1], c.colour) << int(c.fluid);
  }

  const EntityID other = Make("item/invalid");
  LogCapture log;
  UpdateBucketSprite(E(other));
  EXPECT_TRUE(log.contains("Non-bucket passed to UpdateBucketSprite"));
  EXPECT_FALSE(E(other).get<Renderable>().paletteOverride[1]);
}

TEST_F(ItemEntitiesTest, IntoTheWorldAndOut) {
  addInfo("item/stone", "sprite/item/invalid");
  EntityID item = InvalidID;
  SpawnItemInWorld(item, {10.0, 20.0}, 1.5f, -2.0f, GetResourceID("item/stone"));
  EntityID block = InvalidID;
  SpawnBlockItemInWorld(block, 3, {4.0, 5.0}, 0.5f, 0.0f, false, 12);

  struct Case {
    EntityID id;
    double raise;
  };
  for (const Case& c : {Case{item, 0.375}, Case{block, 0.1875}}) {
    Entity& e = E(c.id);
    EXPECT_TRUE(e.get<Renderable>().enabled);
    EXPECT_TRUE(e.get<Physics>().enabled);
    EXPECT_TRUE(e.get<WorldObject>().enabled);
    EXPECT_EQ(e.get<Renderable>().offset.y, c.raise);
    ASSERT_EQ(e.get<Renderable>().effects.size(), 1u);  // the bounce

    // The bubble: one layer below, attached, additive and lit.
    const std::vector<EntityID> children = ChildrenOf(c.id);
    ASSERT_EQ(children.size(), 1u);
    Entity& bubble = E(children[0]);
    EXPECT_EQ(std::string(bubble.name.c_str()), "effect (item bubble)");
    const Renderable& r = bubble.get<Renderable>();
    EXPECT_TRUE(r.enabled);
    EXPECT_EQ(r.depth, 99);
    EXPECT_EQ(r.attachPoint, -1);
    EXPECT_TRUE(r.killWithParent);
    EXPECT_EQ(r.offset, sf::Vector2<double>(-0.125, -0.25));
    EXPECT_TRUE(r.additive);
    EXPECT_TRUE(r.pointLight);
    EXPECT_EQ(r.pointLightRadius, 2.0f);
    EXPECT_EQ(sf::Color(r.pointLightColour), sf::Color(255, 255, 255, 47));
    EXPECT_EQ(bubble.get<SpriteDriver>().animation, Code("wrld"));
    EXPECT_EQ(bubble.get<SpriteDriver>().colour, sf::Color(16, 16, 16, 255));
    EXPECT_FALSE(bubble.has<Physics>());
  }
  EXPECT_EQ(E(item).position, sf::Vector2<double>(10.0, 20.0));
  EXPECT_EQ(E(item).get<Physics>().velocity, sf::Vector2f(1.5f, -2.0f));
  EXPECT_EQ(E(item).get<SpriteDriver>().animation, Code("icon"));
  EXPECT_EQ(E(item).get<Item>().count, 1);
  EXPECT_EQ(E(block).get<Item>().count, 12);
  EXPECT_TRUE(E(block).get<SimpleSprite>().enabled);

  Entity& e = E(item);
  e.get<Renderable>().scale = {-1.0f, 1.0f};  // mirrored while it lay there
  e.get<WorldObject>().attached = true;
  LogCapture log;
  DisableInWorld(item);
  DisableInWorld(item);  // already out: nothing more, and no complaint
  EXPECT_TRUE(log.lines().empty());
  EXPECT_FALSE(e.get<SpriteDriver>().enabled);
  EXPECT_FALSE(e.get<Renderable>().enabled);
  EXPECT_FALSE(e.get<Physics>().enabled);
  EXPECT_FALSE(e.get<WorldObject>().enabled);
  EXPECT_FALSE(e.get<WorldObject>().attached);
  EXPECT_EQ(e.get<Renderable>().scale, sf::Vector2f(1.0f, 1.0f));
  EXPECT_EQ(e.get<Renderable>().offset.y, 0.0);
  EXPECT_EQ(ChildrenOf(item).size(), 1u);  // the bubble stays with its item
}

TEST_F(ItemEntitiesTest, DebrisGetsNoPresentation) {
  const EntityID id = CreateBlockItem(3, false);
  E(id).get<WorldObject>().isDebris = true;
  EnableInWorld(id);
  EXPECT_TRUE(E(id).get<Renderable>().enabled);
  EXPECT_EQ(E(id).get<Renderable>().offset.y, 0.0);
  EXPECT_TRUE(E(id).get<Renderable>().effects.empty());
  EXPECT_TRUE(ChildrenOf(id).empty());
}

TEST_F(ItemEntitiesTest, AFlamePerIconPoint) {
  struct Case {
    const char* item;
    std::vector<int> points;
  };
  const std::vector<Case> cases = {
      {"item/torch", {0, 1, 2}},
      {"item/brand", {-1}},    // an icon without points burns as a whole
      {"item/no_icon", {0}},   // without an icon: one flame on point 0
  };
  for (const char* name : {"item/torch", "item/brand", "item/no_icon"}) {
    addInfo(name, std::string("sprite/") + name).flaming = true;
  }
  useSprites({ItemMap("sprite/item/torch", {ModeWithPoints("icon", {{4, 0}, {3, 1}, {5, 1}})}),
              ItemMap("sprite/item/brand", {test::Mode("icon", {Frame(0, 0, 8, 8)})}),
              ItemMap("sprite/item/no_icon", {test::Mode("wrld", {Frame(0, 0, 8, 8)})})});
  for (const Case& c : cases) {
    flames.clear();
    EntityID id = InvalidID;
    SpawnItemInWorld(id, {1.0, 1.0}, 0.0f, 0.0f, GetResourceID(c.item));
    std::vector<int> points;
    for (const FlameCall& call : flames) {
      points.push_back(call.point);
      EXPECT_EQ(call.parent, id);
      EXPECT_EQ(call.layer, 101);
      EXPECT_EQ(call.density, 0.5f);
      EXPECT_EQ(call.size, 3.5f);
      EXPECT_EQ(call.w, 0.2f);
      EXPECT_EQ(call.h, 0.2f);
    }
    EXPECT_EQ(points, c.points) << c.item;
  }
}

TEST_F(ItemEntitiesTest, UidsFollowTheGenerationSeed) {
  addInfo("item/coin", "sprite/item/invalid");
  auto generate = [](int seed) {
    Random random(seed);
    ScopedWorldGenItems generating(&random);
    return std::vector<int>{E(Make("item/coin")).get<Item>().seed, E(Make("item/coin")).get<Item>().seed};
  };
  const std::uint32_t cosmetic = CRandState();
  const std::vector<int> first = generate(77);
  EXPECT_EQ(generate(77), first);
  EXPECT_NE(first[0], first[1]);
  EXPECT_EQ(CRandState(), cosmetic);  // generation leaves the cosmetic source alone

  // Outside generation the cosmetic source draws.
  Make("item/coin");
  EXPECT_NE(CRandState(), cosmetic);
}

TEST_F(ItemEntitiesTest, SharedRandomDraws) {
  Random random(9);
  {
    ScopedWorldGenItems generating(&random);
    Random copy(9);
    EXPECT_EQ(RandomUpTo(0), 0);  // no draw
    EXPECT_EQ(RandomUpTo(10), copy.uniformInt(0, 10));
    EXPECT_EQ(RandomRealBetween(2.0, 4.0), 2.0 + copy.uniform() * 2.0);
  }
  const std::uint32_t state = CRandState();
  EXPECT_EQ(RandomUpTo(-3), 0);
  EXPECT_EQ(CRandState(), state);
  CSrand(4);
  const int expected = CRand() % 11;
  CSrand(4);
  EXPECT_EQ(RandomUpTo(10), expected);
}

TEST_F(ItemEntitiesTest, RectanglesFromSpriteMaps) {
  SpriteMap none;
  Physics body;
  body.areaRect = {1.0f, 2.0f, 3.0f, 4.0f};
  SetBodyRectsFromSpriteMap(body, none);
  EXPECT_EQ(body.hitQuad.left, 0.25f);
  EXPECT_EQ(body.hitQuad.right, 0.75f);
  EXPECT_EQ(body.hitQuad.top, 0.25f);
  EXPECT_EQ(body.hitQuad.bottom, -0.25f);
  EXPECT_EQ(body.areaRect, sf::FloatRect(1.0f, 2.0f, 3.0f, 4.0f));  // no hit rectangle: kept
  Renderable r;
  SetBoundsFromSpriteMap(r, none);
  EXPECT_EQ(std::vector<float>(r.glowRect, r.glowRect + 4), (std::vector<float>{0.25f, 0.25f, 0.5f, 0.5f}));

  SpriteMap map;
  map.hasColRect = true;
  map.colRect = {4, 8, 8, 16};
  map.hasHitRect = true;
  map.hitRect = {-8, 9, 16, 8};
  SetBodyRectsFromSpriteMap(body, map);
  EXPECT_EQ(body.hitQuad.left, 0.5f);
  EXPECT_EQ(body.hitQuad.right, 1.5f);
  EXPECT_EQ(body.hitQuad.top, -0.875f);
  EXPECT_EQ(body.hitQuad.bottom, -2.875f);
  EXPECT_EQ(body.areaRect, sf::FloatRect(-1.0f, -1.0f, 2.0f, 1.0f));
  SetBoundsFromSpriteMap(r, map);
  EXPECT_EQ(std::vector<float>(r.glowRect, r.glowRect + 4), (std::vector<float>{0.5f, -0.875f, 1.0f, 2.0f}));
}

TEST_F(ItemEntitiesTest, PlainSpriteEntities) {
  LogCapture log;
  EXPECT_EQ(CreateBasicSpriteEntity(GetResourceID("sprite/effect/none"), true, 1.0f, 1.0f), InvalidID);
  EXPECT_TRUE(log.contains("CreateBasicSpriteEntity: SpriteResource RES("));
  {
    Random random(1);
    ScopedWorldGenItems generating(&random);
    log.clear();
    EXPECT_EQ(CreateBasicSpriteEntity(GetResourceID("sprite/effect/none"), true, 1.0f, 1.0f), InvalidID);
    EXPECT_TRUE(log.lines().empty());
  }

  const EntityID sign = CreateBasicSpriteEntity(GetResourceID("sprite/effect/item_bubble"), true, 2.0f, 3.0f);
  ASSERT_NE(sign, InvalidID);
  EXPECT_EQ(E(sign).get<Renderable>().scale, sf::Vector2f(2.0f, 3.0f));
  EXPECT_EQ(E(sign).get<Renderable>().cullMargin, sf::Vector2f(2.0f, 3.0f));
  EXPECT_EQ(E(sign).get<Physics>().size, sf::Vector2f(2.0f, 3.0f));
  EXPECT_FALSE(E(sign).get<WorldObject>().enabled);

  EntityID shape = InvalidID;
  CreateShapeEntity(shape);
  EXPECT_TRUE(E(shape).get<Shape>().enabled);
  EXPECT_EQ(E(shape).get<Renderable>().scale, sf::Vector2f(8.0f, 8.0f));
  EXPECT_FALSE(E(shape).get<Renderable>().enabled);

  EXPECT_THROW(CreateSpriteDriver(GetResourceID("sprite/effect/none")), GameError);
}

}  // namespace
}  // namespace tq

// Plants put into a small world from a plant table of the test's own: where
// they stand or hang, the per-cell layer and size, names, health, the
// animation frame, light and glow, detail level and the spray emitters.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "physics/support/physics_world.h"
#include "game/warning_switch.h"
#include "renderer/installed_sprites.h"
#include "renderer/sprite_fixtures.h"
#include "support/capture_logger.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/statuseffect.h"
#include "tq/component/health.h"
#include "tq/component/particleemitter.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/component/worldobject.h"
#include "tq/game/objects/attachedplants.h"
#include "tq/game/items/itemfactory.h"
#include "tq/game/items/itemglobals.h"
#include "tq/physics/physicscomponent.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/system/resources/plantmanager.h"
#include "tq/world/vectorhash.h"
#include "tq/world/world.h"

namespace tq::test {
namespace {

struct Variation {
  int layer;
  sf::Vector2f size;
};

// What a cell's hashes should give: layer 95..98 or 199..202 and one of four
// sizes, worked out here from the hash alone.
Variation ExpectedVariation(int x, int y) {
  const std::uint32_t v = VectorHash(x, y) & 3u;
  const int base = (VectorHash(y, x) & 1u) != 0 ? 200 : 96;
  const sf::Vector2f sizes[4] = {{1.0f, 1.0f}, {1.1f, 0.9f}, {0.95f, 1.05f}, {0.9f, 0.9f}};
  return {base + static_cast<int>(v) - 1, sizes[v]};
}

class AttachedPlantsTest : public PhysicsWorldTest {
 protected:
  static constexpr int X = 300;
  static constexpr int Y = 300;

  void SetUp() override {
    PhysicsWorldTest::SetUp();
    blocks.simple("stone");
    blocks.fg("stone");
    installWorld();
    stone = blocks.id("stone");
    ASSERT_NE(gCore->plantManager, nullptr);
    gItemFactoryStreamer = &streamer;
    previousLevel = gCore->graphicsSettings.graphicsLevel;

    SpriteDbFile::Map lit = Map("sprite/wo/plant_glowcap", {Mode("wrld", {Lit()}, 10, 2)});
    SpriteDbFile::Map glowing = Map("sprite/wo/plant_shimmer", {Mode("wrld", {Frame(0, 0, 8, 8, 4, 8)})});
    glowing.header.emitStrength = 0.6f;
    glowing.header.emitKeyColours[0] = 0x40FF40FFu;
    SpriteDbFile::Map shelf = Map("sprite/wo/plant_shelf", {Mode("wrld", {Frame(0, 0, 8, 8, 4, 8)})});
    shelf.header.platformRects[0] = PixelRect(0, 0, 8, 2);
    SpriteDbFile::Map idle = Map("sprite/wo/plant_idle", {Mode("idle", Frames(4)), Mode("dead", Frames(1))});
    idle.header.defaultAnimation = Code("idle");
    sprites.use({Map("sprite/wo/plant_fern", {Mode("wrld", Frames(3))}),
                 Map("sprite/wo/plant_tuft", {Mode("wrld", Frames(1))}),
                 Map("sprite/wo/plant_vine", {Mode("wrld", Frames(1)), Mode("s___", Frames(1))}), lit, glowing, shelf,
                 idle});

    fern = addPlant(PlantType::Plant, "fern", "sprite/wo/plant_fern");
    tuft = addPlant(PlantType::Grass, "tall tuft", "sprite/wo/plant_tuft");
    vine = addPlant(PlantType::HangingPlant, "vine", "sprite/wo/plant_vine");
    shelfPlant = addPlant(PlantType::Mushroom, "shelf", "sprite/wo/plant_shelf");
    idlePlant = addPlant(PlantType::Flower, "idler", "sprite/wo/plant_idle");
  }

  void TearDown() override {
    gCore->graphicsSettings.graphicsLevel = previousLevel;
    gItemFactoryStreamer = nullptr;
    sprites.uninstall();
    PhysicsWorldTest::TearDown();
  }


  static std::vector<SpriteDbFile::Frame> Frames(int n) {
    return std::vector<SpriteDbFile::Frame>(static_cast<std::size_t>(n), Frame(0, 0, 8, 8, 4, 8));
  }

  // Origin (4, 8), points (6, 2) and (0, 8).
  static SpriteDbFile::Frame Lit() {
    SpriteDbFile::Frame frame = Frame(0, 0, 8, 8, 4, 8);
    const std::int16_t points[4] = {6, 2, 0, 8};
    for (int i = 0; i < 4; ++i) frame.header.pivots[i] = points[i];
    return frame;
  }

  unsigned addPlant(PlantType type, const std::string& desc, const std::string& sprite) {
    PlantInfo p;
    p.id = static_cast<int>(gCore->plantManager->plants.size()) + 1;
    p.type = type;
    p.desc = desc;
    p.species = desc;
    p.spriteName = sprite;
    p.sprite = GetResourceID(sprite);
    p.health = 3.0f;
    p.blood = sf::Color(10, 200, 30, 255);
    gCore->plantManager->plants.push_back(p);
    return static_cast<unsigned>(p.id);
  }

  PlantInfo& info(unsigned id) { return gCore->plantManager->plants[id - 1]; }

  void solid(int x, int y) {
    world->setBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), Block(stone));
  }

  // A standing plant at (x, y) on a fresh block below.
  EntityID plant(unsigned id, int x = X, int y = Y, float frac = 0.5f, int sizeKind = 0) {
    solid(x, y - 1);
    EntityID out = InvalidID;
    EXPECT_EQ(TryCreateAttachedPlant(out, x, y, id, frac, sizeKind), out);
    return out;
  }

  Entity& E(EntityID id) { return entities().getEntity(id); }

  std::vector<EvApplyStatusEffect> effects() { return PostedEvents<EvApplyStatusEffect>(streamer); }

  // The spray emitters that follow the plant.
  std::vector<EntityID> sprays(EntityID plantId) {
    std::vector<EntityID> found;
    for (Renderable& r : entities().getComponentArray<Renderable>()) {
      if (r.hasParent && r.parent == plantId) found.push_back(r.entityId);
    }
    return found;
  }

  std::uint16_t stone = 0;
  unsigned fern = 0, tuft = 0, vine = 0, shelfPlant = 0, idlePlant = 0;
  int previousLevel = 0;
  EventStreamer streamer;
  InstalledSprites sprites;
};

TEST_F(AttachedPlantsTest, UnknownIdsWarnWhateverTheSwitchAndMakeNothing) {
  const unsigned past = static_cast<unsigned>(gCore->plantManager->plants.size()) + 1;
  for (const bool warnings : {true, false}) {
    for (const unsigned id : {0u, past}) {
      SCOPED_TRACE(std::to_string(id) + (warnings ? " loud" : " quiet"));
      const WarningSwitch quiet(warnings);
      const std::size_t before = entities().getComponentArray<WorldObject>().size();
      LogCapture log;
      EntityID out = EntityID(77u);
      TryCreateAttachedPlant(out, X, Y, id, 0.5f, 0);
      EXPECT_EQ(out, InvalidID);
      EXPECT_EQ(log.count("TryCreateAttachedPlant: No plant of type ID(" + std::to_string(id) + ")"), 1);
      EXPECT_EQ(entities().getComponentArray<WorldObject>().size(), before);
    }
  }
}

TEST_F(AttachedPlantsTest, RefusedPlacementsReturnTheInvalidId) {
  EntityID out = EntityID(77u);
  TryCreateAttachedPlant(out, X, Y, fern, 0.5f, 0);
  EXPECT_EQ(out, InvalidID) << "nothing below to stand on";
  TryCreateAttachedPlant(out, X, Y, vine, 0.5f, 0);
  EXPECT_EQ(out, InvalidID) << "nothing above to hang from";

  info(fern).sprite = GetResourceID("sprite/wo/plant_missing");
  LogCapture log;
  EXPECT_EQ(plant(fern), InvalidID);
  EXPECT_TRUE(log.contains("Sprite sprite/wo/plant_missing doesn't exist"));
}

TEST_F(AttachedPlantsTest, StandingAndHangingPlantsAreAttachedPlants) {
  const EntityID standing = plant(fern);
  ASSERT_NE(standing, InvalidID);
  solid(X + 5, Y + 1);
  EntityID hanging = InvalidID;
  TryCreateAttachedPlant(hanging, X + 5, Y, vine, 0.5f, 0);
  ASSERT_NE(hanging, InvalidID);

  struct Case {
    EntityID id;
    int x;
    int anchorY;
    double y;
    unsigned plantId;
  };
  for (const Case& c : {Case{standing, X, Y - 1, Y, fern}, Case{hanging, X + 5, Y + 1, Y + 0.875, vine}}) {
    SCOPED_TRACE(c.plantId);
    Entity& e = E(c.id);
    EXPECT_DOUBLE_EQ(e.position.y, c.y);
    const WorldObject& object = e.get<WorldObject>();
    EXPECT_EQ(object.attachY, static_cast<std::uint32_t>(c.anchorY));
    EXPECT_TRUE(object.isPlant && object.passivelyAttacked && object.attached);
    EXPECT_FALSE(object.occupiesCell);
    EXPECT_EQ(object.plantId, c.plantId);
    EXPECT_EQ(object.serialType, kSerialPlant);
    EXPECT_FLOAT_EQ(e.get<Health>().health, 3.0f);
    EXPECT_EQ(e.get<Health>().bloodColour, sf::Color(10, 200, 30, 255).toInteger());
    EXPECT_TRUE(e.get<Health>().hasBones);
  }
  // A hanging plant shows "wrld", not its direction's animation.
  EXPECT_EQ(E(hanging).get<SpriteDriver>().animation, Code("wrld"));
}

TEST_F(AttachedPlantsTest, FracMovesThePlantInWholePixelsRoundingHalvesToEven) {
  struct Case {
    float frac;
    double x;  // within the cell
  };
  const std::vector<Case> cases = {
      {0.5f, 0.4375},   {0.0f, -0.0625},  {1.0f, 0.9375}, {0.5625f, 0.4375},  // 0.5 pixel rounds to 0
      {0.6875f, 0.6875}, {0.4375f, 0.4375}, {0.3125f, 0.1875},                // -1.5 rounds to -2
      {0.7f, 0.6875},
  };
  int x = X;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frac);
    x += 2;
    const EntityID id = plant(fern, x, Y, c.frac);
    ASSERT_NE(id, InvalidID);
    EXPECT_DOUBLE_EQ(E(id).position.x, x + c.x);
  }
}

TEST_F(AttachedPlantsTest, LayerAndSizeComeFromTheCellsHashes) {
  std::set<int> layers;
  for (int dx = 0; dx < 6; ++dx) {
    for (int dy = 0; dy < 6; ++dy) {
      const int x = X + dx;
      const int y = Y + 3 * dy;
      SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
      const EntityID id = plant(fern, x, y);
      ASSERT_NE(id, InvalidID);
      const Variation expected = ExpectedVariation(x, y);
      const Renderable& r = E(id).get<Renderable>();
      EXPECT_EQ(r.depth, expected.layer);
      EXPECT_EQ(r.scale, expected.size);
      EXPECT_EQ(E(id).get<WorldObject>().plantSize, 0);
      layers.insert(expected.layer);
    }
  }
  // The cells above reach every size, on both sides of the player (the two
  // hashes share their parity, so each size keeps to one side).
  EXPECT_EQ(layers.size(), 4u);
  EXPECT_TRUE(layers.contains(95) && layers.contains(202));

  // Swapped coordinates hash differently.
  world->clearChunk(1, 1);
  const EntityID a = plant(fern, X + 4, Y + 7);
  const EntityID b = plant(fern, X + 7, Y + 4);
  EXPECT_EQ(E(a).get<Renderable>().depth, ExpectedVariation(X + 4, Y + 7).layer);
  EXPECT_EQ(E(b).get<Renderable>().depth, ExpectedVariation(X + 7, Y + 4).layer);
}

TEST_F(AttachedPlantsTest, LargePlantsGrowByAQuarterUnlessTheyCarryPlatforms) {
  // A cell whose size variation is (1.1, 0.9).
  int x = X;
  while ((VectorHash(x, Y) & 3u) != 1u) ++x;
  struct Case {
    unsigned id;
    int sizeKind;
    sf::Vector2f scale;
    int plantSize;
  };
  const std::vector<Case> cases = {
      {fern, 1, {1.375f, 1.125f}, 1},
      {fern, 0, {1.1f, 0.9f}, 0},
      {fern, 2, {1.1f, 0.9f}, 0},        // other kinds change nothing
      {shelfPlant, 1, {1.0f, 1.0f}, 0},  // its platforms stay where drawn
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " kind " + std::to_string(c.sizeKind));
    world->clearChunk(1, 1);
    const EntityID id = plant(c.id, x, Y, 0.5f, c.sizeKind);
    ASSERT_NE(id, InvalidID);
    EXPECT_FLOAT_EQ(E(id).get<Renderable>().scale.x, c.scale.x);
    EXPECT_FLOAT_EQ(E(id).get<Renderable>().scale.y, c.scale.y);
    EXPECT_EQ(E(id).get<WorldObject>().plantSize, c.plantSize);
  }
}

TEST_F(AttachedPlantsTest, NamesAnimationFlagsAndDetailLevel) {
  info(fern).windAnim = true;
  info(tuft).pulseAnim = true;
  info(tuft).tuburAnim = true;
  struct Case {
    unsigned id;
    int x, y;
    const char* name;
    bool wind, pulse, tubur;
    int minLevel;
  };
  const std::vector<Case> cases = {
      {fern, X + 3, Y + 5, "fern", true, false, false, 2},       // x + y even
      {tuft, X + 3, Y + 6, "grass", false, true, true, 1},       // grass whatever its desc
      {fern, X + 3, Y + 8, "fern", true, false, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const EntityID id = plant(c.id, c.x, c.y);
    ASSERT_NE(id, InvalidID);
    Entity& e = E(id);
    EXPECT_EQ(std::string(e.name.c_str()), c.name);
    const Renderable& r = e.get<Renderable>();
    EXPECT_EQ(r.swayInWind, c.wind);
    EXPECT_EQ(r.pulse, c.pulse);
    EXPECT_EQ(r.breathe, c.tubur);
    EXPECT_EQ(e.mMinGraphicsLevel, c.minLevel);
  }
}

TEST_F(AttachedPlantsTest, AnimatedPlantsStartOnARandomFrameStillOnesOnFrameZero) {
  struct Case {
    unsigned id;
    const char* animation;
    int frames;
  };
  const std::vector<Case> cases = {{fern, "wrld", 3}, {tuft, "wrld", 1}, {idlePlant, "idle", 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.animation + std::to_string(c.frames));
    Random random(1234);
    Random expected = random;
    gWorldGenRandom = &random;
    const EntityID id = plant(c.id);
    gWorldGenRandom = nullptr;
    ASSERT_NE(id, InvalidID);
    const SpriteDriver& driver = E(id).get<SpriteDriver>();
    EXPECT_EQ(driver.animation, Code(c.animation));
    EXPECT_EQ(driver.playing, c.frames > 1);
    EXPECT_EQ(driver.frame, c.frames > 1 ? expected.uniformInt(0, c.frames - 1) : 0);
    // A still plant draws nothing.
    EXPECT_EQ(random.uniformInt(0, 1 << 30), expected.uniformInt(0, 1 << 30));
    world->clearChunk(1, 1);
  }
}

TEST_F(AttachedPlantsTest, LitPlantsPostTheirLightAndMarkTheirCell) {
  const unsigned glowcap = addPlant(PlantType::Mushroom, "glowcap", "sprite/wo/plant_glowcap");
  PlantInfo& lit = info(glowcap);
  lit.illuminates = true;
  lit.illuminationColour = sf::Color(20, 120, 250, 200);
  lit.illuminationRadius = 2.5;

  effects();
  const EntityID id = plant(glowcap);
  ASSERT_NE(id, InvalidID);
  const std::vector<EvApplyStatusEffect> posted = effects();
  ASSERT_EQ(posted.size(), 1u);
  const EvApplyStatusEffect& ev = posted[0];
  EXPECT_EQ(ev.target, id);
  EXPECT_EQ(ev.owner, InvalidID);
  EXPECT_FALSE(ev.notify);
  EXPECT_TRUE(ev.innate);
  EXPECT_EQ(ev.effect.type, StatusEffectType::Illuminate);
  EXPECT_EQ(ev.effect.durationType, EffectDuration::Permanent);
  EXPECT_DOUBLE_EQ(ev.effect.value, 3.0);
  EXPECT_EQ(ev.effect.colour, lit.illuminationColour);
  EXPECT_TRUE(ev.effect.flare);
  EXPECT_EQ(ev.effect.glowColour, lit.illuminationColour);
  EXPECT_DOUBLE_EQ(ev.effect.illuminateFactor, 2.5);

  const WorldObject& object = E(id).get<WorldObject>();
  EXPECT_TRUE(object.hasLightCell);
  EXPECT_EQ(object.lightX, X);
  EXPECT_EQ(object.lightY, Y);
  const auto& points = E(id).get<Renderable>().lightPoints;
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0], sf::Vector2f(0.25f, 0.75f));
  EXPECT_EQ(points[1], sf::Vector2f(-0.5f, 0.0f));

  // An unlit plant posts nothing and has no light cell.
  const EntityID dark = plant(fern, X + 2);
  EXPECT_TRUE(effects().empty());
  EXPECT_FALSE(E(dark).get<WorldObject>().hasLightCell);
  EXPECT_TRUE(E(dark).get<Renderable>().lightPoints.empty());
}

TEST_F(AttachedPlantsTest, GlowComesFromTheSpriteOrTheTable) {
  struct Case {
    const char* name;
    bool inherit, luminance, hasGlow, illuminates;
    bool spriteGlow, glow;
    float strength;
    int spriteLights;  // the sprite glow's light events
  };
  const std::vector<Case> cases = {
      {"inherited", true, false, false, false, true, false, 0.6f, 1},
      {"inherited, own strength", true, false, true, false, true, false, 0.8f, 1},
      {"inherited by a lit plant", true, false, false, true, true, false, 0.6f, 0},
      {"luminance", false, true, true, false, false, true, 0.8f, 0},
      {"none", false, false, true, false, false, false, 0.0f, 0},
  };
  int x = X;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const unsigned id = addPlant(PlantType::Flower, c.name, "sprite/wo/plant_shimmer");
    PlantInfo& p = info(id);
    p.inheritGlow = c.inherit;
    p.luminanceGlow = c.luminance;
    p.hasGlow = c.hasGlow;
    p.glow = c.hasGlow ? 0.8 : 0.5;
    p.illuminates = c.illuminates;
    p.illuminationRadius = 1.5;
    effects();
    x += 2;
    const EntityID e = plant(id, x);
    ASSERT_NE(e, InvalidID);
    const Renderable& r = E(e).get<Renderable>();
    EXPECT_EQ(r.glowA, c.spriteGlow);
    EXPECT_EQ(r.glowC, c.glow);
    EXPECT_FLOAT_EQ(r.glowValue, c.strength);
    int spriteLights = 0;
    for (const EvApplyStatusEffect& ev : effects()) {
      if (!ev.effect.flare) {
        ++spriteLights;
        EXPECT_DOUBLE_EQ(ev.effect.value, 4.0 * 1.5);
      }
    }
    EXPECT_EQ(spriteLights, c.spriteLights);
  }
}

TEST_F(AttachedPlantsTest, SpraysNeedTheGraphicsLevelAndRunOnlyUnderFluid) {
  const unsigned palus = addPlant(PlantType::Plant, "palus", "sprite/wo/plant_fern");
  info(palus).species = "palus_tubu";
  struct Case {
    const char* name;
    unsigned id;
    int level;
    bool wet;
    bool sprays, running;
  };
  const std::vector<Case> cases = {
      {"low level", palus, 1, true, false, false},
      {"dry", palus, 2, false, true, false},
      {"under fluid", palus, 2, true, true, true},
      {"other species", fern, 2, true, false, false},
  };
  FluidManager& fluids = *gCore->fluidManager;
  int x = X;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    x += 2;
    gCore->graphicsSettings.graphicsLevel = c.level;
    fluids.getChunk(0, 0).findCell(static_cast<unsigned>(x % 256), Y % 256)->amount = c.wet ? 7 : 0;
    const EntityID id = plant(c.id, x);
    ASSERT_NE(id, InvalidID);
    const std::vector<EntityID> found = sprays(id);
    if (!c.sprays) {
      EXPECT_TRUE(found.empty());
      continue;
    }
    ASSERT_FALSE(found.empty());
    for (EntityID spray : found) {
      EXPECT_EQ(E(spray).get<Renderable>().show, c.running);
      EXPECT_EQ(E(spray).get<ParticleEmitter>().enabled, c.running);
    }
  }
}

}  // namespace
}  // namespace tq::test

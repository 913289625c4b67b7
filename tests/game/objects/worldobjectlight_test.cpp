// How placed world objects live, burn and shine: health or indestructibility,
// forge smoke, flames and the environment reaction, the moonstone's glow, the
// light each casts and the cell it spreads from, glow and draw flags, the
// additive overlay, light beams and the detail level. Each step runs on an
// object placed in a small world, with the interaction kind the test gives.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "physics/support/physics_world.h"
#include "game/warning_switch.h"
#include "renderer/installed_sprites.h"
#include "renderer/sprite_fixtures.h"
#include "support/capture_logger.h"
#include "support/test_resources.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/statuseffect.h"
#include "tq/component/effectable.h"
#include "tq/component/health.h"
#include "tq/component/interactive.h"
#include "tq/component/particleemitter.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/component/worldobject.h"
#include "tq/game/items/itemfactory.h"
#include "tq/game/objects/placedobjects.h"
#include "tq/game/objects/worldobjectentities.h"
#include "tq/physics/physicscomponent.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/resources/resourcemanager.h"
#include "system/support/audio_fixture.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/world/worldobjectsystem.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/worldobjectinfo.h"

namespace tq::test {
namespace {

constexpr int kLayer = 150;

struct AmbientCall {
  EntityID entity;
  int kind;
  int x, y;
  bool operator==(const AmbientCall&) const = default;
};


// A frame with origin (4, 8) and the given points (pixels).
SpriteDbFile::Frame Pointed(std::vector<std::int16_t> points) {
  SpriteDbFile::Frame frame = Frame(0, 0, 8, 8, 4, 8);
  for (std::size_t i = 0; i < points.size(); ++i) frame.header.pivots[i] = points[i];
  return frame;
}

class WorldObjectLightTest : public PhysicsWorldTest {
 protected:
  static constexpr int X = 300;
  static constexpr int Y = 300;

  void SetUp() override {
    PhysicsWorldTest::SetUp();
    blocks.simple("stone");
    blocks.fg("stone");
    installWorld();
    stone = blocks.id("stone");
    gItemFactoryStreamer = &streamer;
    previousLevel = gCore->graphicsSettings.graphicsLevel;
    SetAmbientSourceHookForTests([this](EntityID e, int kind, int x, int y) { ambient.push_back({e, kind, x, y}); });

    const auto one = [](const char* name) { return Mode(name, {Frame(0, 0, 8, 8, 4, 8)}); };
    // The shown animation's first point lands half a block right of and
    // below the cell; the other animation's elsewhere.
    SpriteDbFile::Map torch = Map("sprite/wo/torch", {Mode("wrld", {Pointed({8, 12, 4, 8})}, 10, 2),
                                                      Mode("s___", {Pointed({0, 0})}, 10, 1)});
    SpriteDbFile::Map bounded = Map("sprite/wo/bounded", {one("wrld")});
    bounded.header.colRect = PixelRect(-8, -7, 8, 8);  // body centre (-0.5, 0.5)
    SpriteDbFile::Map glowing = Map("sprite/wo/glowing", {one("wrld")});
    glowing.header.emitStrength = 0.6f;
    glowing.header.emitKeyColours[0] = 0x40FF40FFu;
    SpriteDbFile::Map overlay = Map("sprite/wo/overlay", {one("wrld"), one("add_")});
    overlay.header.colRect = PixelRect(8, 4, 16, 8);
    SpriteDbFile::Map shelf = Map("sprite/wo/shelf", {one("wrld")});
    shelf.header.platformRects[0] = PixelRect(0, 0, 8, 2);
    sprites.use({Map("sprite/wo/plain", {one("wrld")}), torch, bounded, glowing, overlay,
                 Map("sprite/wo/overlay_unsized", {Mode("wrld", {Frame(0, 0, 0, 0)}), Mode("add_", {Frame(0, 0, 0, 0)})}),
                 shelf, Map("sprite/light/window_beam_1", {one("wrld")}), Map("sprite/light/window_beam_2", {one("wrld")}),
                 Map("sprite/light/small_beam", {one("wrld")})});
  }

  void TearDown() override {
    SetAmbientSourceHookForTests({});
    gCore->graphicsSettings.graphicsLevel = previousLevel;
    gItemFactoryStreamer = nullptr;
    sprites.uninstall();
    PhysicsWorldTest::TearDown();
  }

  // A type of the test's own showing "sprite/wo/plain", with the health the
  // loader gives a type that names none.
  WOInfo& type(const std::string& name = "wo/test_object", const char* sprite = "sprite/wo/plain") {
    WOInfo& info = types.emplace_back();
    info.id = GetResourceID(name);
    info.resourceName = name;
    info.name = "test object";
    info.sprite = GetResourceID(sprite);
    info.z = kLayer;
    info.health = 5.0;
    return info;
  }

  // The object standing at (x, y) on a fresh block, with an Interactive of
  // the kind unless it is 0, ready for the steps.
  WorldObjectBuild& place(const WOInfo& info, int x = X, int y = Y, WOType kind = WOType::Normal,
                          const char* animation = "wrld") {
    setCell(x, y - 1, stone);
    EntityID id = InvalidID;
    CreateStandingObject(id, x, y, info.sprite, info.z, 0, false);
    EXPECT_NE(id, InvalidID);
    Entity& e = entities().getEntity(id);
    if (kind != WOType::Normal) {
      Interactive interactive;
      interactive.kind = static_cast<int>(kind);
      e.add(interactive);
    }
    records.push_back(MakeWorldObject(info.id, x, y, x, y - 1));
    builds.push_back(WorldObjectBuild{e, info, records.back(), info.sprite, 1, Code(animation), {}, {x, y}});
    return builds.back();
  }

  Entity& E(EntityID id) { return entities().getEntity(id); }

  // The entities drawn attached to the object.
  std::vector<EntityID> children(EntityID parent) {
    std::vector<EntityID> found;
    for (Renderable& r : entities().getComponentArray<Renderable>()) {
      if (r.hasParent && r.parent == parent) found.push_back(r.entityId);
    }
    return found;
  }

  std::vector<EvApplyStatusEffect> lights() { return PostedEvents<EvApplyStatusEffect>(streamer); }

  std::uint16_t stone = 0;
  int previousLevel = 0;
  std::deque<WOInfo> types;
  std::deque<WorldObjectInfo> records;
  std::deque<WorldObjectBuild> builds;
  std::vector<AmbientCall> ambient;
  EventStreamer streamer;
  InstalledSprites sprites;
};

TEST_F(WorldObjectLightTest, ObjectsGetTheirTypesHealthUnlessIndestructibleOrAnInternalDoor) {
  struct Case {
    const char* name;
    bool indestructible;
    WOType kind;
    bool health;
  };
  const std::vector<Case> cases = {
      {"plain", false, WOType::Normal, true},
      {"chest", false, WOType::Chest, true},
      {"indestructible", true, WOType::Normal, false},
      {"internal door", false, WOType::IDoor, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WOInfo& info = type();
    info.indestructible = c.indestructible;
    WorldObjectBuild& build = place(info, X + 2 * n++, Y, c.kind);
    ApplyHealthOrIndestructible(build);
    Entity& e = build.entity;
    ASSERT_EQ(e.has<Health>(), c.health);
    EXPECT_EQ(e.get<WorldObject>().indestructible, !c.health);
    if (!c.health) continue;
    const Health& health = e.get<Health>();
    EXPECT_FLOAT_EQ(health.health, 5.0f);
    EXPECT_FLOAT_EQ(health.maxHealth, 5.0f);
    EXPECT_EQ(health.bloodColour, 0u);
    EXPECT_TRUE(health.hasBones);
  }
}

TEST_F(WorldObjectLightTest, ForgesSmokeFromGraphicsLevelTwo) {
  struct Case {
    const char* type;
    int level;
    float density;  // the emitter's; 0: no smoke
    float box[4];
  };
  const std::vector<Case> cases = {
      {"wo/forge_iron", 2, 1.0f, {-0.5f, 2.0f, 1.0f, 2.0f}},
      {"wo/forge_iron", 1, 0.0f, {}},
      {"wo/forge_cold", 2, 0.7f, {-0.5f, 1.0f, 1.0f, 1.0f}},
      {"wo/forge_silver_small", 2, 0.7f, {-0.5f, 1.0f, 1.0f, 1.0f}},
      {"wo/forge_cold", 0, 0.0f, {}},
      {"wo/forge_unknown", 2, 0.0f, {}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " level " + std::to_string(c.level));
    gCore->graphicsSettings.graphicsLevel = c.level;
    WorldObjectBuild& build = place(type(c.type), X + 2 * n++);
    AddForgeSmoke(build);
    const std::vector<EntityID> made = children(build.entity.id);
    ASSERT_EQ(made.size(), c.density > 0.0f ? 1u : 0u);
    if (made.empty()) continue;
    Entity& smoke = E(made[0]);
    EXPECT_EQ(std::string(smoke.name.c_str()), "smoke emitter");
    EXPECT_EQ(smoke.get<Renderable>().depth, kLayer + 1);
    EXPECT_EQ(smoke.get<Renderable>().attachPoint, -1);
    const ParticleEmitter& pe = smoke.get<ParticleEmitter>();
    EXPECT_FLOAT_EQ(pe.density, 0.0175f * c.density);
    EXPECT_FLOAT_EQ(pe.sizeStartMean, 0.0625f);
    EXPECT_FLOAT_EQ(pe.boxX, c.box[0]);
    EXPECT_FLOAT_EQ(pe.boxY, c.box[1]);
    EXPECT_FLOAT_EQ(pe.boxWidth, c.box[2]);
    EXPECT_FLOAT_EQ(pe.boxHeight, c.box[3]);
  }
}

TEST_F(WorldObjectLightTest, FlammableObjectsReactAndFlamingOnesBurn) {
  struct Case {
    const char* name;
    bool flammable, flaming;
    int flameSize;
    WOType kind;
    bool reacts;
    float size;  // the flame's; 0: none
    bool sound;
  };
  const std::vector<Case> cases = {
      {"inert", false, false, 1, WOType::Normal, false, 0.0f, false},
      {"flammable, not burning", true, false, 1, WOType::Normal, true, 0.0f, false},
      {"small flame", false, true, 0, WOType::Normal, true, 0.5f, false},
      {"medium flame", true, true, 1, WOType::Normal, true, 1.0f, true},
      {"internal door", true, true, 1, WOType::IDoor, false, 0.0f, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WOInfo& info = type();
    info.flammable = c.flammable;
    info.flaming = c.flaming;
    info.flameSize = c.flameSize;
    const int x = X + 2 * n++;
    WorldObjectBuild& build = place(info, x, Y, c.kind);
    ambient.clear();
    AddEnvironmentReactionAndFlames(build);
    const EntityID id = build.entity.id;
    EXPECT_EQ(E(id).get<Effectable>().flammable, c.reacts);
    const std::vector<AmbientCall> sounds = c.sound ? std::vector<AmbientCall>{{id, 1, x, Y}} : std::vector<AmbientCall>{};
    EXPECT_EQ(ambient, sounds);
    const std::vector<EntityID> made = children(id);
    ASSERT_EQ(made.size(), c.size > 0.0f ? 1u : 0u);
    if (made.empty()) continue;
    Entity& flame = E(made[0]);
    EXPECT_EQ(std::string(flame.name.c_str()), "fire emitter");
    EXPECT_EQ(flame.get<Renderable>().attachPoint, 0);
    EXPECT_EQ(flame.get<Renderable>().depth, kLayer + 1);
    const ParticleEmitter& pe = flame.get<ParticleEmitter>();
    const float box = c.size > 0.5f ? 0.15f : 0.1f;
    EXPECT_FLOAT_EQ(pe.density, 3.0f);
    EXPECT_FLOAT_EQ(pe.sizeStartMean, 0.375f * c.size);
    EXPECT_FLOAT_EQ(pe.boxWidth, box);
    EXPECT_FLOAT_EQ(pe.boxHeight, box);
  }
}

TEST_F(WorldObjectLightTest, MoonstonesGlowInTheirColourBrightenedWithWrappingChannels) {
  WOInfo& info = type("wo/test_moonstone");
  info.isMoonstone = true;
  info.illuminationColour = sf::Color(250, 100, 0, 255);
  WorldObjectBuild& build = place(info);
  AddMoonstoneGlow(build);
  const EntityID id = build.entity.id;
  EXPECT_EQ(ambient, (std::vector<AmbientCall>{{id, 3, X, Y}}));

  const std::vector<EntityID> made = children(id);
  ASSERT_EQ(made.size(), 1u);
  Entity& glow = E(made[0]);
  EXPECT_EQ(glow.get<Renderable>().depth, kLayer + 1);
  const ParticleEmitter& pe = glow.get<ParticleEmitter>();
  EXPECT_FLOAT_EQ(pe.density, 0.1f);
  EXPECT_FLOAT_EQ(pe.sizeStartMean, 0.375f * 0.8f);
  EXPECT_FLOAT_EQ(pe.boxWidth, 1.0f);
  EXPECT_FLOAT_EQ(pe.boxHeight, 1.0f);
  ParticleEmitter expected;
  expected.setColours({sf::Color(250, 100, 0, 128), sf::Color(4, 110, 10, 100), sf::Color(14, 120, 20, 64)}, 3);
  ASSERT_EQ(pe.rgbaFunction.size(), expected.rgbaFunction.size());
  for (std::size_t i = 0; i < pe.rgbaFunction.size(); ++i) {
    EXPECT_FLOAT_EQ(pe.rgbaFunction[i].second, expected.rgbaFunction[i].second) << i;
    for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(pe.rgbaFunction[i].first[k], expected.rgbaFunction[i].first[k]) << i;
  }

  // Not a moonstone: nothing.
  WorldObjectBuild& plain = place(type(), X + 2);
  ambient.clear();
  AddMoonstoneGlow(plain);
  EXPECT_TRUE(children(plain.entity.id).empty());
  EXPECT_TRUE(ambient.empty());
}

TEST_F(WorldObjectLightTest, InteractiveLightsShineWhiteAndOnlySomeKeepALightCell) {
  struct Case {
    const char* name;
    WOType kind;
    bool illuminates;
    bool flare;
    double value;  // 0: no light
    sf::Color colour;
    bool lightCell;
  };
  const sf::Color own(200, 40, 90, 180);
  const sf::Color white(255, 255, 255, 128);
  const std::vector<Case> cases = {
      {"chest", WOType::Chest, false, false, 16.0, white, false},
      {"crafter", WOType::Crafter, false, false, 16.0, white, false},
      {"halcyon heart", WOType::HalcyonHeart, false, false, 16.0, white, false},
      {"internal door", WOType::IDoor, false, false, 16.0, white, true},
      {"moon machine", WOType::MoonMachine, false, false, 16.0, white, true},
      {"chest of a flaring type: flare look, no flare", WOType::Chest, true, true, 16.0, white, false},
      {"lamp", WOType::Normal, true, false, 10.0, own, true},
      {"flaring lamp", WOType::Normal, true, true, 10.0, own, true},
      {"sign", WOType::Sign, false, false, 0.0, own, false},
      {"unlit", WOType::Normal, false, false, 0.0, own, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WOInfo& info = type();
    info.illuminates = c.illuminates;
    info.illuminationRadius = 2.5;
    info.illuminationColour = own;
    info.flare = c.flare;
    info.flareColour = sf::Color(10, 20, 30, 40);
    info.flareRadius = 3.0;
    WorldObjectBuild& build = place(info, X + 2 * n++, Y, c.kind);
    lights();
    AddObjectLight(build);
    const std::vector<EvApplyStatusEffect> posted = lights();
    EXPECT_EQ(build.entity.get<WorldObject>().hasLightCell, c.lightCell);
    ASSERT_EQ(posted.size(), c.value > 0.0 ? 1u : 0u);
    if (posted.empty()) continue;
    const EvApplyStatusEffect& event = posted[0];
    EXPECT_FALSE(event.notify);
    EXPECT_TRUE(event.innate);
    EXPECT_EQ(event.target, build.entity.id);
    EXPECT_EQ(event.owner, InvalidID);
    const StatusEffect& effect = event.effect;
    EXPECT_EQ(effect.type, StatusEffectType::Illuminate);
    EXPECT_EQ(effect.durationType, EffectDuration::Permanent);
    EXPECT_DOUBLE_EQ(effect.value, c.value);
    EXPECT_EQ(effect.colour, c.colour);
    EXPECT_EQ(effect.flare, c.flare && c.kind == WOType::Normal);
    EXPECT_EQ(effect.glowColour, c.flare ? sf::Color(10, 20, 30, 40) : StatusEffect().glowColour);
    EXPECT_DOUBLE_EQ(effect.illuminateFactor, c.flare ? 3.0 : 0.0);
  }
}

TEST_F(WorldObjectLightTest, FlarePointsComeFromTheShownSpriteAndPlaceTheLightCell) {
  struct Case {
    const char* name;
    const char* type;
    const char* sprite;
    const char* animation;
    bool flare;
    std::vector<sf::Vector2f> points;
    sf::Vector2i cell;  // from the object's cell
  };
  const std::vector<Case> cases = {
      // Halves round away from zero: 300.5 to 301, 299.5 to 300.
      {"flare", "wo/test_torch", "sprite/wo/torch", "wrld", true, {{0.5f, -0.5f}, {0.0f, 0.0f}}, {1, 0}},
      {"wall torch", "wo/torch_wall", "sprite/wo/torch", "wrld", true, {{0.5625f, -0.625f}, {0.0625f, -0.125f}},
       {1, -1}},
      {"the shown animation's points", "wo/test_torch", "sprite/wo/torch", "s___", true, {{-0.5f, 1.0f}}, {0, 1}},
      {"no points", "wo/test_torch", "sprite/wo/plain", "wrld", true, {}, {0, 0}},
      {"no flare: the body's centre", "wo/test_torch", "sprite/wo/bounded", "wrld", false, {}, {0, 1}},
      {"no flare: the drawn frame's centre", "wo/test_torch", "sprite/wo/torch", "wrld", false, {}, {0, 1}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WOInfo& info = type(c.type, c.sprite);
    info.illuminates = true;
    info.flare = c.flare;
    const int x = X + 2 * n++;
    WorldObjectBuild& build = place(info, x, Y, WOType::Normal, c.animation);
    AddObjectLight(build);
    const auto& points = build.entity.get<Renderable>().lightPoints;
    ASSERT_EQ(points.size(), c.points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
      EXPECT_FLOAT_EQ(points[i].x, c.points[i].x) << i;
      EXPECT_FLOAT_EQ(points[i].y, c.points[i].y) << i;
    }
    const WorldObject& object = build.entity.get<WorldObject>();
    EXPECT_TRUE(object.hasLightCell);
    EXPECT_EQ(object.lightX, x + c.cell.x);
    EXPECT_EQ(object.lightY, Y + c.cell.y);
  }
}

TEST_F(WorldObjectLightTest, AnUnlitObjectDropsItsEffectableWhenNothingWouldAffectIt) {
  struct Case {
    const char* name;
    bool flammable, inheritGlow, illuminates;
    WOType kind;
    bool kept;
  };
  const std::vector<Case> cases = {
      {"inert", false, false, false, WOType::Normal, false},
      {"flammable", true, false, false, WOType::Normal, true},
      {"inherits glow", false, true, false, WOType::Normal, true},
      {"lit", false, false, true, WOType::Normal, true},
      {"chest", false, false, false, WOType::Chest, true},
      {"flammable internal door: lit, never reacts", true, false, false, WOType::IDoor, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WOInfo& info = type();
    info.flammable = c.flammable;
    info.inheritGlow = c.inheritGlow;
    info.illuminates = c.illuminates;
    WorldObjectBuild& build = place(info, X + 2 * n++, Y, c.kind);
    AddEnvironmentReactionAndFlames(build);
    AddObjectLight(build);
    EXPECT_EQ(build.entity.has<Effectable>(), c.kept);
  }
}

TEST_F(WorldObjectLightTest, GlowAndDrawFlagsFollowTheType) {
  // Inherited glow: the sprite's own, its light when the type is not lit,
  // and the type's strength when it names one.
  WOInfo& inherits = type("wo/test_glowing", "sprite/wo/glowing");
  inherits.inheritGlow = true;
  inherits.illuminationRadius = 1.5;
  inherits.hasGlow = true;
  inherits.glow = 0.9;
  WorldObjectBuild& glowing = place(inherits);
  lights();
  AddGlowAndDrawFlags(glowing);
  const Renderable& g = glowing.entity.get<Renderable>();
  EXPECT_TRUE(g.glowA);
  EXPECT_FLOAT_EQ(g.glowValue, 0.9f);
  const std::vector<EvApplyStatusEffect> posted = lights();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_DOUBLE_EQ(posted[0].effect.value, 6.0);

  inherits.illuminates = true;
  inherits.hasGlow = false;
  WorldObjectBuild& lit = place(inherits, X + 2);
  AddGlowAndDrawFlags(lit);
  EXPECT_TRUE(lights().empty()) << "a lit type has its own light";
  EXPECT_FLOAT_EQ(lit.entity.get<Renderable>().glowValue, 0.6f) << "the sprite's strength";

  WOInfo& flags = type();
  flags.luminanceGlow = true;
  flags.glow = 0.2;
  flags.animatePulsing = true;
  flags.animatePlant = true;
  flags.animateSwinging = true;
  WorldObjectBuild& flagged = place(flags, X + 4);
  AddGlowAndDrawFlags(flagged);
  const Renderable& f = flagged.entity.get<Renderable>();
  EXPECT_TRUE(f.glowC);
  EXPECT_FLOAT_EQ(f.glowValue, 0.2f);
  EXPECT_TRUE(f.pulse && f.swayInWind && f.sway);
  EXPECT_FALSE(f.glowA);

  WorldObjectBuild& plain = place(type(), X + 6);
  AddGlowAndDrawFlags(plain);
  const Renderable& p = plain.entity.get<Renderable>();
  EXPECT_FALSE(p.glowA || p.glowC || p.pulse || p.swayInWind || p.sway || p.shaderOption);
}

TEST_F(WorldObjectLightTest, MetalObjectsShineExceptTheMoonMachineHasNoEmitter) {
  for (const char* name : {"wo/test_metal", "wo/moon_machine"}) {
    SCOPED_TRACE(name);
    WOInfo& info = type(name);
    info.metalEffect = true;
    WorldObjectBuild& build = place(info, X + 2 * static_cast<int>(types.size()));
    AddGlowAndDrawFlags(build);
    EXPECT_TRUE(build.entity.get<Renderable>().shaderOption);
    EXPECT_EQ(children(build.entity.id).size(), std::string(name) == "wo/moon_machine" ? 0u : 1u);
  }
}

TEST_F(WorldObjectLightTest, AnAddAnimationGivesAnAdditiveOverlay) {
  struct Case {
    const char* sprite;
    bool overlay;
    float bounds[4];
  };
  const std::vector<Case> cases = {
      {"sprite/wo/overlay", true, {1.0f, -0.375f, 2.0f, 1.0f}},
      {"sprite/wo/overlay_unsized", true, {0.25f, 0.25f, 0.5f, 0.5f}},
      {"sprite/wo/plain", false, {}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sprite);
    WorldObjectBuild& build = place(type("wo/test_overlay", c.sprite), X + 2 * n++);
    AddAdditiveOverlay(build);
    const std::vector<EntityID> made = children(build.entity.id);
    ASSERT_EQ(made.size(), c.overlay ? 1u : 0u);
    if (made.empty()) continue;
    Entity& child = E(made[0]);
    EXPECT_EQ(std::string(child.name.c_str()), "effect (additive)");
    EXPECT_EQ(child.get<SpriteDriver>().spriteId, GetResourceID(c.sprite));
    EXPECT_EQ(child.get<SpriteDriver>().colour, sf::Color(8, 16, 8, 255));
    const Renderable& r = child.get<Renderable>();
    EXPECT_TRUE(r.enabled) << "in the world";
    EXPECT_TRUE(r.additive);
    EXPECT_EQ(r.depth, kLayer - 1);
    EXPECT_EQ(r.attachPoint, -1);
    EXPECT_TRUE(r.killWithParent);
    EXPECT_TRUE(r.inheritScale);
    for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(r.glowRect[k], c.bounds[k]) << k;
  }
}

TEST_F(WorldObjectLightTest, WindowsPortcullisesAndLanternsCastBeams) {
  struct Case {
    const char* type;
    const char* beam;  // null: none
    sf::Vector2<double> offset;
    float intensity;
    bool daylight;
  };
  const std::vector<Case> cases = {
      {"wo/window_small_stone", "sprite/light/window_beam_1", {0.0, 0.0}, 0.5f, true},
      {"wo/window_small_wooden", "sprite/light/window_beam_1", {0.0, 0.0}, 0.5f, true},
      {"wo/window_medium_wooden", "sprite/light/window_beam_2", {0.0, 0.0}, 0.5f, true},
      {"wo/portcullis_round_fire", "sprite/light/window_beam_2", {0.0, -0.5}, 1.0f, false},
      {"wo/portcullis_round_torch", "sprite/light/window_beam_2", {0.0, -0.5}, 1.0f, false},
      {"wo/hanging_lantern", "sprite/light/small_beam", {0.0, -1.0}, 1.0f, false},
      {"wo/hanging_lamp", "sprite/light/small_beam", {0.0, -1.0}, 1.0f, false},
      {"wo/window_cathedral", nullptr, {}, 0.0f, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    WorldObjectBuild& build = place(type(c.type), X + 2 * n++);
    AddLightBeams(build);
    EXPECT_EQ(build.entity.get<WorldObject>().isWindow, c.daylight);
    const std::vector<EntityID> made = children(build.entity.id);
    ASSERT_EQ(made.size(), c.beam != nullptr ? 1u : 0u);
    if (made.empty()) continue;
    Entity& beam = E(made[0]);
    EXPECT_EQ(beam.get<SpriteDriver>().spriteId, GetResourceID(c.beam));
    const Renderable& r = beam.get<Renderable>();
    EXPECT_EQ(r.depth, kLayer);
    EXPECT_TRUE(r.lightSprite);
    EXPECT_EQ(r.ambientBoost, c.daylight);
    EXPECT_FLOAT_EQ(r.lightIntensity, c.intensity);
    EXPECT_EQ(r.cullMargin, sf::Vector2f(16.0f, 16.0f));
    EXPECT_TRUE(r.killWithParent);
    EXPECT_EQ(r.offset, c.offset);
  }
}

TEST_F(WorldObjectLightTest, AMissingBeamMapIsReportedOnlyWithWarnings) {
  int n = 0;
  for (const bool warnings : {true, false}) {
    WarningSwitch switched(warnings);
    WorldObjectBuild& build = place(type("wo/window_medium_stone"), X + 2 * n++);
    LogCapture log;
    AddLightBeams(build);
    EXPECT_EQ(log.count("CreateBasicSpriteEntity: SpriteResource light beam doesn't exist!"), warnings ? 1 : 0);
    EXPECT_TRUE(children(build.entity.id).empty());
  }
}

TEST_F(WorldObjectLightTest, PlainDecorationsAlternateDetailLevelsAndOthersAreAlwaysDrawn) {
  struct Case {
    const char* name;
    int dx;
    void (*change)(WOInfo&);
    WOType kind;
    int level;
  };
  const auto none = [](WOInfo&) {};
  const std::vector<Case> cases = {
      {"even cell", 0, none, WOType::Normal, 2},
      {"odd neighbour", 1, none, WOType::Normal, 1},
      {"lit", 2, [](WOInfo& i) { i.illuminates = true; }, WOType::Normal, 0},
      {"colliding", 4, [](WOInfo& i) { i.hasCollisionBox = true; }, WOType::Normal, 0},
      {"inherits glow", 6, [](WOInfo& i) { i.inheritGlow = true; }, WOType::Normal, 0},
      {"luminance glow", 8, [](WOInfo& i) { i.luminanceGlow = true; }, WOType::Normal, 0},
      {"flaming", 10, [](WOInfo& i) { i.flaming = true; }, WOType::Normal, 0},
      {"bones", 12, [](WOInfo& i) { i.id = GetResourceID("wo/bones"); }, WOType::Normal, 0},
      {"sign", 14, none, WOType::Sign, 0},
      {"carries a platform", 16, [](WOInfo& i) { i.sprite = GetResourceID("sprite/wo/shelf"); }, WOType::Normal, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WOInfo& info = type();
    c.change(info);
    WorldObjectBuild& build = place(info, X + c.dx, Y, c.kind);
    SetDetailLevel(build);
    EXPECT_EQ(build.entity.mMinGraphicsLevel, c.level);
  }

  // What earlier steps left on the object counts too.
  WorldObjectBuild& sensed = place(type(), X + 20);
  sensed.spriteSensorsMade = true;
  WorldObjectBuild& glowing = place(type(), X + 22);
  glowing.entity.get<Renderable>().glowA = true;
  WorldObjectBuild& shining = place(type(), X + 24);
  shining.entity.get<Renderable>().pointLight = true;
  WorldObjectBuild& delegated = place(type(), X + 26);
  delegated.entity.get<Renderable>().hasDelegate = true;
  for (WorldObjectBuild* build : {&sensed, &glowing, &shining, &delegated}) {
    SetDetailLevel(*build);
    EXPECT_EQ(build->entity.mMinGraphicsLevel, 0) << build->entity.get<WorldObject>().x;
  }
}

// The whole road: a burning wall lamp made from its placement record.
TEST_F(WorldObjectLightTest, ABurningLampIsLitFlamingAndAlwaysDrawn) {
  WOInfo& info = type("wo/test_lamp", "sprite/wo/torch");
  info.attachment = AttachmentType::Normal;
  info.flaming = true;
  info.illuminates = true;
  info.illuminationRadius = 2.0;
  info.flare = true;
  ASSERT_TRUE(RegisterTestResource(info.id, info.resourceName, info));
  setCell(X, Y - 1, stone);

  const EntityID id = CreateWorldObject(MakeWorldObject(info.id, X, Y, X, Y - 1));
  ASSERT_NE(id, InvalidID);
  Entity& e = E(id);
  EXPECT_TRUE(e.has<Health>());
  EXPECT_TRUE(e.get<Effectable>().flammable);
  EXPECT_EQ(ambient, (std::vector<AmbientCall>{{id, 1, X, Y}}));
  const std::vector<EvApplyStatusEffect> posted = lights();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_DOUBLE_EQ(posted[0].effect.value, 8.0);
  EXPECT_TRUE(posted[0].effect.flare);
  EXPECT_EQ(e.get<Renderable>().lightPoints.size(), 2u);
  EXPECT_EQ(e.get<WorldObject>().lightX, X + 1);
  EXPECT_EQ(e.get<WorldObject>().lightY, Y);
  EXPECT_EQ(e.mMinGraphicsLevel, 0);
  int flames = 0;
  for (const EntityID child : children(id)) flames += std::string(E(child).name.c_str()) == "fire emitter" ? 1 : 0;
  EXPECT_EQ(flames, 1);
}

// A removed fire takes its emitter with it: the object remembers that it
// registered one.
TEST_F(WorldObjectLightTest, ARemovedFireSilencesItsEmitter) {
  SoundManager& sounds = *gCore->soundManager;
  auto owned = std::make_unique<RecordingDevice>();
  owned->addBuffer("wav/r3/Fire_Normal_04");
  owned->addBuffer("wav/eat");
  sounds.setDevice(std::move(owned));
  sounds.mEnabled = true;
  SoundDataRow fire;
  fire.id = SFX_FIRE_SMALL;
  fire.name = "SFX_FIRE_SMALL";
  fire.effect.single = GetResourceID("wav/r3/Fire_Normal_04");
  const std::vector<SoundDataRow> table{fire};
  sounds.startUpWith(table);

  WOInfo& info = type();
  info.flammable = true;
  info.flaming = true;
  info.flameSize = 1;
  WorldObjectBuild& build = place(info);
  AddEnvironmentReactionAndFlames(build);
  Entity& object = build.entity;
  EXPECT_TRUE(object.get<WorldObject>().hasAmbientSound);
  AmbientCell& cell = *sounds.cellAt(X, Y);
  ASSERT_EQ(cell.loops.size(), 1u);

  // Taken into the layers as the update would, then removed.
  gCore->worldObjectSystem->registerObject(object, object.get<WorldObject>());
  object.get<WorldObject>().registered = true;
  object.disable<WorldObject>();
  EXPECT_TRUE(cell.emitters.empty());
  EXPECT_TRUE(cell.loops.empty());
  sounds.mEnabled = false;
  sounds.setDevice(MakeDefaultSoundDevice());
}

}  // namespace
}  // namespace tq::test

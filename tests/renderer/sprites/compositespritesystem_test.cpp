// The composite sprite system's part functions over a figure built by hand as
// the mob factory builds it: one entity per part with a sprite driver and a
// renderable linked to the composite, the composite's driver listing them.

#include "tq/renderer/sprites/compositespritesystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "renderer/support/entity_systems.h"
#include "support/capture_logger.h"
#include "tq/common/gameerror.h"
#include "tq/common/log.h"
#include "tq/component/compositedriver.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/renderer/sprites/spritesystem.h"
#include "tq/system/entity/entity.h"

namespace tq {
namespace {

using test::Code;
using test::LogCapture;

// What the part functions may change on one part.
struct PartState {
  FourCC animation;
  std::int32_t frame = 0;
  double clock = 0.0;
  double speed = 0.0;
  bool playing = false;
  bool playOnce = false;
  bool driverEnabled = false;
  std::size_t modes = 0;
  sf::Vector2f scale;
  double rotation = 0.0;
  bool show = false;
  bool spriteReplaced = false;
  bool flippedX = false;
  bool flippedY = false;

  bool operator==(const PartState&) const = default;
};

class CompositeParts : public test::EntitySystemsTest {
 protected:
  // A composite whose parts are named so, in part-index order.
  EntityID makeComposite(const std::vector<std::string>& names, const SpriteMap& map = SpriteMap()) {
    const EntityID body = makeEntity("body", {10.0, 20.0}).id;
    GetEntity(body).add(Renderable());
    CompositeDriver driver;
    for (std::size_t i = 0; i < names.size(); ++i) {
      Entity& part = makeEntity(names[i]);
      part.add(SpriteDriver(map));
      Renderable r;
      r.hasParent = true;
      r.parent = body;
      r.depth = 100 + static_cast<int>(i);
      part.add(r);
      CompositeDriver::SubDriver sub;
      sub.entity = part.id;
      driver.parts.push_back(sub);
      driver.partNames.insert(vek::fixed_string<32>(names[i]), static_cast<int>(i));
    }
    GetEntity(body).add(driver);
    return body;
  }

  CompositeDriver::SubDriver& record(EntityID body, int part) {
    return GetEntity(body).get<CompositeDriver>().parts[static_cast<std::size_t>(part)];
  }
  Entity& partEntity(EntityID body, int part) { return GetEntity(record(body, part).entity); }
  SpriteDriver& driver(EntityID body, int part) { return partEntity(body, part).get<SpriteDriver>(); }
  Renderable& renderable(EntityID body, int part) { return partEntity(body, part).get<Renderable>(); }

  PartState state(EntityID body, int part) {
    const SpriteDriver& d = driver(body, part);
    const Renderable& r = renderable(body, part);
    const CompositeDriver::SubDriver& s = record(body, part);
    return {d.animation, d.frame, d.clock, d.speed, d.playing, d.playOnce, d.enabled, d.spriteMap.modeList.size(),
            r.scale, r.rotation, r.show, s.spriteReplaced, s.flippedX, s.flippedY};
  }
};

// Every setter, with values that differ from a fresh part's.
const std::vector<std::pair<const char*, std::function<void(EntityID, int)>>>& Setters() {
  static const SpriteMap other = [] {
    SpriteMap map;
    map.addMode(Code("walk"), 0);
    return map;
  }();
  static const std::vector<std::pair<const char*, std::function<void(EntityID, int)>>> setters = {
      {"sprite", [](EntityID e, int i) { SetCompositePartSprite(e, i, other); }},
      {"animation", [](EntityID e, int i) { SetCompositePartAnimation(e, i, Code("jump")); }},
      {"frame", [](EntityID e, int i) { SetCompositePartFrame(e, i, 2); }},
      {"speed", [](EntityID e, int i) { SetCompositePartSpeed(e, i, 3.0); }},
      {"playing", [](EntityID e, int i) { SetCompositePartPlaying(e, i, true); }},
      {"play once", [](EntityID e, int i) { SetCompositePartPlayOnce(e, i, true, true); }},
      {"flipped", [](EntityID e, int i) { SetCompositePartFlipped(e, i, true); }},
      {"flip y", [](EntityID e, int i) { UpdateCompositePartFlipY(e, i); }},
      {"rotation", [](EntityID e, int i) { SetCompositePartRotation(e, i, 45.0); }},
      {"shown", [](EntityID e, int i) { SetCompositePartShown(e, i, false); }},
  };
  return setters;
}

// The getters' answers for a part that is not there.
void ExpectGetterDefaults(EntityID e, int part) {
  EXPECT_EQ(GetCompositePartAnimation(e, part), FourCC());
  EXPECT_EQ(GetCompositePartFrame(e, part), 0);
  EXPECT_FALSE(IsCompositePartFlipped(e, part));
  EXPECT_EQ(GetCompositePartRotation(e, part), 0.0);
  EXPECT_EQ(GetCompositePartEntity(e, part), InvalidID);
  EXPECT_EQ(GetCompositePartPoint(e, part, -1, {7.0, 8.0}), sf::Vector2<double>(7.0, 8.0));
}

TEST_F(CompositeParts, AnIndexOutsideThePartsChangesNothingAndSaysNothing) {
  const EntityID body = makeComposite({"torso", "head"});
  driver(body, 0).animation = Code("idle");
  driver(body, 1).animation = Code("idle");
  renderable(body, 1).rotation = 5.0;
  const PartState before0 = state(body, 0);
  const PartState before1 = state(body, 1);

  LogCapture log;
  for (const int index : {-1, -24, 2, 24}) {
    SCOPED_TRACE(index);
    for (const auto& [name, set] : Setters()) set(body, index);
    ExpectGetterDefaults(body, index);
  }
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
  EXPECT_EQ(state(body, 0), before0);
  EXPECT_EQ(state(body, 1), before1);
  // The defaults are not the parts' values.
  EXPECT_EQ(GetCompositePartAnimation(body, 1), Code("idle"));
  EXPECT_EQ(GetCompositePartRotation(body, 1), 5.0);
}

TEST_F(CompositeParts, AnEntityWithoutADriverWarnsOncePerCall) {
  const EntityID plain = makeEntity("rock").id;
  const std::string warning = "Entity " + [&] {
    std::ostringstream out;
    out << plain;
    return out.str();
  }() + " has no CompositeDriver!";

  LogCapture log;
  for (const auto& [name, set] : Setters()) {
    set(plain, 0);
    EXPECT_EQ(log.count(warning), 1) << name;
    log.clear();
  }
  ExpectGetterDefaults(plain, 0);
  EXPECT_EQ(log.count(warning), 6);
  log.clear();
  EXPECT_EQ(GetCompositePartIndex(plain, "torso"), -1);
  EXPECT_EQ(log.count(warning), 1);

  // A negative index answers before the driver is looked for.
  log.clear();
  for (const auto& [name, set] : Setters()) set(plain, -1);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(CompositeParts, PartIndicesComeFromTheNames) {
  const EntityID body = makeComposite({"torso", "head", "arm_front", "arm_back", "legs"});
  LogCapture log;
  EXPECT_EQ(GetCompositePartIndex(body, "torso"), 0);
  EXPECT_EQ(GetCompositePartIndex(body, "arm_back"), 3);
  EXPECT_EQ(GetCompositePartIndex(body, "legs"), 4);
  EXPECT_EQ(GetCompositePartIndex(body, "tail"), -1);
  EXPECT_EQ(GetCompositePartIndex(body, "arm"), -1) << "a prefix is another name";
  EXPECT_EQ(GetCompositePartIndex(body, ""), -1);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_THROW(GetCompositePartIndex(body, std::string(33, 'a')), std::runtime_error);
}

TEST_F(CompositeParts, SettersReachThePartsDriverAndRenderable) {
  const EntityID body = makeComposite({"torso", "head"});
  SpriteDriver& head = driver(body, 1);
  head.playing = false;
  head.playOnce = true;
  head.frame = 3;
  head.clock = 0.4;
  head.frameStart = 0.3;

  SetCompositePartAnimation(body, 1, Code("walk"));
  EXPECT_EQ(head.animation, Code("walk"));
  EXPECT_EQ(GetCompositePartAnimation(body, 1), Code("walk"));
  EXPECT_FALSE(head.playing) << "a stopped part stays stopped";
  EXPECT_FALSE(head.playOnce);
  EXPECT_EQ(head.frame, 0);
  EXPECT_EQ(head.clock, 0.0);
  EXPECT_EQ(head.frameStart, 0.0);

  SetCompositePartSpeed(body, 1, -1.5);
  SetCompositePartPlaying(body, 1, true);
  EXPECT_EQ(head.speed, -1.5);
  EXPECT_TRUE(head.playing);

  head.playing = false;
  SetCompositePartPlayOnce(body, 1, true, true);
  EXPECT_TRUE(head.playing);
  EXPECT_TRUE(head.playOnce);
  EXPECT_TRUE(head.playOnceFlag);
  SetCompositePartPlayOnce(body, 1, false, false);
  EXPECT_FALSE(head.playOnce);
  EXPECT_TRUE(head.playing);
  EXPECT_TRUE(head.playOnceFlag) << "only a once call sets the flag";

  head.frame = 6;
  EXPECT_EQ(GetCompositePartFrame(body, 1), 6);

  SetCompositePartRotation(body, 1, -30.0);
  SetCompositePartShown(body, 1, false);
  EXPECT_EQ(renderable(body, 1).rotation, -30.0);
  EXPECT_EQ(GetCompositePartRotation(body, 1), -30.0);
  EXPECT_FALSE(renderable(body, 1).show);

  EXPECT_EQ(GetCompositePartEntity(body, 1), record(body, 1).entity);
  // The torso was left alone.
  EXPECT_EQ(driver(body, 0).animation, FourCC());
  EXPECT_EQ(renderable(body, 0).rotation, 0.0);
  EXPECT_TRUE(renderable(body, 0).show);
}

TEST_F(CompositeParts, APartWhoseEntityIsGoneGivesDefaults) {
  const EntityID body = makeComposite({"torso", "head"});
  const EntityID head = record(body, 1).entity;
  entities().removeEntity(head, 0);
  entities().update();
  const SpriteDriver nullDriver = entities().getEntity(InvalidID).get<SpriteDriver>();
  const Renderable nullRenderable = entities().getEntity(InvalidID).get<Renderable>();

  for (const auto& [name, set] : Setters()) set(body, 1);
  EXPECT_EQ(GetCompositePartAnimation(body, 1), FourCC());
  EXPECT_EQ(GetCompositePartFrame(body, 1), 0);
  EXPECT_EQ(GetCompositePartRotation(body, 1), 0.0);
  EXPECT_EQ(GetCompositePartEntity(body, 1), InvalidID);
  EXPECT_EQ(GetCompositePartPoint(body, 1, -1, {7.0, 8.0}), sf::Vector2<double>(7.0, 8.0));
  EXPECT_TRUE(IsCompositePartFlipped(body, 1)) << "the flip is the composite's own record";
  // The stores' shared null records were not written through.
  EXPECT_EQ(entities().getEntity(InvalidID).get<SpriteDriver>().speed, nullDriver.speed);
  EXPECT_EQ(entities().getEntity(InvalidID).get<SpriteDriver>().animation, nullDriver.animation);
  EXPECT_EQ(entities().getEntity(InvalidID).get<Renderable>().rotation, nullRenderable.rotation);
  EXPECT_EQ(entities().getEntity(InvalidID).get<Renderable>().show, nullRenderable.show);
}

TEST_F(CompositeParts, FlipsMirrorOneOrBothAxes) {
  struct Case {
    bool flip;
    sf::Vector2f scaleBefore;
    sf::Vector2f scaleAfter;
  };
  const Case cases[] = {
      {true, {2.0f, 3.0f}, {-2.0f, -3.0f}},
      {true, {-2.0f, -3.0f}, {-2.0f, -3.0f}},
      {false, {-2.0f, -3.0f}, {2.0f, 3.0f}},
      {false, {2.0f, 3.0f}, {2.0f, 3.0f}},
  };
  const EntityID body = makeComposite({"torso"});
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.flip << " from " << c.scaleBefore.x << ", " << c.scaleBefore.y);
    renderable(body, 0).scale = c.scaleBefore;
    record(body, 0).flippedY = true;
    SetCompositePartFlipped(body, 0, c.flip);
    EXPECT_EQ(IsCompositePartFlipped(body, 0), c.flip);
    EXPECT_EQ(renderable(body, 0).scale, sf::Vector2f(c.scaleAfter.x, c.scaleBefore.y)) << "x only until flip y";
    UpdateCompositePartFlipY(body, 0);
    EXPECT_EQ(renderable(body, 0).scale, c.scaleAfter);
    EXPECT_FALSE(record(body, 0).flippedY);
  }
}

TEST_F(CompositeParts, ANewSpriteMapIsCopiedAndTheDriverReannounced) {
  const EntityID body = makeComposite({"torso", "head"});
  SpriteMap map;
  map.addMode(Code("walk"), 0);
  map.addMode(Code("jump"), 1);

  LogCapture log;
  SetCompositePartSprite(body, 0, map);
  EXPECT_TRUE(record(body, 0).spriteReplaced);
  EXPECT_EQ(driver(body, 0).spriteMap.modeList.size(), 2u);
  EXPECT_TRUE(driver(body, 0).enabled);

  partEntity(body, 1).disable<SpriteDriver>();
  SetCompositePartSprite(body, 1, map);
  EXPECT_TRUE(driver(body, 1).enabled) << "a disabled driver comes back";
  EXPECT_EQ(log.count("Trying to"), 0) << "no double enable or disable";
  map.addMode(Code("fall"), 2);
  EXPECT_EQ(driver(body, 1).spriteMap.modeList.size(), 2u) << "the driver keeps its own copy";
}

TEST_F(CompositeParts, AttachingHangsARenderableOnThePart) {
  const EntityID body = makeComposite({"torso", "hand"});
  const EntityID sword = makeEntity("sword").id;
  Renderable plain;
  plain.depth = 7;
  GetEntity(sword).add(plain);

  for (const bool delegate : {false, true}) {
    AttachToCompositePart(body, 1, sword, delegate ? -3 : 2, delegate, 1);
    const Renderable& r = GetEntity(sword).get<Renderable>();
    EXPECT_TRUE(r.hasParent);
    EXPECT_EQ(r.parent, record(body, 1).entity);
    EXPECT_EQ(r.attachPoint, 1);
    EXPECT_FALSE(r.inheritPalette);
    EXPECT_TRUE(r.inheritRotation);
    EXPECT_FALSE(r.inheritScale);
    EXPECT_EQ(r.depth, delegate ? 98 : 103) << "the hand's depth 101 and the offset";
    EXPECT_EQ(r.isDelegate, delegate);
  }
}

TEST_F(CompositeParts, AttachingToNothingIsAGameError) {
  const EntityID body = makeComposite({"torso", "hand"});
  const EntityID sword = makeEntity("sword").id;
  GetEntity(sword).add(Renderable());
  const EntityID bare = makeEntity("bare").id;
  const EntityID rock = makeEntity("rock").id;
  GetEntity(rock).add(Renderable());
  const EntityID gone = makeEntity("gone").id;
  GetEntity(gone).add(Renderable());
  entities().removeEntity(gone, 2);

  struct Case {
    const char* what;
    EntityID composite;
    int part;
    EntityID item;
  };
  const Case cases[] = {
      {"no composite driver", rock, 0, sword}, {"item without a renderable", body, 1, bare},
      {"item being removed", body, 1, gone},   {"negative part", body, -1, sword},
      {"part past the end", body, 2, sword},   {"invalid composite", InvalidID, 0, sword},
  };
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_THROW(AttachToCompositePart(c.composite, c.part, c.item, 0, false, -1), GameError) << c.what;
    EXPECT_EQ(log.count("Check failed: (e.valid() && e.has<CompositeDriver>() && it.valid() && "
                        "it.has<Renderable>() && pid != InvalidID): "),
              1)
        << c.what;
    EXPECT_FALSE(GetEntity(c.item).get<Renderable>().hasParent) << c.what;
  }
}

TEST_F(CompositeParts, TheClockRunsInPhaseTwoUnlessPaused) {
  auto& system = *gCore->compositeSpriteSystem;
  ASSERT_EQ(system.getName(), "composite sprite system");
  system.update(0, 1.0);
  system.update(1, 1.0);
  system.update(2, 0.25);
  EXPECT_EQ(system.time(), 0.25);
  system.setPaused(true);
  system.update(2, 1.0);
  EXPECT_EQ(system.time(), 0.25);
}

TEST_F(CompositeParts, APivotOfAPartWithoutASpriteIsAGameError) {
  const EntityID body = makeComposite({"torso"});
  renderable(body, 0)._visible = true;
  LogCapture log;
  EXPECT_THROW(GetCompositePartPoint(body, 0, 0, {0.0, 0.0}), GameError);
  EXPECT_EQ(log.count("Check failed: (sprite.valid()): "), 1);
}

// The point of a part: its renderable placed and seen by hand, as the render
// system would leave it.
class CompositePoints : public CompositeParts {
 protected:
  void SetUp() override {
    CompositeParts::SetUp();
    // One arm picture: origin (4, 10), pivot 0 eight pixels right of and
    // above it, pivot 1 sixteen pixels left of it; frame 1 has pivot 0 on the
    // origin.
    SpriteDbFile::Frame first = test::Frame(0, 0, 16, 16, 4, 10);
    first.header.pivots[0] = 12;
    first.header.pivots[1] = 2;
    first.header.pivots[2] = -12;
    first.header.pivots[3] = 10;
    SpriteDbFile::Frame second = test::Frame(16, 0, 16, 16, 4, 10);
    second.header.pivots[0] = 4;
    second.header.pivots[1] = 10;
    SpriteDbFile file;
    file.maps.push_back(test::Map("arm", {test::Mode("idle", {first, second}, 10, 2)}));
    useSprites(file);
    body = makeComposite({"torso", "arm"}, spriteMap("arm"));
    spriteSystem().update(2, 0.0);
    SpriteDriver& arm = driver(body, 1);
    arm.animation = Code("idle");
    arm.frame = 0;
    Renderable& r = renderable(body, 1);
    r._visible = true;
    r.renderPosition = {10.0, 20.0};
  }

  sf::Vector2<double> point(int pivot) { return GetCompositePartPoint(body, 1, pivot, fallback); }

  EntityID body = InvalidID;
  const sf::Vector2<double> fallback{-5.0, -6.0};
};

TEST_F(CompositePoints, PivotMinusOneAndDriverlessPartsGiveTheRenderPosition) {
  EXPECT_EQ(point(-1), sf::Vector2<double>(10.0, 20.0));
  partEntity(body, 1).remove<SpriteDriver>();
  EXPECT_EQ(point(0), sf::Vector2<double>(10.0, 20.0));
}

TEST_F(CompositePoints, APartNotSeenGivesTheFallback) {
  renderable(body, 1)._visible = false;
  EXPECT_EQ(point(-1), fallback);
  EXPECT_EQ(point(0), fallback);
  renderable(body, 1)._visible = true;
  entities().removeEntity(record(body, 1).entity, 2);
  EXPECT_EQ(point(-1), fallback) << "a part being removed";
}

TEST_F(CompositePoints, APivotIsPlacedInBlocksByTheFramesOrigin) {
  EXPECT_EQ(point(0), sf::Vector2<double>(11.0, 21.0)) << "one block east and one up";
  EXPECT_EQ(point(1), sf::Vector2<double>(8.0, 20.0));
  for (const int pivot : {2, 3, 4, -2}) EXPECT_EQ(point(pivot), fallback) << pivot;

  driver(body, 1).frame = 1;
  EXPECT_EQ(point(0), sf::Vector2<double>(10.0, 20.0));
  driver(body, 1).frame = -1;
  EXPECT_EQ(point(0), sf::Vector2<double>(11.0, 21.0)) << "a negative frame reads frame 0";
}

TEST_F(CompositePoints, ThePartsRenderScaleAndRotationTurnThePivot) {
  Renderable& r = renderable(body, 1);
  r.renderRotation = 90.0;
  r.renderScale = {1.0f, 1.0f};
  sf::Vector2<double> p = point(1);  // two blocks west
  EXPECT_NEAR(p.x, 10.0, 1e-6);
  EXPECT_NEAR(p.y, 18.0, 1e-6) << "a quarter turn takes west to down";

  r.renderRotation = 0.0;
  r.renderScale = {-1.0f, 3.0f};
  EXPECT_EQ(point(0), sf::Vector2<double>(9.0, 23.0)) << "mirrored, stretched upwards";
  r.renderRotation = 90.0;
  p = point(0);  // (1, 1) turned to (-1, 1), then scaled
  EXPECT_NEAR(p.x, 11.0, 1e-6);
  EXPECT_NEAR(p.y, 23.0, 1e-6);
}

TEST_F(CompositePoints, FramesAreSetThroughTheSpriteSystemsWrap) {
  const std::pair<int, int> cases[] = {{1, 1}, {2, 0}, {-1, 1}, {5, 1}};  // frame, frame shown
  for (const auto& [frame, shown] : cases) {
    SetCompositePartFrame(body, 1, frame);
    EXPECT_EQ(GetCompositePartFrame(body, 1), shown) << frame;
  }
}

}  // namespace
}  // namespace tq

// The renderer's floating texts without a window: the ring, the kinds, the
// motion and the placement arithmetic.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "physics/support/physics_world.h"
#include "renderer/support/entity_systems.h"
#include "tq/common/random/crandom.h"
#include "tq/common/gametypes.h"
#include "tq/component/humanoid.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/speechanchor.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace tq {
namespace {

using Request = Renderer::TextPopupRequest;

Request Notice(float duration) {
  Request r;
  r.text = "hey";
  r.duration = duration;
  return r;
}

class FloatingTexts : public test::EntitySystemsTest {
 protected:
  void SetUp() override {
    EntitySystemsTest::SetUp();
    renderer = std::make_unique<Renderer>();
  }
  void TearDown() override {
    renderer.reset();
    EntitySystemsTest::TearDown();
  }
  const Renderer::TextPopup& popup(int index) const { return renderer->mTextPopups.at(static_cast<std::size_t>(index)); }

  std::unique_ptr<Renderer> renderer;
};

TEST_F(FloatingTexts, TheRingRefusesThe129thAndReusesTheLowestFreeSlot) {
  for (int i = 0; i < Renderer::kTextPopupCount; ++i) {
    ASSERT_EQ(renderer->addTextPopup(Notice(i == 5 || i == 2 ? 0.5f : 10.0f)), i);
  }
  EXPECT_EQ(renderer->mTextPopupHead, 127);
  EXPECT_EQ(renderer->addTextPopup(Notice(1.0f)), -1);
  EXPECT_EQ(popup(0).text.str(), "hey");  // nothing replaced

  renderer->updateTextPopups(0.6);
  EXPECT_FALSE(popup(2).active);
  EXPECT_EQ(renderer->addTextPopup(Notice(1.0f)), 2);
  EXPECT_EQ(renderer->mTextPopupHead, 2);
  EXPECT_EQ(renderer->addTextPopup(Notice(1.0f)), 5);
  EXPECT_EQ(renderer->addTextPopup(Notice(1.0f)), -1);

  renderer->resetForRegion();
  EXPECT_EQ(renderer->mTextPopupHead, 0);
  EXPECT_FALSE(renderer->hasTextPopup(InvalidID));
}

TEST_F(FloatingTexts, OwnersMustBeAliveAndADeadOwnersTextStaysPut) {
  Entity& owner = makeEntity("owner", {10.0, 20.0});
  const EntityID id = owner.id;
  Entity& gone = makeEntity("gone");
  const EntityID goneId = gone.id;
  entities().removeEntity(goneId, 1);
  EXPECT_EQ(renderer->addSpeechText("hi", 0.0, 1.0, goneId, 1.0f), -1);
  EXPECT_EQ(renderer->addSpeechText("hi", 0.0, 1.0, EntityID{9999u}, 1.0f), -1);

  const int index = renderer->addSpeechText(std::string("hi"), 0.0, 1.0, id, 1.0f);
  ASSERT_GE(index, 0);
  EXPECT_EQ(popup(index).anchor, (sf::Vector2<double>(10.0, 20.0)));
  EXPECT_TRUE(renderer->hasTextPopup(id));

  entities().removeEntity(id, 1);
  entities().getEntity(id).position = {50.0, 50.0};
  renderer->updateTextPopups(0.4);
  EXPECT_TRUE(popup(index).active);
  EXPECT_EQ(popup(index).anchor, (sf::Vector2<double>(10.0, 20.0)));
  renderer->updateTextPopups(0.7);
  EXPECT_FALSE(popup(index).active);
}

TEST_F(FloatingTexts, ADefaultRiseStandsAt1Point2AfterA17thAndAtFullRiseSoonAfter) {
  Request r = Notice(1.0f);
  r.position = {0.0, 3.0};
  const int index = renderer->addTextPopup(r);
  renderer->updateTextPopups(0.17);
  EXPECT_NEAR(popup(index).position.y, 3.0 + 1.2, 0.01);
  renderer->updateTextPopups(0.01);
  EXPECT_DOUBLE_EQ(popup(index).position.y, 3.0 + 1.5);
  renderer->updateTextPopups(0.8);
  EXPECT_DOUBLE_EQ(popup(index).position.y, 3.0 + 1.5);
  EXPECT_EQ(popup(index).position.x, 0.0);

  EXPECT_DOUBLE_EQ(Renderer::textPopupRiseFraction(0.0), 0.0);
  EXPECT_LT(Renderer::textPopupRiseFraction(0.172), 0.8);
  EXPECT_DOUBLE_EQ(Renderer::textPopupRiseFraction(0.173), 1.0);
}

TEST_F(FloatingTexts, ADamageNumberFollowsItsOwnerThenLetsGoAtAThird) {
  Entity& owner = makeEntity("owner", {0.0, 0.0});
  const EntityID id = owner.id;
  const int index = renderer->addDamageNumber(3.0f, id, 0.0, 0.0);
  ASSERT_GE(index, 0);
  double lastLag = 0.0;
  double lastX = 0.0;
  sf::Vector2<double> anchorAtThird;
  for (int step = 1; step <= 9; ++step) {
    entities().getEntity(id).position.x = step * 1.0;
    renderer->updateTextPopups(0.05);  // duration 0.5: t = step / 10
    const double x = popup(index).anchor.x;
    const double lag = step - x;
    if (step <= 3) {
      EXPECT_GT(x, lastX) << step;      // moves with the owner
      EXPECT_GT(lag, lastLag) << step;  // but lags more and more
      anchorAtThird = popup(index).anchor;
    } else {
      EXPECT_EQ(popup(index).anchor, anchorAtThird) << step;
    }
    lastLag = lag;
    lastX = x;
  }
}

struct KindCase {
  const char* name;
  std::function<int(Renderer&, EntityID)> add;
  int kind;
  float rise;
  float duration;
  sf::Color text;
  bool bubble;
  sf::Color bubbleColour;
  float bubbleScale;
  std::string shown;
};

TEST_F(FloatingTexts, EachOperationMakesItsKind) {
  const sf::Color speech(68, 48, 47), paper(229, 226, 205);
  const KindCase cases[] = {
      {"speech", [](Renderer& r, EntityID o) { return r.addSpeechText("a b", 0, 0, o, 3.0f); }, 2, 0.2f, 3.0f, speech,
       false, paper, 0.0f, "a b"},
      {"reaction", [](Renderer& r, EntityID o) { return r.addReactionText("ow", 0, 0, o); }, 3, 0.3f, 1.0f, speech,
       false, paper, 0.0f, "ow"},
      {"notice", [](Renderer& r, EntityID o) { return r.addNoticeText("no", 0, 0, o); }, 4, 0.2f, 2.5f, speech, false,
       paper, 0.0f, "no"},
      {"label", [](Renderer& r, EntityID o) { return r.addLabelText("lb", 0, 0, o); }, 4, 0.1f, 1.0f,
       sf::Color::Black, false, sf::Color(255, 255, 255, 128), 0.0f, "lb"},
      {"damage 4", [](Renderer& r, EntityID o) { return r.addDamageNumber(4.0f, o, 0, 0); }, 6, 0.3f, 0.5f,
       sf::Color::White, true, sf::Color(186, 85, 85), 1.0f, FormatDamageNumber(4.0f)},
      {"damage 2", [](Renderer& r, EntityID o) { return r.addDamageNumber(2.0f, o, 0, 0); }, 6, 0.3f, 0.5f,
       sf::Color::White, true, sf::Color(186, 85, 85), 0.5f, FormatDamageNumber(2.0f)},
      {"damage 9", [](Renderer& r, EntityID o) { return r.addDamageNumber(9.0f, o, 0, 0); }, 6, 0.3f, 0.5f,
       sf::Color::White, true, sf::Color(186, 85, 85), 1.0f, FormatDamageNumber(9.0f)},
      {"heal", [](Renderer& r, EntityID o) { return r.addHealNumber("12", o, 0, 0); }, 7, 0.3f, 0.5f,
       sf::Color::White, true, sf::Color(0, 157, 35), 0.0f, "12"},
      {"zero", [](Renderer& r, EntityID o) { return r.addZeroNumber(o, 0, 0); }, 7, 0.3f, 0.5f, sf::Color::White,
       true, sf::Color(162, 162, 162), 0.0f, "0"},
  };
  const EntityID owner = makeEntity("owner", {1.0, 2.0}).id;
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.name);
    renderer->clearTextPopups();
    const int index = c.add(*renderer, owner);
    ASSERT_EQ(index, 0);
    const Renderer::TextPopup& p = popup(index);
    EXPECT_EQ(p.kind, c.kind);
    EXPECT_DOUBLE_EQ(p.rise, static_cast<double>(c.rise));
    EXPECT_FLOAT_EQ(p.duration, c.duration);
    EXPECT_EQ(p.textColour, c.text);
    EXPECT_EQ(p.bubble, c.bubble);
    EXPECT_EQ(p.bubbleColour, c.bubbleColour);
    EXPECT_FLOAT_EQ(p.bubbleScale, c.bubbleScale);
    EXPECT_EQ(p.text.str(), c.shown);
    EXPECT_EQ(p.owner, owner);
    EXPECT_EQ(p.values[0], -1);
    EXPECT_EQ(p.values[1], -1);
    EXPECT_GE(p.randomId, 1);
    // The label: the text in its colour, outlined in the bubble colour
    // unless a bubble is drawn, on one line.
    EXPECT_EQ(p.label.mMarkup, c.shown);
    EXPECT_EQ(p.label.mTextColour, c.text);
    EXPECT_EQ(p.label.mShadow, !c.bubble);
    if (!c.bubble) {
      EXPECT_EQ(p.label.mShadowColour, c.bubbleColour);
    }
    EXPECT_EQ(p.outlineColour, c.bubble ? sf::Color::Transparent : c.bubbleColour);
    EXPECT_EQ(p.label.mWrapWidth, 0);
  }
}

TEST_F(FloatingTexts, NumbersAreJitteredFromTwoDrawsOfTheCGenerator) {
  const EntityID owner = makeEntity("owner").id;
  CSrand(77);
  const float r2 = static_cast<float>(CRand()) / 32766.0f;
  const float r1 = static_cast<float>(CRand()) / 32766.0f;
  CSrand(77);
  const Renderer::TextPopup& damage = popup(renderer->addDamageNumber(1.0f, owner, 1.0, 2.0));
  EXPECT_DOUBLE_EQ(damage.position.x, 1.0 + r1 * 0.4 - 0.2);
  EXPECT_DOUBLE_EQ(damage.position.y, 2.0 + r2 * 0.2);
  EXPECT_DOUBLE_EQ(damage.startY, damage.position.y);
  CSrand(77);
  const Renderer::TextPopup& heal = popup(renderer->addHealNumber("3", owner, 1.0, 2.0));
  EXPECT_DOUBLE_EQ(heal.position.x, 1.0 + r1 * 0.4 - 0.2);
  CSrand(77);
  const Renderer::TextPopup& zero = popup(renderer->addZeroNumber(owner, 1.0, 2.0));
  EXPECT_EQ(zero.position, (sf::Vector2<double>(1.0, 2.0)));
}

TEST_F(FloatingTexts, LongTextsAreCutAt128Characters) {
  const std::string text(200, 'x');
  int index = -1;
  EXPECT_NO_THROW(index = renderer->addNoticeText(text, 0, 0, InvalidID));
  ASSERT_GE(index, 0);
  EXPECT_EQ(popup(index).text.str(), text.substr(0, 128));
  EXPECT_EQ(popup(index).label.mMarkup.size(), 128u);
}

TEST_F(FloatingTexts, RemoveTakesEveryTextOfTheOwnerOrThoseWithThePrefix) {
  const EntityID a = makeEntity("a").id;
  const EntityID b = makeEntity("b").id;
  renderer->addNoticeText("Hello", 0, 0, a);
  renderer->addNoticeText("Help", 0, 0, a);
  renderer->addNoticeText("Bye", 0, 0, a);
  renderer->addNoticeText("Hello", 0, 0, b);
  EXPECT_EQ(renderer->removeTextPopups(a, "hel"), 0);  // character for character
  EXPECT_EQ(renderer->removeTextPopups(a, "Hel"), 2);
  EXPECT_TRUE(renderer->hasTextPopup(a));
  EXPECT_EQ(renderer->removeTextPopups(a, ""), 1);
  EXPECT_FALSE(renderer->hasTextPopup(a));
  EXPECT_TRUE(renderer->hasTextPopup(b));
}

TEST_F(FloatingTexts, KindOneTakesItsScaleFromTheCameraAndFollowsItsOwner) {
  gCore->camera->setZoom(3.0f);
  const EntityID owner = makeEntity("owner", {4.0, 5.0}).id;
  Request r = Notice(2.0f);
  r.kind = 1;
  r.owner = owner;
  const Renderer::TextPopup& p = popup(renderer->addTextPopup(r));
  EXPECT_FLOAT_EQ(p.label.mScale, 1.5f);
  EXPECT_FLOAT_EQ(p.label.mSpacing, 1.5f);
  entities().getEntity(owner).position = {7.0, 8.0};
  renderer->updateTextPopups(1.5);
  EXPECT_EQ(p.anchor, (sf::Vector2<double>(7.0, 8.0)));
}

TEST(FloatingTextPlacement, SizeFollowsTheWindowAndTheGuiZoom) {
  EXPECT_FLOAT_EQ(Renderer::textPopupSize({1920, 1080}, 3.75f), 2.25f);
  EXPECT_FLOAT_EQ(Renderer::textPopupSize({1280, 720}, 3.75f), 2.0f);  // at least 2
  EXPECT_FLOAT_EQ(Renderer::textPopupSize({3840, 2160}, 3.75f), 4.125f);
  EXPECT_FLOAT_EQ(Renderer::textPopupSize({1920, 1080}, 1.0f), 2.0f);
}

TEST(FloatingTextPlacement, AnimationScaleByKindAndPhase) {
  struct Case {
    int kind;
    float e, duration, scale;
  };
  const Case cases[] = {
      {2, 0.0f, 2.0f, 1.0f},        {2, 0.0625f, 2.0f, 1.0234375f}, {2, 1.0f, 2.0f, 1.0f},
      {2, 1.9375f, 2.0f, 0.96875f}, {1, 0.0625f, 2.0f, 1.09375f},   {1, 1.9375f, 2.0f, 0.9375f},
      {6, 0.015625f, 0.5f, 1.09375f}, {7, 0.2f, 0.5f, 1.125f},      {5, 0.34375f, 0.5f, 1.09375f},
      {6, 0.45f, 0.5f, 1.0f},       {0, 0.5f, 1.0f, 1.0f},          {9, 0.1f, 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(Renderer::textPopupAnimationScale(c.kind, c.e, c.duration), c.scale)
        << "kind " << c.kind << " at " << c.e;
  }
}

TEST(FloatingTextPlacement, OverlappingBoxesStackUpwardsByHalfTheirHeight) {
  const sf::IntRect box(100, 200, 80, 40);
  EXPECT_EQ(Renderer::textPopupStackShift(box, nullptr, 0), 0);
  const sf::IntRect one[] = {box};
  EXPECT_EQ(Renderer::textPopupStackShift(box, one, 1), -40);  // touching is not overlapping
  const sf::IntRect two[] = {box, sf::IntRect(120, 160, 80, 40)};
  EXPECT_EQ(Renderer::textPopupStackShift(box, two, 2), -80);
  const sf::IntRect aside[] = {sf::IntRect(180, 200, 80, 40)};
  EXPECT_EQ(Renderer::textPopupStackShift(box, aside, 1), 0);
  const sf::IntRect tower[] = {sf::IntRect(0, -100000, 1000, 200000)};
  EXPECT_EQ(Renderer::textPopupStackShift(box, tower, 1), -2000);  // gives up after 100 steps
}

// The stacking rule as stated: up to 100 times, while the moved box
// overlaps a placed one, move up by half the height.
int StackShiftByRule(const sf::IntRect& bounds, const std::vector<sf::IntRect>& placed) {
  int shift = 0;
  for (int step = 0; step < 100; ++step) {
    sf::IntRect moved = bounds;
    moved.top += shift;
    bool overlaps = false;
    for (const sf::IntRect& p : placed) overlaps = overlaps || moved.intersects(p);
    if (!overlaps) break;
    shift -= bounds.height / 2;
  }
  return shift;
}

TEST(FloatingTextPlacement, StackingAgreesWithTheRuleOnCrowdedScenes) {
  std::mt19937 random(31);
  const auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  for (int scene = 0; scene < 300; ++scene) {
    std::vector<sf::IntRect> placed;
    const int count = pick(0, 40);
    for (int i = 0; i < count; ++i) placed.emplace_back(pick(0, 120), pick(-300, 200), pick(0, 60), pick(0, 50));
    const sf::IntRect box(pick(0, 120), pick(-50, 200), pick(0, 60), pick(0, 50));
    ASSERT_EQ(Renderer::textPopupStackShift(box, placed.data(), static_cast<int>(placed.size())),
              StackShiftByRule(box, placed))
        << "scene " << scene;
  }
}

TEST(FloatingTextPlacement, FarOffTextsAreDroppedAndOverhangsPulledIn) {
  const sf::Vector2f view(800, 600);
  struct Case {
    sf::IntRect in;
    bool pullIn;
    bool kept;
    int left;
  };
  const Case cases[] = {
      {{-150, 10, 100, 40}, true, false, 0}, {{-50, 10, 100, 40}, true, true, 0},
      {{-50, 10, 100, 40}, false, true, -50}, {{750, 10, 100, 40}, true, true, 700},
      {{750, 10, 100, 40}, false, true, 750}, {{950, 10, 100, 40}, true, false, 0},
      {{300, -50, 100, 40}, false, false, 0}, {{300, 630, 100, 40}, true, true, 300},
      {{300, 650, 100, 40}, true, false, 0},
  };
  for (const Case& c : cases) {
    sf::IntRect r = c.in;
    const bool kept = Renderer::fitTextPopup(r, view, c.pullIn);
    EXPECT_EQ(kept, c.kept) << c.in.left << "," << c.in.top;
    if (kept) {
      EXPECT_EQ(r.left, c.left) << c.in.left << "," << c.in.top;
    }
  }
}

TEST_F(FloatingTexts, SpeechAnchorByBodyKind) {
  // Its Humanoids have no body to build: the humanoid controller stays out.
  test::WithoutSystem noHumanoidController(gCore->humanoidController);

  Entity& humanoid = makeEntity("humanoid", {3.0, 4.0});
  humanoid.add(Humanoid());
  Physics body;
  body.size = {1.0f, 2.5f};
  humanoid.add(body);
  const EntityID humanoidId = humanoid.id;
  EXPECT_DOUBLE_EQ(GetSpeechAnchor(humanoid.id).y, 2.5 + 0.15 - 2.5 / 2.5);
  EXPECT_DOUBLE_EQ(GetEntityTopOffset(humanoid.id).y, 1.25);
  EXPECT_DOUBLE_EQ(GetSpeechAnchor(humanoid.id).x, 0.0);

  Entity& bare = makeEntity("bare", {3.0, 4.0});
  bare.add(Humanoid());
  EXPECT_DOUBLE_EQ(GetSpeechAnchor(bare.id).y, 0.15);  // no body: height 0

  // A body without its physics body yet: the text stays at the entity.
  Entity& crate = makeEntity("crate", {3.0, 4.0});
  crate.add(Physics());
  EXPECT_EQ(GetSpeechAnchor(crate.id), (sf::Vector2<double>(0.0, 0.15)));

  // A shown sprite: the middle of its hit box, 0.15 above (1 - top) / 8 less
  // half its height; mirrored sprites use their mirrored right edge, cut to
  // whole blocks.
  SpriteMap map;
  map.hasHitRect = true;
  map.hitRect = sf::IntRect(-4, -16, 16, 16);
  Entity& sprite = makeEntity("sprite", {3.0, 4.0});
  sprite.add(Renderable());
  sprite.add(SpriteDriver(map));
  EXPECT_EQ(GetSpeechAnchor(sprite.id), (sf::Vector2<double>(0.5, 17.0 / 8.0 + 0.15 - 1.0)));
  EXPECT_EQ(GetEntityTopOffset(sprite.id), (sf::Vector2<double>(0.5, 17.0 / 8.0 - 1.0)));
  entities().getEntity(sprite.id).get<Renderable>().scale.x = -1.0f;
  EXPECT_EQ(GetSpeechAnchor(sprite.id).x, -1.0);  // trunc(-(2 + -0.5))

  const EntityID gone = humanoidId;
  entities().removeEntity(gone, 1);
  EXPECT_EQ(GetSpeechAnchor(gone), (sf::Vector2<double>(0.0, 0.0)));
}

}  // namespace
}  // namespace tq

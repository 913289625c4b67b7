// Wearing: which item goes on which part, what each part's wear hangs on the
// body (pieces, copies, plumes, bubbles, decorations) and which body parts it
// hides or replaces, the head's animation and scale, the shield's fixture,
// the glow that worn pieces share, and the unwearing step.

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "controllers/support/worn_items.h"
#include "support/capture_logger.h"
#include "tq/common/gameerror.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/decoration.h"
#include "tq/component/effectable.h"
#include "tq/component/humanoid.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/sprites/compositespritesystem.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/sprites/spriteloader.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"

namespace tq::test {
namespace {

using WornItems = WornItemsTest;

int DepthOf(EntityID entity) { return GetEntity(entity).get<Renderable>().depth; }

TEST_F(WornItems, EachPartTakesItsOwnKindOfItem) {
  addHeadwear("cap", true, false);
  addArmour("mail");
  addInfo("buckler", ItemType::WearableShield, "flat_shield");
  addInfo("stick", ItemType::Misc, "helmet");
  const EntityID cap = give("cap", 0);
  const EntityID mail = give("mail", 1);
  const EntityID buckler = give("buckler", 2);
  const EntityID stick = give("stick", 3);
  const EntityID gone = give("cap", 4);
  entities().removeEntity(gone, 3);
  const EntityID untyped = makeEntity("untyped").id;

  struct Case {
    const char* what;
    EntityID item;
    int part;
    bool can;
  };
  const Case cases[] = {
      {"hat on the head", cap, kHelmet, true},      {"hat on the body", cap, kArmour, false},
      {"armour on the body", mail, kArmour, true},  {"armour on the head", mail, kHelmet, false},
      {"shield on the arm", buckler, kShield, true}, {"shield on the body", buckler, kArmour, false},
      {"a stick on the head", stick, kHelmet, false}, {"any type on another part", stick, 3, true},
      {"the invalid id", InvalidID, kHelmet, false}, {"an item being removed", gone, kHelmet, false},
      {"no item type", untyped, 3, false},
  };
  for (const Case& c : cases) EXPECT_EQ(CanWearItemAt(c.item, c.part), c.can) << c.what;
}

TEST_F(WornItems, AFailedWearWarnsAndChangesNothing) {
  addArmour("mail");
  const EntityID mail = give("mail", 1);
  const EntityID unknown = makeEntity("unknown").id;
  {
    Item item;
    item.itemInfoId = GetResourceID("item/unregistered");
    GetEntity(unknown).add(item);
  }
  body().get<Inventory>().slots[2].item = unknown;

  struct Case {
    const char* what;
    int part;
    int slot;
    const char* warning;
  };
  const Case cases[] = {
      {"empty slot", kHelmet, 5, "Trying to wear invalid item!"},
      {"no item type", kHelmet, 2, "Error: Trying to wear item with no item info!"},
      {"armour as a helmet", kHelmet, 1, "Error: Can't wear that thing there!"},
      {"a part past the three", 3, 1, "Error: Can't wear that thing there!"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_EQ(controller().wearItem(h(), c.part, c.slot), InvalidID) << c.what;
    EXPECT_EQ(log.count(c.warning), 1) << c.what;
    for (int part = 0; part < Humanoid::kWornParts; ++part) {
      EXPECT_FALSE(h().wornGroups[part].worn) << c.what;
      EXPECT_EQ(h().wornSlot[part], -2) << c.what;
    }
    EXPECT_FALSE(GetEntity(mail).get<Item>().worn) << c.what;
  }
}

TEST_F(WornItems, AHatWithABackIsDrawnInFrontOfAndBehindTheHead) {
  ItemInfo& hat = addHeadwear("tricorn", true, false, "backed_hat");
  hat.hasColour[3] = true;
  hat.colour[3] = 0x11223344u;
  hat.glowEffect = true;
  addHeadwear("pot", false, false);
  const EntityID head = partEntity(h().parts.head);

  const EntityID front = wearNew("tricorn", kHelmet, 3);
  const WornItem& g = h().wornGroups[kHelmet];
  ASSERT_TRUE(g.worn);
  EXPECT_EQ(g.itemId, front);
  EXPECT_EQ(g.slot, 3);
  EXPECT_EQ(h().wornSlot[kHelmet], 3);
  EXPECT_TRUE(g.isHat);
  EXPECT_TRUE(GetEntity(front).get<Item>().worn);
  ASSERT_NE(g.backId, InvalidID);
  EXPECT_EQ(GetEntity(g.backId).get<Item>().itemInfoId, hat.id);
  struct Piece {
    const char* what;
    EntityID entity;
    int depthOffset;
  };
  for (const Piece& p : {Piece{"front", front, 2}, Piece{"back", g.backId, -11}}) {
    const Renderable& r = renderableOf(p.entity);
    EXPECT_TRUE(r.enabled) << p.what;
    EXPECT_TRUE(GetEntity(p.entity).get<SpriteDriver>().enabled) << p.what;
    EXPECT_EQ(r.parent, head) << p.what;
    EXPECT_EQ(r.depth, DepthOf(head) + p.depthOffset) << p.what;
    EXPECT_EQ(r.attachPoint, 0) << p.what;
    EXPECT_FALSE(r.isDelegate) << p.what;
  }
  const Renderable& back = renderableOf(g.backId);
  EXPECT_TRUE(back.paletteOverride[3]);
  EXPECT_EQ(back.palette[3], sf::Color(0x11223344u));
  EXPECT_FALSE(back.paletteOverride[4]);
  EXPECT_TRUE(back.glowC);
  EXPECT_FLOAT_EQ(back.glowValue, 0.25f);

  // A helmet (neither hat nor glasses) sits at the head's origin, once.
  const EntityID pot = wearNew("pot", kHelmet, 4);
  EXPECT_EQ(renderableOf(pot).attachPoint, -1);
  EXPECT_EQ(h().wornGroups[kHelmet].backId, InvalidID);
  EXPECT_FALSE(h().wornGroups[kHelmet].isHat);
}

TEST_F(WornItems, PlumesHangOnTheHelmetByTheirSetAndTheGraphicsLevel) {
  struct Case {
    const char* sprite;
    int level;
    int kind;
    int placement;
    bool stiff;
  };
  const Case cases[] = {
      {"sprite/armour/attach/plume_red", 2, 2, 0, true},  // in both sets
      {"sprite/armour/attach/plume_tribal", 1, 0, 1, true},
      {"sprite/armour/attach/plume_frog", 0, 0, 0, false},
      {"sprite/test/plume", 3, 2, 1, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    gCore->graphicsSettings.graphicsLevel = c.level;
    const std::string name = "plumed_" + std::to_string(n++);
    ItemInfo& info = addHeadwear(name, false, false);
    info.wearable.plume = GetResourceID(c.sprite);
    info.glowEffect = true;
    const EntityID helmet = wearNew(name, kHelmet, n);
    const EntityID plume = h().wornGroups[kHelmet].decorationId;
    ASSERT_NE(plume, InvalidID) << c.sprite;
    Entity& e = GetEntity(plume);
    EXPECT_EQ(std::string(e.name.c_str()), "decoration (plume)") << c.sprite;
    ASSERT_TRUE(e.has<Decoration>()) << c.sprite;
    const Decoration& d = e.get<Decoration>();
    EXPECT_EQ(d.mKind, c.kind) << c.sprite;
    EXPECT_EQ(d.mPlacement, c.placement) << c.sprite;
    EXPECT_EQ(d.mBodyFlag, c.stiff) << c.sprite;
    EXPECT_EQ(d.mParent, helmet) << c.sprite;
    EXPECT_EQ(d.mAnchor, 0) << c.sprite;
    const Renderable& r = e.get<Renderable>();
    EXPECT_TRUE(r.enabled) << c.sprite;
    // It follows the helmet, drawn behind it.
    EXPECT_TRUE(r.hasParent) << c.sprite;
    EXPECT_EQ(r.parent, helmet) << c.sprite;
    EXPECT_EQ(r.attachPoint, 0) << c.sprite;
    EXPECT_EQ(r.depth, DepthOf(helmet) - 5) << c.sprite;
    EXPECT_TRUE(r.killWithParent) << c.sprite;
    EXPECT_FALSE(r.inheritPalette) << c.sprite;
    EXPECT_FALSE(r.inheritScale) << c.sprite;
    EXPECT_TRUE(r.glowC) << c.sprite;
    EXPECT_FLOAT_EQ(r.glowValue, 0.25f) << c.sprite;
  }
}

TEST_F(WornItems, TheSpaceHelmetGetsItsBubbleUnlessItHasAPlume) {
  addHeadwear("space_helmet", false, false);
  const EntityID helmet = wearNew("space_helmet", kHelmet);
  const EntityID bubble = h().wornGroups[kHelmet].decorationId;
  ASSERT_NE(bubble, InvalidID);
  Entity& e = GetEntity(bubble);
  EXPECT_EQ(std::string(e.name.c_str()), "decoration (bubble)");
  EXPECT_TRUE(e.get<Renderable>().additive);
  EXPECT_TRUE(e.get<Renderable>().killWithParent);
  EXPECT_EQ(e.get<SpriteDriver>().animation, FourCC("add_"));
  EXPECT_EQ(e.get<SpriteDriver>().colour, sf::Color(32, 32, 48, 255));
  EXPECT_EQ(e.get<Renderable>().parent, helmet);
  EXPECT_EQ(e.get<Renderable>().depth, DepthOf(helmet) - 1);
  const Decoration& d = e.get<Decoration>();
  EXPECT_EQ(d.mKind, 0);
  EXPECT_EQ(d.mPlacement, 0);
  EXPECT_EQ(d.mParent, helmet);
  EXPECT_EQ(d.mAnchor, -1);

  infos[GetResourceID("item/space_helmet")].wearable.plume = GetResourceID("sprite/test/plume");
  wearNew("space_helmet", kHelmet, 1);
  frame(kFrame);
  int bubbles = 0;
  for (const Decoration& decoration : entities().getComponentArray<Decoration>()) {
    if (GetEntity(decoration.entityId).valid() &&
        std::string(GetEntity(decoration.entityId).name.c_str()) == "decoration (bubble)") {
      ++bubbles;
    }
  }
  EXPECT_EQ(bubbles, 0);
  EXPECT_EQ(std::string(GetEntity(h().wornGroups[kHelmet].decorationId).name.c_str()), "decoration (plume)");
}

TEST_F(WornItems, HelmetsAndMasksShrinkTheHeadAndGiantOnesGrowIt) {
  addHeadwear("iron_helmet", false, false);
  addHeadwear("top_hat", true, false);
  struct Case {
    const char* name;
    bool giant;
    float scale;
  };
  const Case cases[] = {
      {"iron_helmet", false, 0.9f},
      {"iron_helmet", true, 0.9f * 1.1f},
      {"top_hat", true, 1.1f},
      {"top_hat", false, 1.0f},
  };
  int slot = 0;
  for (const Case& c : cases) {
    const EntityID item = give(c.name, slot++);
    if (c.giant) GetEntity(item).get<Item>().aspects.push_back(ItemAspect::Giant);
    wear(item, kHelmet);
    EXPECT_FLOAT_EQ(h().wornGroups[kHelmet].headScale.x, c.scale) << c.name << " giant " << c.giant;
    EXPECT_FLOAT_EQ(h().wornGroups[kHelmet].headScale.y, c.scale) << c.name << " giant " << c.giant;
  }
}

TEST_F(WornItems, HeadwearChoosesTheHeadsAnimation) {
  addHeadwear("hood", false, false).wearable.wearableDisablesHeadSprite = true;
  addHeadwear("specs", false, true, "glasses");
  addHeadwear("smorkin_pipe", true, false);
  addHeadwear("tangleweed_pipe", true, false);
  addHeadwear("cap", true, false);
  addHeadwear("pot", false, false);
  addHeadwear("space_helmet", false, false);
  const SpriteMap* bareHead = GetActiveSpriteLoader()->findSpriteMap(GetResourceID("sprite/test/bare_head"));
  ASSERT_NE(bareHead, nullptr);
  const SpriteMap* fullHead = GetActiveSpriteLoader()->findSpriteMap(GetResourceID("sprite/test/head"));
  ASSERT_NE(fullHead, nullptr);

  struct Case {
    const char* item;
    bool bare;  // the head offers only "side" and "jump" (and plays "jump")
    const char* animation;
    bool shown;
  };
  const Case cases[] = {
      {"hood", false, "helm", true},          {"hood", true, "jump", false},
      {"specs", false, "glas", true},         {"specs", true, "side", true},
      {"smorkin_pipe", false, "side", true},  {"tangleweed_pipe", false, "side", true},
      {"cap", false, "hat_", true},           {"cap", true, "jump", true},
      {"pot", false, "hat_", true},           {"space_helmet", false, "spac", true},
      {"space_helmet", true, "jump", true},
  };
  int slot = 0;
  const int head = h().parts.head;
  for (const Case& c : cases) {
    controller().takeOffWornItem(h(), kHelmet);
    SetCompositePartSprite(id, head, c.bare ? *bareHead : *fullHead);
    SetCompositePartAnimation(id, head, FourCC("jump"));
    wearNew(c.item, kHelmet, slot++);
    EXPECT_EQ(GetCompositePartAnimation(id, head), FourCC(c.animation)) << c.item << (c.bare ? " bare" : "");
    EXPECT_EQ(renderableOf(partEntity(head)).show, c.shown) << c.item << (c.bare ? " bare" : "");
  }
}

TEST_F(WornItems, TheShieldFixtureFollowsTheFrontFrameAndTheArmour) {
  addInfo("tower", ItemType::WearableShield, "shield");
  addInfo("buckler", ItemType::WearableShield, "flat_shield");
  addArmour("plate").wearable.bulky = true;
  const EntityID itml = partEntity(h().parts.itml);

  // The front frame is 13 x 21 pixels with its origin at (5, 15); the
  // halvings are whole pixels.
  const EntityID tower = wearNew("tower", kShield, 0);
  EXPECT_EQ(renderableOf(tower).parent, itml);
  EXPECT_EQ(renderableOf(tower).attachPoint, -1);
  // Posed for its front frame: raised, at its own layer above the body.
  EXPECT_TRUE(h().wornGroups[kShield].raised);
  EXPECT_EQ(h().shieldLowered, 0);
  EXPECT_EQ(renderableOf(tower).depth, DepthOf(id) + 35);
  const float* box = h().shieldBox;
  EXPECT_FLOAT_EQ(box[0], 13.0f / 8.0f);
  EXPECT_FLOAT_EQ(box[1], 21.0f / 8.0f);
  EXPECT_FLOAT_EQ(box[2], 1.0f / 8.0f);
  EXPECT_FLOAT_EQ(box[3], 5.0f / 8.0f);
  const Physics& physics = body().get<Physics>();
  EXPECT_FLOAT_EQ(physics.shieldSize.x, 13.0f / 8.0f);
  EXPECT_FLOAT_EQ(physics.shieldSize.y, 21.0f / 8.0f);
  EXPECT_FLOAT_EQ(physics.shieldOffset.x, 1.0f / 8.0f + 0.75f);
  EXPECT_FLOAT_EQ(physics.shieldOffset.y, 5.0f / 8.0f + 0.25f);

  // Without a front frame: a fixed box at the body's centre, until bulky
  // armour holds it further out.
  const EntityID buckler = wearNew("buckler", kShield, 1);
  EXPECT_EQ(renderableOf(buckler).depth, DepthOf(itml) - 1) << "not posed: the attach layer";
  EXPECT_FLOAT_EQ(box[0], 0.5f);
  EXPECT_FLOAT_EQ(box[1], 1.2f);
  EXPECT_FLOAT_EQ(box[2], 0.0f);
  EXPECT_FLOAT_EQ(box[3], 0.0f);
  EXPECT_TRUE(body().get<Physics>().shieldEnabled);
  EXPECT_EQ(body().get<Physics>().shieldSize, sf::Vector2f(0.5f, 1.2f));
  EXPECT_EQ(body().get<Physics>().shieldOffset, sf::Vector2f(0.0f, 0.0f));
  wearNew("plate", kArmour, 2);
  EXPECT_EQ(body().get<Physics>().shieldSize, sf::Vector2f(0.5f, 1.2f));
  EXPECT_EQ(body().get<Physics>().shieldOffset, sf::Vector2f(1.0f, 0.5f));
  EXPECT_TRUE(body().get<Physics>().useWideHitbox);
}

TEST_F(WornItems, PosingWornItemsStartsEachPiecesOwnAnimation) {
  gCore->graphicsSettings.graphicsLevel = 1;  // with the pouch
  const ResourceID piece = GetResourceID("sprite/test/piece");
  const ResourceID decoration = GetResourceID("sprite/test/decoration");
  WearableInfo& w = addArmour("full_plate").wearable;
  w.spriteChest = w.spriteShoulders = w.spriteLeftarm = w.spriteRightarm = w.spriteRighthand = piece;
  w.spriteCape = w.spriteCapeMedal = w.spriteLegs = piece;
  w.wearableOverridesHands = true;
  w.spriteDecorationFront = w.spriteDecorationBack = w.spriteDecorationPouch = decoration;
  addHeadwear("tricorn", true, false, "backed_hat");
  wearNew("full_plate", kArmour, 0);
  wearNew("tricorn", kHelmet, 1);
  const WornItem& a = h().wornGroups[kArmour];
  const WornItem& hat = h().wornGroups[kHelmet];

  struct Case {
    const char* what;
    EntityID piece;
    const char* animation;
    bool loops;
  };
  const Case armour[] = {
      {"chest", a.chestId, "side", false},           {"left arm", a.leftArmId, "side", false},
      {"right arm", a.rightArmId, "side", false},    {"right hand", a.rightHandId, "side", false},
      {"cape", a.capeId, "side", true},              {"cape medal", a.capeMedalId, "side", false},
      {"legs", a.legsId, "side", false},             {"left shoulder", a.shoulderIds[0], "left", false},
      {"right shoulder", a.shoulderIds[1], "righ", false}, {"pouch", a.decorationId, "atch", false},
      {"back decoration", a.backDecorationId, "atch", false}, {"chest decoration", a.chestDecorationId, "atch", false},
  };
  const Case helmet[] = {{"hat", hat.itemId, "frnt", false}, {"hat's back", hat.backId, "back", false}};
  struct Group {
    int part;
    const Case* begin;
    const Case* end;
  };
  for (const Group& g : {Group{kArmour, std::begin(armour), std::end(armour)},
                         Group{kHelmet, std::begin(helmet), std::end(helmet)}}) {
    // Each piece elsewhere in its animation, so that the pose shows.
    for (const Case* c = g.begin; c != g.end; ++c) {
      ASSERT_NE(c->piece, InvalidID) << c->what;
      SpriteDriver& driver = GetEntity(c->piece).get<SpriteDriver>();
      SetSpriteAnimation(driver, !c->loops, FourCC("icon"));
      driver.frame = 3;
    }
    controller().poseWornItem(h(), g.part);
    for (const Case* c = g.begin; c != g.end; ++c) {
      const SpriteDriver& driver = GetEntity(c->piece).get<SpriteDriver>();
      EXPECT_EQ(driver.animation, FourCC(c->animation)) << c->what;
      EXPECT_EQ(driver.playing, c->loops) << c->what;
      EXPECT_EQ(driver.frame, 0) << c->what << ": from its first frame";
    }
  }
}

TEST_F(WornItems, PosingTheShieldOrTakingOffArmourRaisesItAndALadderHidesIt) {
  addInfo("tower", ItemType::WearableShield, "shield");
  addArmour("mail");
  const EntityID tower = wearNew("tower", kShield, 0);
  struct Case {
    const char* what;
    bool ladder;
    bool takeOffArmour;  // else the shield is posed
    bool lowered;        // else it is up but moved (as the ladder swap leaves it)
  };
  const Case cases[] = {
      {"posed", false, false, true},
      {"posed while up", false, false, false},
      {"posed on a ladder", true, false, true},
      {"armour taken off", false, true, true},
      {"armour taken off while up", false, true, false},
      {"armour taken off on a ladder", true, true, true},
  };
  int slot = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    h().handsDisabled = false;
    if (c.takeOffArmour) wearNew("mail", kArmour, slot++);
    Renderable& r = renderableOf(tower);
    if (c.lowered) {
      controller().setShieldRaised(h(), false);
      ASSERT_EQ(r.rotation, -15.0);
    } else {
      ASSERT_TRUE(h().wornGroups[kShield].raised);
      r.depth = 7;
      r.rotation = 5.0;
      r.offset.y = 1.0;
    }
    r.show = true;
    h().handsDisabled = c.ladder;
    if (c.takeOffArmour) {
      controller().takeOffWornItem(h(), kArmour);
    } else {
      controller().poseWornItem(h(), kShield);
    }
    EXPECT_TRUE(h().wornGroups[kShield].raised);
    EXPECT_EQ(h().shieldLowered, 0);
    EXPECT_EQ(r.rotation, 0.0);
    EXPECT_EQ(r.offset.y, 0.0);
    EXPECT_FLOAT_EQ(std::fabs(r.scale.x), 1.0f);
    EXPECT_EQ(r.depth, DepthOf(id) + 35);
    EXPECT_EQ(GetEntity(tower).get<SpriteDriver>().animation, FourCC("frnt"));
    EXPECT_EQ(r.show, !c.ladder);
    EXPECT_EQ(body().get<Physics>().shieldEnabled, !c.ladder);
  }
}

TEST_F(WornItems, ArmourPiecesGoOverOrInPlaceOfTheBodyParts) {
  const ResourceID piece = GetResourceID("sprite/test/piece");
  struct Case {
    const char* what;
    bool overrides;  // upper body, hands and legs
  };
  for (const Case& c : {Case{"drawn over the body", false}, Case{"drawn instead of the body", true}}) {
    Entity& fresh = makeHumanoid({400.5, 300.0});
    id = fresh.id;
    buildBodies();
    ItemInfo& info = addArmour(c.what);
    WearableInfo& w = info.wearable;
    w.spriteChest = w.spriteShoulders = w.spriteLeftarm = w.spriteRighthand = w.spriteCape = piece;
    w.spriteCapeMedal = w.spriteLegs = piece;
    w.wearableOverridesUpperBody = w.wearableOverridesHands = w.wearableDisablesLegsSprite = c.overrides;
    wearNew(c.what, kArmour);

    const HumanoidParts& p = h().parts;
    const WornItem& g = h().wornGroups[kArmour];
    EXPECT_EQ(h().armourOverridesUpperBody, c.overrides) << c.what;
    EXPECT_EQ(h().armourOverridesHands, c.overrides) << c.what;
    EXPECT_EQ(renderableOf(partEntity(p.tors)).show, !c.overrides) << c.what;
    EXPECT_EQ(renderableOf(partEntity(p.larm)).show, !c.overrides) << c.what;
    EXPECT_TRUE(renderableOf(partEntity(p.rarm)).show) << c.what << ": no right arm piece";
    EXPECT_EQ(renderableOf(partEntity(p.legs)).show, !c.overrides) << c.what;
    EXPECT_EQ(g.rightArmId, InvalidID) << c.what;
    EXPECT_EQ(g.rightHandId != InvalidID, c.overrides) << c.what << ": a hand only with the hands override";

    struct Expected {
      const char* piece;
      EntityID entity;
      int part;
      int depthOffset;
      bool delegate;
    };
    const Expected expected[] = {
        {"chest", g.chestId, p.tors, 1, c.overrides},       {"left shoulder", g.shoulderIds[0], p.lshl, 0, false},
        {"right shoulder", g.shoulderIds[1], p.rshl, 0, false}, {"left arm", g.leftArmId, p.larm, 1, c.overrides},
        {"cape", g.capeId, p.cape, 0, false},               {"cape medal", g.capeMedalId, p.capm, 0, false},
        {"legs", g.legsId, p.legs, 4, c.overrides},
    };
    for (const Expected& e : expected) {
      ASSERT_NE(e.entity, InvalidID) << c.what << ": " << e.piece;
      const Renderable& r = renderableOf(e.entity);
      EXPECT_TRUE(r.enabled) << c.what << ": " << e.piece;
      EXPECT_EQ(r.parent, partEntity(e.part)) << c.what << ": " << e.piece;
      EXPECT_EQ(r.depth, DepthOf(partEntity(e.part)) + e.depthOffset) << c.what << ": " << e.piece;
      EXPECT_EQ(r.attachPoint, -1) << c.what << ": " << e.piece;
      EXPECT_EQ(r.isDelegate, e.delegate) << c.what << ": " << e.piece;
      EXPECT_FALSE(r.inheritPalette) << c.what << ": " << e.piece;
    }
    if (c.overrides) {
      EXPECT_TRUE(renderableOf(g.rightHandId).isDelegate);
    }
  }
}

TEST_F(WornItems, ArmourPiecesTakeTheWearersColoursUnderTheArmours) {
  Renderable& own = renderableOf(id);
  own.paletteOverride[1] = true;
  own.palette[1] = sf::Color(1, 2, 3, 255);
  own.paletteOverride[9] = true;  // past the eight the armour takes
  own.palette[9] = sf::Color(9, 9, 9, 255);
  ItemInfo& info = addArmour("armour_light_moon");
  const ResourceID piece = GetResourceID("sprite/test/piece");
  info.wearable.spriteChest = info.wearable.spriteCape = info.wearable.spriteCapeMedal = piece;
  info.hasColour[2] = true;
  info.colour[2] = 0x445566FFu;
  info.colour[6] = 0x778899FFu;  // not defined: no override
  info.metalEffect = true;
  info.glowEffect = true;
  info.wearable.capeColour[1] = 0x336699FFu;
  wearNew("armour_light_moon", kArmour);
  const WornItem& g = h().wornGroups[kArmour];

  const Renderable& chest = renderableOf(g.chestId);
  EXPECT_TRUE(chest.paletteOverride[1]);
  EXPECT_EQ(chest.palette[1], sf::Color(1, 2, 3, 255));
  EXPECT_TRUE(chest.paletteOverride[2]);
  EXPECT_EQ(chest.palette[2], sf::Color(0x44, 0x55, 0x66, 0xFF));
  EXPECT_FLOAT_EQ(chest.paletteVectors[2].x, 0x44 / 255.0f);
  EXPECT_FALSE(chest.paletteOverride[6]);
  EXPECT_FALSE(chest.paletteOverride[9]);
  EXPECT_TRUE(chest.shaderOption);
  EXPECT_TRUE(chest.glowC);
  EXPECT_TRUE(chest.tintedGlow);
  EXPECT_FLOAT_EQ(chest.glowValue, 1.0f);
  EXPECT_FLOAT_EQ(chest.tintedGlowColour.x, 195.0f / 255.0f);
  EXPECT_FLOAT_EQ(chest.tintedGlowColour.y, 181.0f / 255.0f);
  EXPECT_FLOAT_EQ(chest.tintedGlowColour.z, 112.0f / 255.0f);
  EXPECT_FLOAT_EQ(chest.tintedGlowColour.w, 1.0f);

  // Only the second cape colour: the fifth entry is it, a tenth nearer white.
  const Renderable& cape = renderableOf(g.capeId);
  for (int i : {0, 2, 3}) EXPECT_FALSE(cape.paletteOverride[i]) << i;
  EXPECT_TRUE(cape.paletteOverride[1]);
  EXPECT_EQ(cape.palette[1], sf::Color(0x33, 0x66, 0x99, 0xFF));
  EXPECT_TRUE(cape.paletteOverride[4]);
  EXPECT_EQ(cape.palette[4], sf::Color(0x33 + 20, 0x66 + 15, 0x99 + 10, 0xFF));
  EXPECT_FLOAT_EQ(cape.paletteVectors[4].x, (0x33 + 20) / 255.0f);
  EXPECT_FALSE(cape.glowC);

  // The medal: the item's sixteen entries, defined or not.
  const Renderable& medal = renderableOf(g.capeMedalId);
  EXPECT_FALSE(medal.paletteOverride[1]);
  EXPECT_TRUE(medal.paletteOverride[2]);
  EXPECT_FALSE(medal.paletteOverride[6]);
  EXPECT_EQ(medal.palette[6], sf::Color(0x778899FFu));
  EXPECT_FLOAT_EQ(medal.paletteVectors[2].y, 0x55 / 255.0f);
}

TEST_F(WornItems, AChestPieceThatCannotBeMadeIsAGameError) {
  addArmour("phantom").wearable.spriteChest = GetResourceID("sprite/test/no_such_sprite");
  const EntityID item = give("phantom");
  LogCapture log;
  EXPECT_THROW(wear(item, kArmour), GameError);
  EXPECT_EQ(log.count("Check failed: (wornItem.chestId != InvalidID): "), 1);
}

TEST_F(WornItems, ArmourDecorationsComeFromTheArmourOrTheWearersKinds) {
  h().backAttachment = 2;   // back pack 2
  h().chestAttachment = 6;  // chest skull, but the armour names its own
  h().pouchAttachment = 13;  // rope
  addArmour("jerkin").wearable.spriteDecorationFront = GetResourceID("sprite/test/decoration");
  const HumanoidParts& p = h().parts;
  const EntityID torso = partEntity(p.tors);

  struct Case {
    int level;
    bool pouch;
    int pouchKind;
  };
  int slot = 0;
  for (const Case& c : {Case{0, false, 0}, Case{1, true, 0}, Case{2, true, 1}}) {
    gCore->graphicsSettings.graphicsLevel = c.level;
    wearNew("jerkin", kArmour, slot++);
    const WornItem& g = h().wornGroups[kArmour];
    struct Expected {
      const char* name;
      EntityID entity;
      ResourceID sprite;
      int depthOffset;
      int attachPoint;
      int placement;
      int kind;
    };
    std::vector<Expected> expected = {
        {"decoration (back)", g.backDecorationId, GetResourceID("sprite/armour/attach/back_pack_2"), -50, 2, 2, 0},
        {"decoration (chest)", g.chestDecorationId, GetResourceID("sprite/test/decoration"), 5, 2, 0, 0},
    };
    if (c.pouch) {
      expected.push_back({"decoration (pouch)", g.decorationId, GetResourceID("sprite/armour/attach/pouch_rope"), 1, -1,
                          1, c.pouchKind});
    } else {
      EXPECT_EQ(g.decorationId, InvalidID) << "no pouch at level 0";
    }
    for (const Expected& e : expected) {
      ASSERT_NE(e.entity, InvalidID) << e.name << " level " << c.level;
      Entity& decoration = GetEntity(e.entity);
      EXPECT_EQ(std::string(decoration.name.c_str()), e.name);
      EXPECT_EQ(decoration.get<SpriteDriver>().spriteId, e.sprite) << e.name;
      const Renderable& r = decoration.get<Renderable>();
      EXPECT_TRUE(r.enabled) << e.name;
      EXPECT_EQ(r.parent, torso) << e.name;
      EXPECT_EQ(r.depth, DepthOf(torso) + e.depthOffset) << e.name;
      EXPECT_EQ(r.attachPoint, e.attachPoint) << e.name;
      EXPECT_TRUE(r.killWithParent) << e.name;
      EXPECT_FALSE(r.inheritPalette) << e.name;
      EXPECT_FALSE(r.inheritScale) << e.name;
      const Decoration& d = decoration.get<Decoration>();
      EXPECT_EQ(d.mParent, torso) << e.name;
      EXPECT_EQ(d.mAnchor, e.attachPoint) << e.name;
      EXPECT_EQ(d.mPlacement, e.placement) << e.name;
      EXPECT_EQ(d.mKind, e.kind) << e.name << " level " << c.level;
    }
    if (c.pouch) {
      EXPECT_EQ(GetEntity(g.decorationId).get<Decoration>().mOffset, sf::Vector2<double>(-0.3, 0.25));
    }
  }
}

TEST_F(WornItems, AttachmentKindsNameTheirSprites) {
  struct Case {
    ResourceID (*lookup)(int);
    int kind;
    const char* sprite;  // null: none
  };
  const Case cases[] = {
      {BackAttachmentSprite, 1, "sprite/armour/attach/back_pack_1"},
      {BackAttachmentSprite, 3, "sprite/armour/attach/back_plate"},
      {BackAttachmentSprite, 4, nullptr},
      {BackAttachmentSprite, 0, nullptr},
      {ChestAttachmentSprite, 4, "sprite/armour/attach/chest_amulet_plain"},
      {ChestAttachmentSprite, 6, "sprite/armour/attach/chest_skull"},
      {ChestAttachmentSprite, 3, nullptr},
      {PouchAttachmentSprite, 7, "sprite/armour/attach/pouch_axe"},
      {PouchAttachmentSprite, 10, "sprite/armour/attach/pouch_bottle_2"},
      {PouchAttachmentSprite, 15, "sprite/armour/attach/pouch_waterskin"},
      {PouchAttachmentSprite, 16, nullptr},
      {PouchAttachmentSprite, -1, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.lookup(c.kind), c.sprite == nullptr ? ResourceID() : GetResourceID(c.sprite))
        << c.kind << " " << (c.sprite == nullptr ? "none" : c.sprite);
  }
}

TEST_F(WornItems, WornPiecesReflectTheGlowOfTheWearerAndOfOtherPieces) {
  ItemInfo& hat = addHeadwear("tricorn", true, false, "backed_hat");
  ItemInfo& armour = addArmour("mail");
  armour.wearable.spriteChest = GetResourceID("sprite/test/piece");
  addInfo("buckler", ItemType::WearableShield, "flat_shield");
  const EntityID sword = makeEntity("sword").id;
  GetEntity(sword).add(Renderable());
  h().wieldedItem = sword;

  struct Case {
    const char* what;
    bool wearerGlows;
    bool hatGlows;
    bool armourGlows;
  };
  const Case cases[] = {
      {"nothing glows", false, false, false},
      {"the wearer glows", true, false, false},
      {"the hat glows", false, true, false},
      {"the armour glows", false, false, true},
  };
  int slot = 0;
  for (const Case& c : cases) {
    renderableOf(id).glowC = c.wearerGlows;
    hat.glowEffect = c.hatGlows;
    armour.glowEffect = c.armourGlows;
    for (int part : h().bodyPartList) renderableOf(partEntity(part)).reflectedGlow = false;
    wearNew("tricorn", kHelmet, slot++);
    wearNew("mail", kArmour, slot++);
    wearNew("buckler", kShield, slot++);
    const bool lit = c.wearerGlows || c.hatGlows || c.armourGlows;
    const WornItem* g = h().wornGroups;

    for (int part : h().bodyPartList) {
      const Renderable& r = renderableOf(partEntity(part));
      EXPECT_EQ(r.reflectedGlow, lit && !c.wearerGlows) << c.what << ": body part " << part;
      if (!c.wearerGlows) {
        EXPECT_FLOAT_EQ(r.reflectedGlowStrength, 0.15f) << c.what;
      }
    }
    struct Piece {
      const char* what;
      EntityID entity;
      bool glows;
      float strength;
    };
    const Piece pieces[] = {
        {"hat", g[kHelmet].itemId, c.hatGlows, 0.25f},      {"hat's back", g[kHelmet].backId, c.hatGlows, 0.25f},
        {"armour", g[kArmour].itemId, c.armourGlows, 0.15f}, {"chest", g[kArmour].chestId, c.armourGlows, 0.15f},
        {"shield", g[kShield].itemId, false, 0.25f},         {"sword", sword, false, 0.15f},
    };
    for (const Piece& p : pieces) {
      const Renderable& r = renderableOf(p.entity);
      if (p.glows) {
        EXPECT_FALSE(r.reflectedGlow) << c.what << ": " << p.what << " glows itself";
      } else {
        EXPECT_EQ(r.reflectedGlow, lit) << c.what << ": " << p.what;
        EXPECT_FLOAT_EQ(r.reflectedGlowStrength, p.strength) << c.what << ": " << p.what;
      }
    }
  }
}

TEST_F(WornItems, UnwearingEndsTheItemsStatusesWhileItIsWorn) {
  addHeadwear("cap", true, false);
  const EntityID cap = wearNew("cap", kHelmet);
  PostedEvents<EvRemoveStatusEffect>(controller());
  const auto status = [](int statusId, EntityID owner, EffectDuration duration) {
    Status s;
    s.statusId = statusId;
    s.owner = owner;
    s.effect.durationType = duration;
    return s;
  };
  auto& statuses = body().get<Effectable>().statuses;
  statuses.push_back(status(7, cap, EffectDuration::Used));
  statuses.push_back(status(8, cap, EffectDuration::Temporary));
  statuses.push_back(status(9, id, EffectDuration::Used));
  statuses.push_back(status(10, cap, EffectDuration::Used));

  controller().unwearItem(id, kHelmet);
  const std::vector<EvRemoveStatusEffect> removed = PostedEvents<EvRemoveStatusEffect>(controller());
  ASSERT_EQ(removed.size(), 2u);
  EXPECT_EQ(removed[0].target, id);
  EXPECT_EQ(removed[0].statusId, 7u);
  EXPECT_EQ(removed[1].statusId, 10u);
  EXPECT_FALSE(h().wornGroups[kHelmet].worn);

  // Nothing worn any more: nothing to end.
  controller().unwearItem(id, kHelmet);
  EXPECT_TRUE(PostedEvents<EvRemoveStatusEffect>(controller()).empty());
}

TEST_F(WornItems, TakingThePlayersHelmetOffEndsTheStatusOverlay) {
  addHeadwear("cap", true, false);
  const EntityID other = id;
  id = makeHumanoid({390.5, 300.0}, true).id;
  buildBodies();
  struct Case {
    const char* what;
    EntityID who;
    int part;
    bool cleared;
  };
  const Case cases[] = {
      {"the player's helmet", id, kHelmet, true},
      {"the player's armour", id, kArmour, false},
      {"another humanoid's helmet", other, kHelmet, false},
  };
  for (const Case& c : cases) {
    gCore->renderer->mColourCycle = true;
    controller().unwearItem(c.who, c.part);
    EXPECT_EQ(gCore->renderer->mColourCycle, !c.cleared) << c.what;
  }
}

}  // namespace
}  // namespace tq::test

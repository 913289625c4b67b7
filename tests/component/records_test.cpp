// The 23 component records: defaults, copy rules and what survives a move
// inside a store.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "support/capture_logger.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/allcomponents.h"
#include "tq/system/entity/entity.h"

namespace tq {
namespace {

using test::LogCapture;

// One row of a table: a named property of a record that must hold.
struct Row {
  const char* what;
  std::function<bool()> holds;
};

void ExpectRows(const std::vector<Row>& rows) {
  for (const Row& row : rows) EXPECT_TRUE(row.holds()) << row.what;
}

template <class T, std::size_t N, class V>
bool All(const T (&values)[N], const V& expected) {
  for (const T& v : values) {
    if (!(v == expected)) return false;
  }
  return true;
}

TEST(ComponentRecords, EveryRecordStartsWithTheDefaultHeader) {
  int seen = 0;
  ForEachComponentType([&]<class C>() {
    const C c{};
    const Component& header = c;
    EXPECT_EQ(header.id, InvalidComponentID) << ComponentTypeName<C>();
    EXPECT_EQ(header.entityId, InvalidID) << ComponentTypeName<C>();
    EXPECT_TRUE(header.enabled) << ComponentTypeName<C>();
    EXPECT_FALSE(header.marked) << ComponentTypeName<C>();
    EXPECT_EQ(header.entityCache, nullptr) << ComponentTypeName<C>();
    EXPECT_EQ(header.entityCacheStamp, 0u) << ComponentTypeName<C>();
    EXPECT_STREQ(ComponentTypeNameOf(ComponentTypeIndex<C>()), ComponentTypeName<C>());
    ++seen;
  });
  EXPECT_EQ(seen, kComponentTypeCount);
}

TEST(ComponentRecords, DefaultsOfTheFirstFifteenTypes) {
  ExpectRows({
      {"Physics kind object", [] { return Physics().kind == PHYSICS_KIND_OBJECT; }},
      {"Physics size 1 x 1", [] { return Physics().size == sf::Vector2f(1.0f, 1.0f); }},
      {"Physics walk and jump speeds", [] { return Physics().walkSpeed == 9.0f && Physics().jumpSpeed == 13.2f; }},
      {"Physics facing right, platforms solid", [] { return Physics().facingRight == 1 && Physics().platformsSolid; }},
      {"Physics 16 free trigger slots", [] { return All(Physics().triggers, InvalidID); }},
      {"Physics empty area box", [] { Physics p; return p.areaAABB[0] > p.areaAABB[2] && p.areaAABB[1] > p.areaAABB[3]; }},
      {"Physics quads", [] { Physics p; return p.hitQuad.left == -0.5f && p.hitQuad.top == 0.5f && p.secondQuad.bottom == -0.5f; }},
      {"Physics no body", [] { Physics p; return !p.init && p.body == nullptr && p.fixtures.empty() && p.polygons.empty(); }},
      {"Physics walkLastX -1, jump window 300", [] { return Physics().walkLastX == -1.0 && Physics().jumpWindow == 300.0f; }},
      {"AIControl wanders locally in state 9", [] { AIControl a; return a.aiAttitude == AIAttitude::WanderLocal && a.aiState == 9; }},
      {"AIControl 2, 1, 0", [] { AIControl a; return a.reactionLevel == 2 && a.wideRange == 1 && a.specialStyle == 0; }},
      {"AIControl flags false, false, false, true", [] { AIControl a; return !a.friendly && !a.halted && !a.mNoMeleeTarget && a.crowdAware; }},
      {"AIControl plan empty, index -1", [] { AIControl a; return a.planIndex == -1 && a.plan.size() == 0 && !a.actionLanded; }},
      {"AIControl approaches 3.0", [] { AIControl a; return a.guardApproach == 3.0f && a.wanderApproach == 3.0f; }},
      {"AIControl move speed and reaction 1", [] { AIControl a; return a.moveSpeed == 1.0 && a.reactionTime == 1.0f; }},
      {"AIControl five samples of 100", [] { return All(AIControl().samples, 100.0f); }},
      {"Mob null type 0", [] { return Mob().type == 0; }},
      {"Mob type from constructor", [] { return Mob(8).type == 8; }},
      {"Mob 1.0, 2, invalid id, -1.0", [] { Mob m; return m.cost == 1.0f && m.level == 2 && m.info == ResourceID() && m.age == -1.0f; }},
      {"Animal size factors 1, leader invalid", [] { Animal a; return a.mSizeFactorX == 1.0f && a.mSizeFactorY == 1.0f && a.mLeader == InvalidID; }},
      {"Animal faces right, hover speed 1, two-step frame -1", [] { Animal a; return a.mFacing == 1 && a.mHoverSpeed == 1.0f && a.mTwoStepFrame == -1; }},
      {"Animal pose tween neutral", [] { Animal a; return a.mPoseTween.to.scale == sf::Vector2f(1.0f, 1.0f) && a.mPoseTween.duration == 0.0f; }},
      {"Humanoid release edges set", [] { Humanoid h; return h.downReleased && h.upReleased && h.jumpReleased; }},
      {"Humanoid no taps, no glide", [] { Humanoid h; return !h.leftTapped && !h.rightTapped && h.tapBuffer == 0.0; }},
      {"Humanoid jump strength and move speed 1", [] { Humanoid h; return h.jumpStrength == 1.0 && h.moveSpeed == 1.0; }},
      {"Humanoid worn slots -2", [] { return All(Humanoid().wornSlot, -2); }},
      {"Humanoid part lists 0 and -1", [] { return All(Humanoid().bodyPartList, 0) && All(Humanoid().allPartList, -1); }},
      {"Humanoid not built, not dead", [] { Humanoid h; return !h.initialised && !h.ragdoll && !h.dead; }},
      {"Humanoid targets invalid", [] { Humanoid h; return !h.hasTarget && h.target == InvalidID && h.secondaryTarget == InvalidID; }},
      {"Humanoid no aspects, empty worn groups", [] {
         Humanoid h;
         return h.wieldedAspects.empty() && h.wornGroups[2].extraIds.empty() && h.wornGroups[0].chestId == InvalidID &&
                h.wornGroups[1].slot == -1 && h.wornGroups[2].raised && h.wornGroups[0].headScale == sf::Vector2f(1.0f, 1.0f);
       }},
      {"Humanoid -30 and row of 1s", [] { Humanoid h; return h.heldItemBaseAngle == -30 && h.moveFacingRight == 1 && h.facingRight == 1 && h.previousFacingRight == 1 && h.previousMoveFacingRight == 1 && h.swingTime[0] == 1.0f && h.swingTime[1] == 1.0f && h.shotInterval == 1.0f; }},
      {"Inventory 64 empty slots, size 0", [] {
         Inventory inv;
         for (const ItemSlot& s : inv.slots) {
           if (s.item != InvalidID) return false;
         }
         return inv.size == 0 && inv.spare.item == InvalidID && Inventory::MaxItems == 64;
       }},
      {"Inventory sized", [] { Inventory inv(38, true); return inv.size == 38 && inv.sizedFlag && inv.quickbarSlot == 38; }},
      {"Interactive kind 4, -1 at both ends", [] { Interactive i; return i.kind == 4 && i.doorIndex == -1 && i.iconPopTime == -1.0f; }},
      {"Interactive accepts nothing", [] { return Interactive().keys.empty() && !Interactive().locked; }},
      {"Shape draws nothing, as triangles", [] { Shape s; return s.vertexCount == 0 && s.primitiveType == 3 && s.value == -1; }},
      {"SpriteDriver plays nothing", [] { SpriteDriver d; return !d.playing && !d.hasAnimationAtStart && d.speed == 1.0; }},
      {"SpriteDriver white, walk 1, direction (1, 0)", [] {
         SpriteDriver d;
         return d.colour == sf::Color::White && d.walkFrameCount == 1 && d.direction == sf::Vector2f(1.0f, 0.0f);
       }},
      {"SpriteDriver empty resource cache", [] {
         SpriteDriver d;
         return d.resourceCache.resource == nullptr && d.resourceCache.map == nullptr &&
                d.resourceCache.animation == FourCC();
       }},
      {"SpriteDriver no sprite id, item or world-object flag", [] {
         SpriteDriver d;
         return d.spriteId == ResourceID{} && !d.itemFlag && !d.worldObjectFlag && !d.initialised;
       }},
      {"CompositeDriver no parts", [] { CompositeDriver c; return c.parts.empty() && c.partNames.size() == 0; }},
      {"Health null record", [] { Health h; return h.health == 1.0f && h.maxHealth == 1.0f && h.hasBones && h.bloodColour == 0; }},
      {"Health(20, colour, true)", [] {
         Health h(20.0f, 0x00FF00FFu, true);
         return h.health == 20.0f && h.maxHealth == 20.0f && h.hasBones && h.bloodColour == 0x00FF00FFu && h.sinceHit == 30.0f &&
                h.recentHits[3].attacker == InvalidID;
       }},
      {"Renderable magenta palette", [] { return All(Renderable().palette, sf::Color(255, 0, 255, 255)); }},
      {"Renderable depth 100, shown, inherits palette", [] { Renderable r; return r.depth == 100 && r.show && r.inheritPalette; }},
      {"Renderable not set up, empty lists", [] {
         Renderable r;
         return !r.initialised && r.children.empty() && r.effects.empty() && r.lightPoints.empty() &&
                r.deathAnimations.empty();
       }},
      {"Renderable lights", [] {
         Renderable r;
         return r.pointLightColour == 0xFFFFFFFFu && r.lineLightColour == 0xFF00FFFFu && r.pointLightRadius == 1.0f;
       }},
      {"Renderable glow rect and cull margin", [] {
         Renderable r;
         return r.glowRect[0] == -0.5f && r.glowRect[1] == 0.5f && r.glowRect[3] == 1.0f && r.cullMargin.x == 10.0f;
       }},
      {"Renderable links", [] {
         Renderable r;
         return r.parent == InvalidID && r.attachPoint == -1 && r.killWithParent && r.delegate == InvalidID &&
                r.linkedParent == InvalidID;
       }},
      {"Renderable scales 1", [] { Renderable r; return r.scale == sf::Vector2f(1, 1) && r.renderScale == sf::Vector2f(1, 1); }},
      {"WorldObject one cell, unattached", [] {
         WorldObject w;
         return w.width == 1 && w.height == 1 && !w.attached && w.type == ResourceID() && w.info == nullptr;
       }},
      {"WorldObject no links, no text", [] {
         WorldObject w;
         return w.partner == InvalidID && w.child == InvalidID && w.sensors.empty() && w.text.empty() && w.label.empty();
       }},
      {"WorldObject sensor defaults", [] {
         WorldObject w;
         return w.sensorLifetime == 999.0f && w.sensorDamageStrength == 1.0 && w.sensorKnockback == 2.0 && !w.registered;
       }},
      {"WorldObject decay flags true, false", [] { WorldObject w; return w.decayFlags[0] && !w.decayFlags[1]; }},
  });
}

TEST(ComponentRecords, DefaultsOfTheLaterTypes) {
  ExpectRows({
      {"Projectile arrow of radius 1", [] { Projectile p; return p.type == 0 && p.radius == 1.0f && p.damage == 0.0f; }},
      {"Projectile no owner", [] { Projectile p; return p.owner == InvalidID && p.sourceItem == InvalidID && !p.explodes; }},
      {"Item block item, count 0, no aspects", [] { Item i; return i.itemBaseType == 0 && i.count == 0 && i.aspects.empty(); }},
      {"Item durability", [] { Item i; return i.hasDurability && i.durability == 1.0 && i.maxDurability == 1.0; }},
      {"Item no type, no energy", [] { Item i; return i.itemInfoId == ResourceID() && i.energy == 0.0 && i.pickupDelay == 0.0f; }},
      {"Breather full lung of 1", [] { Breather b; return b.breath == 1.0f && b.maxBreath == 1.0f && b.drownTimer == 0.0f; }},
      {"Breather(100)", [] { Breather b(100.0f); return b.breath == 100.0f && b.maxBreath == 100.0f; }},
      {"ParticleEmitter endless, no keys", [] { ParticleEmitter p; return p.duration == -1.0f && p.rgbaFunction.empty(); }},
      {"ParticleEmitter stopped, initialised, prewarmed false", [] {
         ParticleEmitter p;
         return !p.stopped && !p.initialised && !p.prewarmed && p.particleCount == 0 && p.maxParticles == -1;
       }},
      {"ParticleEmitter 256 particles starting at 1.0", [] {
         ParticleEmitter p;
         for (const Particle& q : p.particles) {
           if (q.life != 1.0f || q.lifeTotal != 1.0f || q.size != 1.0f || q.sizeStart != 1.0f || q.sizeEnd != 1.0f ||
               q.scaleX != 1.0f || q.scaleY != 1.0f || q.speed != 0.0f || q.phase != 0 || q.falling)
             return false;
         }
         return ParticleEmitter::kCapacity == 256;
       }},
      {"ParticleEmitter flag rows", [] {
         ParticleEmitter p;
         return p.spareFlag && p.pixelSnap && !p.castsLight && !p.drawEmissive && p.lightByCount && !p.collideWithWorld &&
                p.density == 1.0f && p.minParticles == -1 && p.scaleEndY == 1.0f;
       }},
      {"Spawner idle", [] { Spawner s; return !s.spawned && s.spawnedEntity == InvalidID && s.respawnTimer == 0.0; }},
      {"Bridge no planks", [] { Bridge b; return b.planks.empty() && b.westPost == InvalidID && b.type == 0; }},
      {"Effectable flammable, nothing else", [] {
         Effectable e;
         return e.statuses.empty() && e.flammable && !e.kindling && !e.waterBreathing && !e.blind && !e.haggling &&
                !e.frenzied && e.fireSpreadTimer == 0.0 && All(e.resistances, 0.0) && e.notifyDelay == 10;
       }},
      {"Decoration hanging on its carrier's own transform", [] {
         Decoration d;
         return d.mKind == 1 && d.mPlacement == 1 && d.mSpin == 0 && d.mParent == InvalidID && d.mAnchor == -1;
       }},
      {"Decoration no offset, no turn, body flag, no body yet", [] {
         Decoration d;
         return d.mOffset == sf::Vector2<double>(0, 0) && d.mAngle == 0.0 && d.mUnused[0] == 0.0 && d.mUnused[1] == 0.0 &&
                d.mBodyFlag && !d.mKeepCarrierTransform && d.mSpinSpeed == 1.0f && !d.mCreated && d.mBody == InvalidID;
       }},
  });
}

TEST(ComponentRecords, CopiesNeverShareListStorageWithTheirSource) {
  ExpectRows({
      {"AIControl plan of 65 spills to the heap and copies", [] {
         AIControl a;
         for (int i = 0; i < 64; ++i) a.plan.push_back(AIAction());
         const bool inlineAt64 = !a.plan.on_heap();
         a.plan.push_back(AIAction());
         AIControl copy(a);
         copy.plan.clear();
         return inlineAt64 && a.plan.on_heap() && a.plan.size() == 65 && copy.plan.empty();
       }},
      {"Mob copies its sprite and ids", [] {
         Mob m(3);
         m.sprite.setPosition(4.0f, 5.0f);
         for (unsigned i = 1; i <= 8; ++i) m.specialItems.push_back(ResourceID(i));
         {
           Mob copy(m);
           if (copy.specialItems.size() != 8 || copy.sprite.getPosition() != sf::Vector2f(4.0f, 5.0f)) return false;
           copy.specialItems.clear();
           copy.sprite.setPosition(0.0f, 0.0f);
         }
         return m.specialItems.size() == 8 && m.specialItems[7] == ResourceID(8) && m.sprite.getPosition().x == 4.0f;
       }},
      {"Humanoid copies 8 aspects", [] {
         Humanoid h;
         for (int i = 0; i < 8; ++i) h.wieldedAspects.push_back(static_cast<ItemAspect>(i));
         h.wornGroups[1].extraIds.push_back(EntityID(5));
         Humanoid copy(h);
         copy.wieldedAspects.clear();
         copy.wornGroups[1].extraIds.clear();
         return h.wieldedAspects.size() == 8 && h.wornGroups[1].extraIds.size() == 1;
       }},
      {"Interactive copies its list", [] {
         Interactive i;
         i.keys.push_back(GetResourceID("item/crystal"));
         Interactive copy(i);
         copy.keys.clear();
         return i.keys.size() == 1 && i.keys[0] == GetResourceID("item/crystal");
       }},
      {"Renderable copies effect pointers, destroying frees none", [] {
         Renderable r;
         RenderEffectBase* effect = reinterpret_cast<RenderEffectBase*>(&r);  // never dereferenced
         r.effects.push_back(effect);
         r.children.push_back(EntityID(3));
         { Renderable copy(r); }
         return r.effects.size() == 1 && r.effects[0] == effect && r.children.size() == 1;
       }},
      {"Effectable copies 64 statuses", [] {
         Effectable e;
         for (int i = 0; i < 64; ++i) {
           Status s;
           s.statusId = i;
           s.effect.value = i;
           s.elapsed = i * 0.5;
           s.linkedEntities.push_back(EntityID(static_cast<unsigned>(i + 1)));
           e.statuses.push_back(s);
         }
         Effectable copy(e);
         if (copy.statuses.size() != 64) return false;
         for (int i = 0; i < 64; ++i) {
           const Status& s = copy.statuses[static_cast<std::size_t>(i)];
           if (s.statusId != i || s.elapsed != i * 0.5 || s.linkedEntities.size() != 1 ||
               s.linkedEntities[0] != EntityID(static_cast<unsigned>(i + 1)) || s.effect.value != i)
             return false;
         }
         return true;
       }},
      {"ParticleEmitter copies 24 keys in order", [] {
         ParticleEmitter p;
         for (int i = 0; i < 24; ++i) p.rgbaFunction.push_back({{}, i / 24.0f});
         ParticleEmitter copy(p);
         for (int i = 0; i < 24; ++i) {
           if (copy.rgbaFunction[static_cast<std::size_t>(i)].second != i / 24.0f) return false;
         }
         return copy.rgbaFunction.size() == 24;
       }},
      {"WorldObject copies and moves its lists and strings", [] {
         WorldObject w;
         w.text = "a sign";
         w.label = "label";
         w.sensorIgnores.push_back(EntityID(2));
         w.registered = true;
         WorldObject copy(w);
         WorldObject moved(std::move(copy));
         return moved.text.str() == "a sign" && moved.label == "label" && moved.sensorIgnores.size() == 1 &&
                moved.registered && w.sensorIgnores.size() == 1 && w.label == "label";
       }},
      {"Physics move takes over the polygon cache", [] {
         Physics p;
         p.polygonCache[7].push_back(b2PolygonShape());
         p.hitboxRects.push_back(sf::FloatRect(0, 0, 1, 1));
         Physics moved(std::move(p));
         return moved.polygonCache.size() == 1 && p.polygonCache.empty() && moved.hitboxRects.size() == 1;
       }},
  });
}

TEST(ComponentRecords, FixedListsRefuseWhatDoesNotFit) {
  LogCapture log;
  Bridge bridge;
  for (unsigned i = 1; i <= 31; ++i) bridge.planks.push_back(EntityID(i));
  EXPECT_EQ(bridge.planks.size(), 30u);
  EXPECT_EQ(bridge.planks[29], EntityID(30));
  Item item;
  for (int i = 0; i < 9; ++i) item.aspects.push_back(static_cast<ItemAspect>(i));
  EXPECT_EQ(item.aspects.size(), 8u);
  EXPECT_EQ(log.count("inlined_vector::push_back exceeded capacity"), 2);
}

TEST(ComponentRecords, TextsAreCutToTheirCapacity) {
  WorldObject w;
  std::string text(133, 'a');
  text.replace(130, 3, "end");
  w.text = text;
  EXPECT_EQ(w.text.size(), 128u);
  EXPECT_EQ(w.text.str(), std::string(128, 'a'));
}

TEST(ComponentRecords, ASizedInventoryAboveCapacityIsFatal) {
  EXPECT_EXIT(
      {
        try {
          Inventory inventory(65, false);
        } catch (const std::runtime_error&) {
          std::_Exit(3);
        }
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(3), "");
}

TEST(ComponentRecords, ASpriteDriverStartsAtItsMapsFirstMode) {
  SpriteMap map;
  map.defaultAnimation = FourCC(std::string("idle"));
  EXPECT_FALSE(SpriteDriver(map).hasAnimationAtStart);
  map.firstMode = FourCC(std::string("walk"));
  map.colours.push_back(sf::Color::Red);
  const SpriteDriver driver(map);
  EXPECT_TRUE(driver.hasAnimationAtStart);
  EXPECT_EQ(driver.animation, FourCC(std::string("walk")));
  EXPECT_EQ(driver.spriteMap.colours.size(), 1u);
}

// Three records of a type in a store; removing the first or the middle one
// moves the last into its place with everything it holds.
class RecordMoves : public ::testing::Test {
 protected:
  template <class C, class Fill, class Check>
  void removeMiddleOfThree(Fill fill, Check check) {
    std::vector<EntityID> ids;
    for (int i = 0; i < 3; ++i) {
      Entity& e = es.createEntity();
      C record;
      fill(record, i);
      e.add(record);
      ids.push_back(e.id);
    }
    es.getEntity(ids[1]).remove<C>();
    // The former last record (dense 3) now sits in the middle (dense 2).
    EXPECT_EQ(&es.getEntity(ids[2]).get<C>(), &es.getComponentArray<C>().at(2));
    check(es.getEntity(ids[0]).get<C>(), 0);
    check(es.getEntity(ids[2]).get<C>(), 2);
  }

  EntitySystem es;
};

TEST_F(RecordMoves, ListsAndTextsSurviveAMoveInsideTheStore) {
  removeMiddleOfThree<WorldObject>(
      [](WorldObject& w, int i) {
        w.text = "sign " + std::to_string(i);
        w.label = std::string(40, static_cast<char>('a' + i));
        for (int k = 0; k <= i; ++k) w.sensors.push_back(EntityID(static_cast<unsigned>(k + 100)));
      },
      [](WorldObject& w, int i) {
        EXPECT_EQ(w.text.str(), "sign " + std::to_string(i));
        EXPECT_EQ(w.label, std::string(40, static_cast<char>('a' + i)));
        EXPECT_EQ(w.sensors.size(), static_cast<std::size_t>(i + 1));
      });
  removeMiddleOfThree<CompositeDriver>(
      [](CompositeDriver& c, int i) {
        CompositeDriver::SubDriver part;
        part.entity = EntityID(static_cast<unsigned>(i + 1));
        part.flippedX = i == 2;
        c.parts.push_back(part);
        c.partNames.insert(vek::fixed_string<32>("head" + std::to_string(i)), i);
      },
      [](CompositeDriver& c, int i) {
        ASSERT_EQ(c.parts.size(), 1u);
        EXPECT_EQ(c.parts[0].entity, EntityID(static_cast<unsigned>(i + 1)));
        EXPECT_EQ(c.parts[0].flippedX, i == 2);
        EXPECT_EQ(c.partNames.find(vek::fixed_string<32>("head" + std::to_string(i))), i);
      });
  removeMiddleOfThree<Inventory>(
      [](Inventory& inv, int i) {
        inv.size = 10 + i;
        inv.slots[5].item = EntityID(static_cast<unsigned>(50 + i));
        inv.spare.previousIndex = i;
      },
      [](Inventory& inv, int i) {
        EXPECT_EQ(inv.size, 10 + i);
        EXPECT_EQ(inv.slots[5].item, EntityID(static_cast<unsigned>(50 + i)));
        EXPECT_EQ(inv.spare.previousIndex, i);
      });
}

TEST_F(RecordMoves, RemovingTheFirstHumanoidKeepsTheOthersWornItems) {
  std::vector<EntityID> ids;
  for (int i = 0; i < 3; ++i) {
    Entity& e = es.createEntity();
    Humanoid h;
    h.wornGroups[0].extraIds.push_back(EntityID(static_cast<unsigned>(i + 1)));
    h.heldSlot = static_cast<std::uint32_t>(i);
    e.add(h);
    ids.push_back(e.id);
  }
  es.getEntity(ids[0]).remove<Humanoid>();
  PackedArray<Humanoid>& arr = es.getComponentArray<Humanoid>();
  EXPECT_EQ(&arr.at(1), &es.getEntity(ids[2]).get<Humanoid>()) << "the former last one sits in the first place";
  for (int i : {1, 2}) {
    Humanoid& h = es.getEntity(ids[static_cast<std::size_t>(i)]).get<Humanoid>();
    EXPECT_EQ(h.heldSlot, static_cast<std::uint32_t>(i));
    ASSERT_EQ(h.wornGroups[0].extraIds.size(), 1u);
    EXPECT_EQ(h.wornGroups[0].extraIds[0], EntityID(static_cast<unsigned>(i + 1)));
  }
}

}  // namespace
}  // namespace tq

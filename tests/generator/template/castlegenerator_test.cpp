// The castle region: built and saved as the archive is, it remembers the
// last king spawned and forgets it when the king dies or the castle is
// built again.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "generator/support/generator_fixture.h"
#include "generator/support/template_region_fixture.h"
#include "support/capture_logger.h"
#include "tq/component/mob.h"
#include "tq/generator/template/archivegenerator.h"
#include "tq/generator/template/castlegenerator.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/generator/framework/worldgenrecords.h"

namespace tq {
namespace {

using test::MakeRegion;
using test::TemplateElement;

constexpr const char* kCastle = "template/castle_final/castle";

class CastleTest : public test::TemplateRegionTest {
 protected:
  void SetUp() override {
    TemplateRegionTest::SetUp();
    region = MakeRegion(RegionType::SubCastle, 77, "The Castle");
    addHall(kCastle, {TemplateElement("door", 1.0, 1.0), TemplateElement("spawn_king", 6.0, 2.0),
                      TemplateElement("moonstone", 4.0, 3.0)});
    region.features = {TemplateFeature(kCastle)};
  }

  // A new mob whose first kind value is kind (entities move as more are
  // made: kept by id).
  EntityID spawn(int kind) {
    Entity& entity = gCore->entitySystem->createEntity();
    Mob mob;
    mob.npcKind = kind;
    entity.add(mob);
    return entity.id;
  }

  void spawned(CastleGenerator& g, EntityID id) {
    SerialisedNPC npc;
    Random random(1);
    g.onMobSpawned(gCore->entitySystem->getEntity(id), npc, random, nullptr);
  }

  static void kill(CastleGenerator& g, EntityID entity) {
    EvKillEntity event{};
    event.entity = entity;
    g.onEvent(EV_KILL_ENTITY, &event);
  }
};

TEST_F(CastleTest, TheLastKingSpawnedIsRememberedUntilItDies) {
  CastleGenerator& g = generated<CastleGenerator>();
  EXPECT_EQ(g.mKing, EntityID());
  const EntityID guard = spawn(3);
  spawned(g, guard);
  EXPECT_EQ(g.mKing, EntityID());
  const EntityID firstKing = spawn(CastleGenerator::kKingKind);
  spawned(g, firstKing);
  EXPECT_EQ(g.mKing, firstKing);
  const EntityID king = spawn(CastleGenerator::kKingKind);
  spawned(g, king);
  EXPECT_EQ(g.mKing, king);
  spawned(g, guard);  // another mob leaves the king alone
  EXPECT_EQ(g.mKing, king);

  // The base still marks the dead among the region's NPCs.
  SerialisedNPC npc;
  npc.entity = king;
  g.mNpcs = {npc};

  test::LogCapture log;
  kill(g, guard);
  EXPECT_EQ(g.mKing, king);
  EvRemovedEntity removed{};
  removed.entity = king;
  g.onEvent(EV_REMOVED_ENTITY, &removed);  // only a kill counts
  EXPECT_EQ(g.mKing, king);
  EXPECT_FALSE(log.contains("King Died!"));

  kill(g, king);
  EXPECT_EQ(g.mKing, EntityID());
  EXPECT_EQ(log.count("King Died!"), 1);
  EXPECT_TRUE(g.mNpcs[0].dead);
  kill(g, king);
  kill(g, EntityID());
  EXPECT_EQ(log.count("King Died!"), 1);
}

TEST_F(CastleTest, BuildingTheCastleAgainForgetsTheKing) {
  CastleGenerator& g = generated<CastleGenerator>();
  const EntityID king = spawn(CastleGenerator::kKingKind);
  spawned(g, king);
  ASSERT_EQ(g.mKing, king);
  g.mFeatures.clear();
  g.generate();
  EXPECT_EQ(g.mKing, EntityID());
  EXPECT_EQ(g.mPlan.king, sf::Vector2i(130, 127));
}

TEST_F(CastleTest, ThePlanFileIsTheArchivesAndLeavesTheKingOut) {
  CastleGenerator& castle = generated<CastleGenerator>();
  castle.mKing = spawn(CastleGenerator::kKingKind);
  std::ostringstream castleOut;
  castle.savePlan(castleOut);
  const TemplateRegionGenerator::Plan plan = castle.mPlan;

  region.type = RegionType::SubPyreArchive;
  ArchiveGenerator& archive = generated<ArchiveGenerator>();
  ASSERT_EQ(archive.mPlan, plan);
  std::ostringstream archiveOut;
  archive.savePlan(archiveOut);
  EXPECT_EQ(castleOut.str(), archiveOut.str());

  region.type = RegionType::SubCastle;
  CastleGenerator& loaded = make<CastleGenerator>();
  std::istringstream in(castleOut.str());
  loaded.loadPlan(in);
  EXPECT_EQ(loaded.mPlan, plan);
  EXPECT_EQ(loaded.mKing, EntityID());

  // Its reader is named after the castle. (The plan record marked as
  // version 1: the rect is read, the anchors skipped.)
  test::LogCapture log;
  std::string old = castleOut.str();
  old[old.size() - 48] = 1;
  std::istringstream oldIn(old);
  CastleGenerator& fromOld = make<CastleGenerator>();
  fromOld.loadPlan(oldIn);
  EXPECT_TRUE(log.contains("CastleGenerator::Plan v1 is older than v2"));
  EXPECT_EQ(fromOld.mPlan, (TemplateRegionGenerator::Plan{plan.rect, {}, {}, {}}));
}

}  // namespace
}  // namespace tq

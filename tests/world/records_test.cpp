#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/bytes.h"
#include "support/capture_logger.h"
#include "tq/common/data/archive.h"
#include "tq/common/data/resourceid.h"
#include "tq/world/array2d.h"
#include "tq/world/mobspawnrequest.h"
#include "tq/world/vectorhash.h"
#include "tq/world/wgarch.h"
#include "tq/world/worldobjectinfo.h"

namespace {

TEST(WorldObjectInfo, Defaults) {
  const tq::WorldObjectInfo info;
  EXPECT_EQ(info.kind, tq::WorldObjectType::Invalid);
  EXPECT_EQ(info.toRegion, -1);
  EXPECT_EQ(info.toRegionDoor, -1);
  EXPECT_EQ(info.plantValue, 0.5f);
  EXPECT_TRUE(info.serialise);
  EXPECT_EQ(info.spanWidth, 0);
  EXPECT_EQ(info.notifyEntity, tq::EntityID());
  EXPECT_TRUE(info.fixedText.str().empty());
  for (const tq::RegionWOItem& slot : info.items) {
    EXPECT_EQ(slot.kind, 0);
    EXPECT_EQ(slot.count, 1);
    EXPECT_EQ(slot.block, 0);
    EXPECT_EQ(slot.layer, 0);
    EXPECT_EQ(slot.item, tq::ResourceID());
  }

  tq::WorldObjectInfo copy = info;
  copy.name = "sign";
  copy.fixedText = "Beware";
  const tq::WorldObjectInfo moved = std::move(copy);
  EXPECT_EQ(moved.name, "sign");
  EXPECT_EQ(moved.fixedText.str(), "Beware");
}

TEST(MobSpawnRequest, DefaultsAndCopies) {
  const tq::MobSpawnRequest request{};
  EXPECT_EQ(request.type, tq::MobType::Mob);
  EXPECT_EQ(request.mob, tq::ResourceID());
  EXPECT_EQ(request.x, 0.0);
  EXPECT_TRUE(request.autoPosition && request.giveWeapon && request.giveClothes && request.male);
  EXPECT_EQ(request.areaWeight, -1.0f);
  EXPECT_EQ(request.humanType, tq::HumanType::Custom);
  EXPECT_EQ(request.look, 5);
  EXPECT_EQ(request.role, 16);
  EXPECT_TRUE(request.items.empty());
  EXPECT_FALSE(request.onSpawned);

  tq::MobSpawnRequest first;
  first.onSpawned = [](tq::Entity&, tq::MobSpawner*) {};
  first.items.push_back(tq::GetResourceID("item/key_bone"));
  first.name = "Grub";
  tq::MobSpawnRequest second = first;
  second.items.push_back(tq::GetResourceID("item/apple"));
  EXPECT_EQ(first.items.size(), 1u);
  EXPECT_EQ(second.items.size(), 2u);
  EXPECT_EQ(second.name, "Grub");
  EXPECT_TRUE(second.onSpawned);
}

TEST(MobSpawnRequest, CallbackCopiesAreIndependent) {
  struct Counter {
    std::shared_ptr<int> seen = std::make_shared<int>(0);
    int own = 0;
    void operator()(tq::Entity&, tq::MobSpawner*) {
      ++own;
      *seen = own;
    }
  };
  tq::MobSpawnRequest first;
  first.onSpawned = Counter{};
  tq::MobSpawnRequest copy = first;
  auto* a = first.onSpawned.target<Counter>();
  auto* b = copy.onSpawned.target<Counter>();
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  // The entity is only passed on; any storage stands in for it.
  alignas(16) unsigned char storage[16] = {};
  tq::Entity& entity = *reinterpret_cast<tq::Entity*>(storage);
  copy.onSpawned(entity, nullptr);
  copy.onSpawned(entity, nullptr);
  EXPECT_EQ(b->own, 2);
  EXPECT_EQ(a->own, 0);
}

TEST(MobSpawnRequest, ListsGrowOrRefuse) {
  tq::test::LogCapture log;
  tq::MobSpawnRequestList growable;
  tq::FixedMobSpawnRequestList fixed;
  for (int k = 0; k < 18; ++k) {
    tq::MobSpawnRequest request;
    request.seed = k + 1;
    growable.push_back(request);
    fixed.push_back(request);
  }
  ASSERT_EQ(growable.size(), 18u);
  for (int k = 0; k < 18; ++k) EXPECT_EQ(growable[static_cast<std::size_t>(k)].seed, k + 1);
  EXPECT_EQ(fixed.size(), 16u);
  EXPECT_EQ(log.count("inlined_vector::push_back exceeded capacity"), 2);

  tq::MobSpawnRequest request;
  for (int k = 0; k < 9; ++k) request.items.push_back(tq::ResourceID(static_cast<unsigned>(k + 1)));
  EXPECT_EQ(request.items.size(), 8u);
}

TEST(VectorHash, IsTheGridHash) {
  EXPECT_EQ(tq::VectorHash(0, 0), 3422823957u);
  EXPECT_EQ(tq::VectorHash(3, -7), 4043064708u);
  EXPECT_EQ(tq::VectorHash(214, 2), 1459385604u);
  EXPECT_EQ(tq::VectorHasher()(sf::Vector2i(3, -7)), 4043064708u);
}

TEST(GenerationCells, Defaults) {
  const tq::BlockData data;
  EXPECT_TRUE(data.empty());
  EXPECT_EQ(data.background, tq::Block());
  EXPECT_FALSE(data.fluid || data.fire);
  tq::BlockData stateOnly;
  stateOnly.foreground.variant = 1;  // air with a state is not empty
  EXPECT_FALSE(stateOnly.empty());

  const tq::CaveCell cave;
  EXPECT_EQ(cave.fgDensity, -1.0f);
  EXPECT_EQ(cave.bgDensity, -1.0f);
  EXPECT_EQ(cave.fgBlock, tq::Block(205));
  EXPECT_EQ(cave.bgBlock, tq::Block(17));
  EXPECT_FALSE(cave.isCave);
  tq::Array2D<tq::CaveCell> grid(2, 2, tq::CaveCell());
  EXPECT_EQ(grid.at(-1, 0).fgBlock.type, 205);

  tq::BlockReplacementMap replacements;
  // A block and a wall of the same id are different keys.
  replacements[{214, false}] = 215;
  replacements[{214, true}] = 216;
  EXPECT_EQ(replacements.at({214, true}), 216);
  EXPECT_EQ(replacements.at({214, false}), 215);
  EXPECT_EQ(replacements.count({215, true}), 0u);
}

TEST(GenerationCells, TerrainGridStoredForm) {
  tq::Array2D<tq::TerrainCell> grid(2, 1, tq::TerrainCell());
  grid.at(0, 0) = {true, false, 7};
  grid.at(1, 0) = {false, true, -3};
  std::ostringstream out;
  {
    tq::Archive archive(&out, "OutArchive");
    tq::Serialise(archive, grid);
  }
  const std::string expected =
      tq::test::Bytes().u32(2).u32(1).u8(1).u8(0).i32(7).u8(0).u8(1).i32(-3).str();
  EXPECT_EQ(out.str(), expected);

  std::istringstream in(out.str());
  tq::Archive archive(&in, "Test");
  tq::Array2D<tq::TerrainCell> back;
  tq::Serialise(archive, back);
  EXPECT_TRUE(back == grid);

  // Column by column: a 1 by 2 grid stores (0, 0) then (0, 1).
  tq::Array2D<tq::TerrainCell> tall(1, 2, tq::TerrainCell());
  tall.at(0, 1).value = 9;
  std::ostringstream tallOut;
  {
    tq::Archive tallArchive(&tallOut, "OutArchive");
    tq::Serialise(tallArchive, tall);
  }
  EXPECT_EQ(tq::test::ReadAt<std::int32_t>(tallOut.str(), 8 + 6 + 2), 9);
}

}  // namespace

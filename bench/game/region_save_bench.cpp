// Preparing a region save on the main thread: a real game enters a flat test
// region of the default package, headless, and fills it with a few hundred
// saved objects (chests with their items, plants, barrels, stuck arrows and
// kept loose items on stone shelves over the ground); each iteration is one
// prepareRegionSave, the part of an autosave the player waits for (the zip
// is written on the saving thread). The first save of the visit serialises
// the unchanging objects' records; later ones copy them.
// Target: a median of at most 10 ms per save (a longer frame is a visible
// hitch); run with
//   build/bench/bench_game --benchmark_filter=RegionSave

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/support/game_region.h"
#include "support/default_package_core.h"
#include "support/figure.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/random/crandom.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/worldobject.h"
#include "tq/game/items/itementities.h"
#include "tq/game/items/itemfactory.h"
#include "tq/game/objects/placedobjects.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/sprites/blockspritemanager.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/fluids/firemanager.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/system/resources/plantmanager.h"
#include "tq/world/blockdatabase.h"
#include "tq/world/world.h"
#include "tq/world/worldobjectinfo.h"

namespace {

constexpr double kTargetMs = 10.0;
// The flat test region's ground ends at this row; shelves of stone stand
// above it every 16 rows.
constexpr int kGround = 271;
constexpr int kShelves = 3;
constexpr int kShelfGap = 16;

tq::Entity& Live(tq::EntityID id) { return tq::gCore->entitySystem->getEntity(id); }

tq::EntityID Item(const char* name, int count) {
  tq::EntityID id = tq::InvalidID;
  tq::CreateItem(id, tq::GetResourceID(name));
  if (id != tq::InvalidID) Live(id).get<tq::Item>().count = count;
  return id;
}

// Returns how many saved objects it made.
int Furnish() {
  tq::World& world = *tq::gCore->world;
  const std::uint16_t stone = tq::FindForegroundBlockId("STONE");
  for (int shelf = 1; shelf <= kShelves; ++shelf) {
    for (int x = 258; x < 500; ++x) world.setBlock(x, kGround + shelf * kShelfGap, tq::Block(stone));
  }
  const auto row = [](int shelf) { return kGround + shelf * kShelfGap; };
  int made = 0;
  // Chests on the ground, each with a few items.
  for (int x = 262; x < 496; x += 6) {
    const tq::EntityID chest =
        tq::CreateWorldObject(tq::MakeWorldObject(tq::GetResourceID("wo/chest_wooden"), x, row(0) + 1, x, row(0)));
    if (chest == tq::InvalidID) continue;
    ++made;
    tq::Inventory& inventory = Live(chest).get<tq::Inventory>();
    inventory.getSlot(0).item = Item("item/lumber", 5);
    inventory.getSlot(3).item = Item("item/arrow", 20);
    inventory.getSlot(7).item = tq::CreateBlockItem(stone, false);
  }
  // Plants along the first shelf.
  std::vector<unsigned> plants;
  for (int id = 0; id < 64; ++id) {
    const tq::PlantInfo* plant = tq::GetPlantInfo(id);
    if (plant != nullptr && plant->type != tq::PlantType::HangingPlant) plants.push_back(static_cast<unsigned>(id));
  }
  for (int x = 260; x < 500 && !plants.empty(); ++x) {
    const tq::ResourceID plant(plants[static_cast<std::size_t>(x) % plants.size()]);
    made += tq::TryCreateAttachedPlant(plant, x, row(1) + 1, 0.5f, x % 7 == 0) != tq::InvalidID;
  }
  // Barrels on the second shelf.
  for (int x = 262; x < 496; x += 4) {
    made += tq::CreateWorldObject(tq::MakeWorldObject(tq::GetResourceID("wo/barrel"), x, row(2) + 1, x, row(2))) !=
            tq::InvalidID;
  }
  // Arrows stuck in the third shelf, kept loose items on top of it.
  for (int x = 262; x < 496; x += 6) {
    tq::EntityID arrow = tq::InvalidID;
    tq::CreateStuckArrow(arrow, x, row(3), x % 4 == 0, {x + 0.5, row(3) + 0.3}, 0.4);
    made += arrow != tq::InvalidID;
    tq::EntityID loose = tq::InvalidID;
    tq::SpawnItemInWorld(loose, {x + 3.5, row(3) + 1.0}, 0.0f, 0.0f, tq::GetResourceID("item/lumber"));
    if (loose == tq::InvalidID) continue;
    Live(loose).get<tq::Item>().kept = true;
    ++made;
  }
  return made;
}

void BM_RegionSave(benchmark::State& state) {
  if (!tq::bench::CoreWithBlocks()) {
    state.SkipWithError("no default package");
    return;
  }
  tq::CSrand(7);
  // Block pictures are cut from the sheet's texture, which a headless core
  // does not make: block items come without one.
  tq::BlockSpriteManager* const blockSprites = std::exchange(tq::gCore->blockSprites, nullptr);
  std::vector<double> saves;
  double firstMs = 0.0;
  int objects = 0;
  std::size_t bytes = 0;
  {
    tq::test::GameRegions regions;
    regions.addRegion(tq::RegionType::Test, 4242u, "The Flat");
    std::string whyNot;
    if (!regions.enter(0, &whyNot)) {
      tq::gCore->blockSprites = blockSprites;
      state.SkipWithError(("the region was not entered: " + whyNot).c_str());
      return;
    }
    objects = Furnish();
    tq::Game& game = *regions.game;
    {
      const auto start = std::chrono::steady_clock::now();
      game.prepareRegionSave();
      firstMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    for (auto _ : state) {
      const auto start = std::chrono::steady_clock::now();
      game.prepareRegionSave();
      const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
      saves.push_back(1e3 * took.count());
      state.SetIterationTime(took.count());
    }
    bytes = game.mPendingRegionData.size();
    // Where the time goes: the region state's sections on their own.
    const auto sectionMs = [](const auto& write) {
      std::vector<double> runs;
      std::string room;
      for (int run = 0; run < 10; ++run) {
        room.clear();
        std::ostringstream out(std::move(room), std::ios::binary);
        const auto start = std::chrono::steady_clock::now();
        write(static_cast<std::ostream&>(out));
        runs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        room = std::move(out).str();
      }
      return tq::bench::Median(runs);
    };
    std::printf("Region save sections: world %.2f ms, fluids %.2f ms, fires %.2f ms, fog %.2f ms, world objects with "
                "their inventories %.2f ms, loose items %.2f ms\n",
                sectionMs([](std::ostream& out) { tq::gCore->world->save(out); }),
                sectionMs([](std::ostream& out) { tq::gCore->fluidManager->save(out); }),
                sectionMs([](std::ostream& out) { tq::gCore->fireManager->save(out); }),
                sectionMs([](std::ostream& out) { tq::gCore->renderer->saveFogOfWar(out); }),
                sectionMs([&](std::ostream& out) { game.saveWorldObjects(out); }),
                sectionMs([&](std::ostream& out) { game.saveFreeItems(out); }));
  }
  tq::gCore->blockSprites = blockSprites;

  const double median = tq::bench::Median(saves);
  state.counters["objects"] = objects;
  state.counters["first_ms"] = firstMs;
  tq::bench::ReportFigure(state, "prepareRegionSave of a region with " + std::to_string(objects) + " objects, median",
                          median, {kTargetMs, "ms", tq::bench::Bound::AtMost});
  std::printf("Region save, %d objects, %.1f MB of region state: first %.2f ms, then a median of %.2f ms (target: at "
              "most %.0f ms)\n",
              objects, static_cast<double>(bytes) / 1e6, firstMs, median, kTargetMs);
}

}  // namespace

BENCHMARK(BM_RegionSave)->Iterations(60)->UseManualTime()->Unit(benchmark::kMillisecond);

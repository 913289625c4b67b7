// A busy frame of play: the test game generates a large ruins dungeon from the
// tests' region record (tests/generator/regions/dungeon_ruins_large.json),
// enters it with every graphics option on at level 2 and fills the halls
// around the player with 100 creatures of mixed kinds (walkers, leapers,
// fliers, brutes, knights and skeletons) that close in and attack; the
// player's health is raised so that the fight goes on. Water and lava are
// poured every half second above the corridor and the left hall, so that they
// fall, spread and drain throughout; a woodpile in the corridor and the
// dungeon's own wooden floors outside the fight are lit, more of them every
// half second. The dungeon's candles and torches give the lights and the
// particles, with the fires' flames and smoke. After two seconds of settling:
//   BM_BusyRegionUpdate: one update of the region scene at 1/60 s (what
//     game->frame does without a draw), on this one thread; between updates,
//     untimed, the camera follows the player and the renderer takes the view,
//     as the game's draw does. Target: a median of at most 4 ms per update.
//   BM_BusyRegionFrame: the same state drawn at 1280 x 720, a composed frame
//     and a simple frame after each update, each timed up to glFinish as the
//     renderer's frame benchmark times them; the full-target copy is the
//     yardstick. Target: composed at most 12 times simple (medians).
// Needs a display; run alone (its core has a window) with
//   xvfb-run -a -s "-screen 0 1280x720x24 -noreset" taskset -c 7
//     build/bench/bench_scene --benchmark_filter=BusyRegion
// (one command line).

#include <benchmark/benchmark.h>

#include <SFML/OpenGL.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "scene/support/test_game.h"
#include "support/default_package_core.h"
#include "support/figure.h"
#include "support/frame_draw.h"
#include "support/targetcopy.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/random/crandom.h"
#include "tq/common/random/random.h"
#include "tq/component/aicontrol.h"
#include "tq/component/animal.h"
#include "tq/component/health.h"
#include "tq/component/mob.h"
#include "tq/component/particleemitter.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicssystem.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/renderhost.h"
#include "tq/renderer/rendersystem.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/fluids/firemanager.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/system/gameplay/particlesystem.h"
#include "tq/system/mobs/mobspawner.h"
#include "tq/system/mobs/spawnsets.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/region.h"
#include "tq/world/world.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kRecord = "dungeon_ruins_large";
constexpr std::uint32_t kSeed = 3;
constexpr int kMobs = 100;
constexpr float kPlayerHealth = 1.0e6f;
constexpr int kSettleFrames = 120;
// The pours and the new fires come every this many frames.
constexpr int kTendFrames = 30;
constexpr int kLitPerTend = 2;
constexpr int kUpdates = 600;
constexpr int kDrawnFrames = 16;  // of each path
constexpr int kCopySamples = 31;

// The fight: the halls above and beside the player's ledge, whose floors
// reach it (world cells; y grows upwards).
constexpr int kArenaLeft = 364;
constexpr int kArenaRight = 402;
constexpr int kArenaBottom = 392;
constexpr int kArenaTop = 406;
// The woodpile on the corridor floor below the fight.
constexpr int kPileLeft = 382;
constexpr int kPileBottom = 384;
constexpr int kPileWidth = 8;
constexpr int kPileHeight = 3;
// The pours: three cells each, above the left hall's floor and above the
// corridor's right end.
constexpr int kWaterX = 352;
constexpr int kWaterY = 398;
constexpr int kLavaX = 403;
constexpr int kLavaY = 390;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

bool InArena(int x, int y) { return x >= kArenaLeft && x <= kArenaRight && y >= kArenaBottom && y <= kArenaTop; }

// Fires this close would spread into the fight.
bool NearArena(int x, int y) {
  constexpr int kMargin = 6;
  return x >= kArenaLeft - kMargin && x <= kArenaRight + kMargin && y >= kArenaBottom - kMargin &&
         y <= kArenaTop + kMargin;
}

// The foreground block of the resource ("block/lumber"); 0 for none.
std::uint16_t BlockNamed(const char* resource) {
  const tq::ResourceID wanted = tq::GetResourceID(resource);
  for (std::uint16_t id = 1; id < 1024; ++id) {
    const tq::BlockInfo& info = tq::GetBlockInfo(id, true);
    if (info.id == id && info.resourceId == wanted) return id;
  }
  return 0;
}

// What the scene holds at a moment: the fight, the hazards and what is drawn.
struct Census {
  int mobs = 0;       // live creatures besides the player
  int awake = 0;      // not put to sleep far from the view
  int moving = 0;     // faster than half a block per second
  int hostile = 0;    // animals after the player, engaged humanoids
  int nearby = 0;     // within 6 columns and 4 rows of the player
  int burning = 0;    // cells on fire
  int fluid = 0;      // cells holding fluid
  int flowing = 0;    // fluid sub-chunks awake
  int emitters = 0;   // particle emitter components
  int particles = 0;  // their live particles and the fire and smoke emitters'
};

class BusyRegion {
 public:
  BusyRegion() {
    if (!tq::bench::CoreWithWindow(&tq::bench::AllOptionsOn, mWhyNot)) return;
    tq::CoreSystem& core = *tq::gCore;
    if (core.renderLayerMainFBO == nullptr || core.mobSpawner == nullptr) {
      mWhyNot = "the window has no main layer or the core no mob spawner";
      return;
    }
    tq::Dictionary spec;
    const std::string path = std::string(VELMORA_SOURCE_DIR) + "/tests/generator/regions/" + kRecord + ".json";
    if (!tq::JsonTools::Load(&spec, path.c_str())) {
      mWhyNot = "no region record at " + path;
      return;
    }
    tq::CSrand(7);
    // The renderer reads the view of the core's camera, which the scene moves.
    tq::gRenderHost.camera = core.camera;
    mGame = std::make_unique<tq::test::TestGame>();
    tq::Region& region = mGame->addRegion(tq::RegionType::SubRuins, kSeed);
    region.readSpec(spec);
    region.i = 0;
    region.seed = kSeed;
    mGame->afterGeneration = [this] { buildWoodpile(); };
    if (!mGame->enterRegion(0, {}, &mWhyNot)) return;

    tq::Entity& player = tq::gCore->entitySystem->getEntity(scene().mEventState.mPlayerEntity);
    tq::Health& health = player.get<tq::Health>();
    health.health = health.maxHealth = kPlayerHealth;
    spawnMobs(player.position);
    findFuel();
    // The fuel's sub-chunks read their blocks on the next fire pass, before
    // anything there can be lit.
    for (const sf::Vector2i& cell : mFuel) tq::gCore->fireManager->wakeSubChunkAt(cell.x, cell.y);
    for (int i = 0; i < kSettleFrames; ++i) playFrame(nullptr);
    mReady = true;
  }

  bool ready() const { return mReady; }
  const std::string& whyNot() const { return mWhyNot; }
  int gameErrors() const { return mGame->gameErrors(); }
  int spawned() const { return mSpawned; }
  int pile() const { return mPile; }

  // One frame of play: the update (timed into seconds when given), then what
  // the game's draw does before drawing: the camera follows the player and
  // the renderer takes its view. Every half second the pours and new fires
  // come before the update.
  void playFrame(double* seconds) {
    tq::RenderContext context(tq::gCore->renderLayerMainFBO, "Main");
    update(seconds, context);
  }

  // The same, then a draw by the composed or the simple path (timed).
  tq::bench::DrawCounts drawFrame(bool composed) {
    tq::RenderContext context(tq::gCore->renderLayerMainFBO, "Main");
    update(nullptr, context);
    return tq::bench::TimedDraw(context, composed);
  }
  // The player's health lost so far.
  double damageTaken() const {
    const tq::EntityID player = scene().mEventState.mPlayerEntity;
    if (!tq::gCore->entitySystem->has(player)) return 0.0;
    const tq::Health& health = tq::gCore->entitySystem->getEntity(player).get<tq::Health>();
    return static_cast<double>(health.maxHealth - health.health);
  }

  Census census() const {
    Census c;
    tq::EntitySystem& entities = *tq::gCore->entitySystem;
    const tq::EntityID playerId = scene().mEventState.mPlayerEntity;
    const sf::Vector2<double> player =
        entities.has(playerId) ? entities.getEntity(playerId).position : sf::Vector2<double>();
    for (tq::Mob& mob : entities.getComponentArray<tq::Mob>()) {
      if (mob.id == tq::InvalidComponentID || !mob.enabled || mob.marked) continue;
      tq::Entity& e = mob.getEntity();
      if (e.id == playerId) continue;
      ++c.mobs;
      bool awake = true;
      if (e.has<tq::Animal>()) {
        const tq::Animal& animal = e.get<tq::Animal>();
        awake = !animal.mDormant;
        c.hostile += animal.mMode == tq::AnimalMode::Hostile;
      }
      if (e.has<tq::AIControl>()) {
        const tq::AIControl& ai = e.get<tq::AIControl>();
        awake = !ai.asleep;
        c.hostile += ai.engaged;
      }
      c.awake += awake;
      if (e.has<tq::Physics>()) {
        const sf::Vector2f v = e.get<tq::Physics>().velocity;
        c.moving += std::hypot(v.x, v.y) > 0.5f;
      }
      c.nearby += std::abs(e.position.x - player.x) < 6.0 && std::abs(e.position.y - player.y) < 4.0;
    }
    const tq::World& world = *tq::gCore->world;
    const sf::IntRect& b = world.bounds;
    for (int x = b.left; x < b.left + b.width; ++x) {
      for (int y = b.top - b.height + 1; y <= b.top; ++y) {
        c.burning += tq::gCore->fireManager->getCell(x, y).fire > 0;
        c.fluid += tq::gCore->fluidManager->hasFluidAt(x, y);
      }
    }
    tq::FluidManager& fluids = *tq::gCore->fluidManager;
    for (int cx = 0; cx < 3; ++cx) {
      for (int cy = 0; cy < 3; ++cy) {
        if (!fluids.hasChunk(cx, cy)) continue;
        tq::FluidChunk& chunk = fluids.getChunk(cx, cy);
        for (int sx = 0; sx < 16; ++sx) {
          for (int sy = 0; sy < 16; ++sy) {
            const tq::FluidSubChunkData* data = chunk.getSubChunk(sx, sy);
            c.flowing += data != nullptr && !data->asleep && !data->empty;
          }
        }
      }
    }
    for (tq::ParticleEmitter& emitter : entities.getComponentArray<tq::ParticleEmitter>()) {
      if (emitter.id == tq::InvalidComponentID || !emitter.enabled || emitter.marked) continue;
      ++c.emitters;
      c.particles += emitter.particleCount;
    }
    const tq::ParticleSystem& particles = *tq::gCore->particleSystem;
    c.particles += particles.mFireEmitter.particleCount + particles.mSmokeEmitter.particleCount;
    return c;
  }

 private:
  tq::RegionScene& scene() const { return mGame->scene(); }

  void update(double* seconds, tq::RenderContext& context) {
    if (++mFrames % kTendFrames == 0) tend();
    const auto start = Clock::now();
    mGame->frame(kFrame);
    if (seconds != nullptr) *seconds = Since(start);
    tq::RegionScene& s = scene();
    s.updateCamera(kFrame);
    tq::Renderer& renderer = *tq::gCore->renderer;
    const tq::EntityID player = s.mEventState.mPlayerEntity;
    if (tq::gCore->entitySystem->has(player)) {
      renderer.mPlayerPosition = tq::gCore->entitySystem->getEntity(player).position;
    }
    renderer.update(kFrame, context);
    // The GL work queued so far is not the next update's.
    glFinish();
  }

  // Lumber on the corridor floor, where nothing stands.
  void buildWoodpile() {
    const std::uint16_t lumber = BlockNamed("block/lumber");
    if (lumber == 0) return;
    tq::World& world = *tq::gCore->world;
    for (int x = kPileLeft; x < kPileLeft + kPileWidth; ++x) {
      for (int y = kPileBottom; y < kPileBottom + kPileHeight; ++y) {
        const auto wx = static_cast<std::uint32_t>(x);
        const auto wy = static_cast<std::uint32_t>(y);
        if (world.getBlock(wx, wy).type != 0) continue;
        world.setBlock(wx, wy, tq::Block(lumber));
        ++mPile;
      }
    }
  }

  // Mixed kinds on free ground of the halls around the player: one in five a
  // knight or a skeleton, the rest animals.
  void spawnMobs(sf::Vector2<double> player) {
    static const char* const kKinds[] = {"mob/hound",        "mob/grot",         "mob/blep",         "mob/bat",
                                         "mob/brute",        "mob/spider_green", "mob/flying_skull", "mob/camel_dog",
                                         "mob/hound_marrow", "mob/skullfly"};
    constexpr int kKindCount = static_cast<int>(std::size(kKinds));
    tq::MobSpawner& spawner = *tq::gCore->mobSpawner;
    tq::Random random(11);
    for (int k = 0; mSpawned < kMobs && k < 8 * kMobs; ++k) {
      const sf::Vector2<double> origin(kArenaLeft + (k * 7) % (kArenaRight - kArenaLeft + 1),
                                       player.y + 1 + (k % 3) * 2);
      sf::Vector2i cell;
      if (!tq::FindSpawnLocation(origin, 4, tq::SpawnRect(), cell, true) || !InArena(cell.x, cell.y)) continue;
      const sf::Vector2<double> feet(cell.x + 0.5, static_cast<double>(cell.y));
      tq::EntityID id;
      if (k % 5 == 4) {
        const tq::MobSpawnSet set = k % 10 == 4 ? tq::MS_IRON_KNIGHTS : tq::MS_CURSED_SKELETONS;
        for (tq::MobSpawnRequest& request : tq::SpawnEnemySet(random, set)) {
          if (request.type != tq::MobType::Humanoid) continue;
          request.autoPosition = false;
          request.x = feet.x;
          request.y = feet.y;
          id = spawner.spawnHuman(request);
          break;
        }
      } else {
        id = spawner.spawnMob(tq::GetResourceID(kKinds[k % kKindCount]), feet, {0.0, 0.0});
      }
      mSpawned += id != tq::InvalidID;
    }
  }

  // The flammable blocks away from the fight, the woodpile's first.
  void findFuel() {
    const tq::World& world = *tq::gCore->world;
    const sf::IntRect& b = world.bounds;
    for (int pass = 0; pass < 2; ++pass) {
      for (int x = b.left; x < b.left + b.width; ++x) {
        for (int y = b.top - b.height + 1; y <= b.top; ++y) {
          const bool inPile =
              x >= kPileLeft && x < kPileLeft + kPileWidth && y >= kPileBottom && y < kPileBottom + kPileHeight;
          if (inPile != (pass == 0) || (!inPile && NearArena(x, y))) continue;
          const tq::Block block = world.getBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
          if (block.type != 0 && tq::GetBlockInfo(block.type, true).flammable) mFuel.emplace_back(x, y);
        }
      }
    }
  }

  // Pours three cells of water and three of lava, and lights the next fuel
  // still standing.
  void tend() {
    tq::RegionScene& s = scene();
    for (int i = 0; i < 3; ++i) {
      tq::EvSetWater water;
      water.x = static_cast<std::uint32_t>(kWaterX + i);
      water.y = static_cast<std::uint32_t>(kWaterY);
      water.amount = tq::FluidCell::kFull;
      water.type = tq::Fluid::Water;
      s.stream(water);
      tq::EvSetWater lava = water;
      lava.x = static_cast<std::uint32_t>(kLavaX + i);
      lava.y = static_cast<std::uint32_t>(kLavaY);
      lava.type = tq::Fluid::Lava;
      s.stream(lava);
    }
    const tq::World& world = *tq::gCore->world;
    int lit = 0;
    for (std::size_t tried = 0; tried < mFuel.size() && lit < kLitPerTend; ++tried) {
      const sf::Vector2i cell = mFuel[mNextFuel++ % mFuel.size()];
      const tq::Block block = world.getBlock(static_cast<std::uint32_t>(cell.x), static_cast<std::uint32_t>(cell.y));
      if (block.type == 0 || tq::gCore->fireManager->getCell(cell.x, cell.y).fire > 0) continue;
      tq::EvSetFire fire;
      fire.x = static_cast<std::uint32_t>(cell.x);
      fire.y = static_cast<std::uint32_t>(cell.y);
      fire.what = s.mEventState.mPlayerEntity;
      s.stream(fire);
      ++lit;
    }
  }

  std::string mWhyNot;
  bool mReady = false;
  std::unique_ptr<tq::test::TestGame> mGame;
  std::vector<sf::Vector2i> mFuel;
  std::size_t mNextFuel = 0;
  int mFrames = 0;
  int mSpawned = 0;
  int mPile = 0;
};

void PutCensus(benchmark::State& state, const Census& c) {
  state.counters["mobs"] = c.mobs;
  state.counters["awake"] = c.awake;
  state.counters["moving"] = c.moving;
  state.counters["hostile"] = c.hostile;
  state.counters["nearby"] = c.nearby;
  state.counters["burning"] = c.burning;
  state.counters["fluid_cells"] = c.fluid;
  state.counters["flowing"] = c.flowing;
  state.counters["emitters"] = c.emitters;
  state.counters["particles"] = c.particles;
}

void PrintCensus(const char* when, const Census& c) {
  std::printf("Busy region %s: %d mobs (%d awake, %d moving, %d after the player, %d beside it), %d cells burning, "
              "%d fluid cells (%d sub-chunks flowing), %d emitters with %d particles\n",
              when, c.mobs, c.awake, c.moving, c.hostile, c.nearby, c.burning, c.fluid, c.flowing, c.emitters,
              c.particles);
}

void BM_BusyRegionUpdate(benchmark::State& state) {
  BusyRegion busy;
  if (!busy.ready()) {
    state.SkipWithError(busy.whyNot().c_str());
    return;
  }
  const Census start = busy.census();
  const double damageBefore = busy.damageTaken();
  std::vector<double> updates;
  std::vector<double> stepped;
  Census middle;
  for (auto _ : state) {
    double seconds = 0.0;
    busy.playFrame(&seconds);
    state.SetIterationTime(seconds);
    updates.push_back(seconds);
    // Every other update steps the world's bodies (at 1/30 s).
    if (tq::gCore->physicsSystem->mStepsThisFrame > 0) stepped.push_back(seconds);
    if (updates.size() == kUpdates / 2) middle = busy.census();
  }
  const Census end = busy.census();
  const double damage = busy.damageTaken() - damageBefore;
  double mean = 0.0;
  for (double u : updates) mean += u;
  mean /= static_cast<double>(std::max<std::size_t>(updates.size(), 1));
  const double median = tq::bench::Median(updates);
  const double steppedMedian = tq::bench::Median(stepped);

  state.counters["median_ms"] = 1e3 * median;
  state.counters["mean_ms"] = 1e3 * mean;
  state.counters["stepped_median_ms"] = 1e3 * steppedMedian;
  state.counters["damage"] = damage;
  PutCensus(state, middle);
  tq::bench::ReportFigure(state, "100 mobs fighting, fluids, fires; one update, median", 1e3 * median,
                          {4.0, "ms", tq::bench::Bound::AtMost});

  std::printf("Busy region: %d mobs spawned, %d lumber blocks piled\n", busy.spawned(), busy.pile());
  PrintCensus("as timing began", start);
  PrintCensus("half way", middle);
  PrintCensus("at the end", end);
  if (busy.gameErrors() > 0) std::printf("Busy region: %d game errors restarted the region\n", busy.gameErrors());
  std::printf("Busy region, one update: median %.2f ms, mean %.2f ms, median of the %zu updates that step the "
              "bodies %.2f ms; the player took %.0f damage (target: median at most 4 ms)\n",
              1e3 * median, 1e3 * mean, stepped.size(), 1e3 * steppedMedian, damage);
}
BENCHMARK(BM_BusyRegionUpdate)->Iterations(kUpdates)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_BusyRegionFrame(benchmark::State& state) {
  BusyRegion busy;
  if (!busy.ready()) {
    state.SkipWithError(busy.whyNot().c_str());
    return;
  }
  const double copy = tq::bench::FullTargetCopySeconds(tq::gCore->renderLayerMainFBO, kCopySamples);
  if (copy <= 0.0) {
    state.SkipWithError("no render texture for the copy");
    return;
  }
  std::vector<double> composed;
  std::vector<double> simple;
  tq::bench::DrawCounts composedCounts;
  tq::bench::DrawCounts simpleCounts;
  std::size_t lights = 0;
  for (auto _ : state) {
    composedCounts = busy.drawFrame(true);
    // The composed path collects the entities' lights as it draws them.
    lights = tq::gCore->renderSystem->mLights.size();
    simpleCounts = busy.drawFrame(false);
    composed.push_back(composedCounts.seconds);
    simple.push_back(simpleCounts.seconds);
    state.SetIterationTime(composedCounts.seconds + simpleCounts.seconds);
  }
  const double composedMedian = tq::bench::Median(composed);
  const double simpleMedian = tq::bench::Median(simple);
  const double ratio = simpleMedian > 0.0 ? composedMedian / simpleMedian : 0.0;
  const Census census = busy.census();

  state.counters["composed_ms"] = 1e3 * composedMedian;
  state.counters["simple_ms"] = 1e3 * simpleMedian;
  state.counters["copy_ms"] = 1e3 * copy;
  state.counters["composed_copies"] = composedMedian / copy;
  state.counters["simple_copies"] = simpleMedian / copy;
  state.counters["composed_draw_calls"] = composedCounts.drawCalls;
  state.counters["simple_draw_calls"] = simpleCounts.drawCalls;
  state.counters["entities"] = tq::gCore->renderSystem->mDrawListCount;
  state.counters["lights"] = static_cast<double>(lights);
  PutCensus(state, census);
  tq::bench::ReportFigure(state, "busy dungeon at 1280 x 720, composed / simple (medians)", ratio,
                          {12.0, "x", tq::bench::Bound::AtMost});

  PrintCensus("drawn", census);
  std::printf("Busy region, one frame at 1280 x 720: composed %.1f ms (%.1f copies), simple %.1f ms (%.1f copies), "
              "composed / simple %.1f; %d entities drawn, %zu lights (target: composed at most 12 times simple)\n",
              1e3 * composedMedian, composedMedian / copy, 1e3 * simpleMedian, simpleMedian / copy, ratio,
              tq::gCore->renderSystem->mDrawListCount, lights);
}
BENCHMARK(BM_BusyRegionFrame)->Iterations(kDrawnFrames)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

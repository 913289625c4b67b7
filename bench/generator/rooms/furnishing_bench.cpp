// Furnishing one room: every room kind in both materials, in rooms 12 by 10,
// 20 by 14 and 30 by 16, one room per iteration with everything the kind
// does (floor features and objects included), over the default package.
// The room's shell is put back before every iteration, outside the timing.
// Target: a median of at most 0.5 ms per room on one core; run with
//   build/bench/bench_generator --benchmark_filter=Furnish --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "support/default_package_core.h"
#include "support/figure.h"
#include "tq/common/random/random.h"
#include "tq/generator/rooms/roomfurnishing.h"
#include "tq/generator/framework/worldgenerator.h"
#include "tq/generator/framework/worldgeneratorimpl.h"
#include "tq/world/blockdatabase.h"
#include "tq/world/region.h"

namespace {

constexpr int kGridWidth = 48;
constexpr int kGridHeight = 32;

class RoomGenerator : public tq::WorldGeneratorImpl {
 public:
  using tq::WorldGeneratorImpl::WorldGeneratorImpl;
  void generate() override {}
};

struct RoomCase {
  int kind;
  int material;
  sf::IntRect rect;
  tq::Array2D<tq::BlockData> blocks;  // the bare shell
};

// A shell of the material's block with its wall behind, stone below.
tq::Array2D<tq::BlockData> Shell(const sf::IntRect& rect, int material) {
  const std::uint16_t block = tq::FindForegroundBlockId(material == 1 ? "REDSTONE" : "GRAYSTONE");
  const std::uint16_t wall = tq::FindWallBlockId(material == 1 ? "REDSTONE_WALL" : "BLUESTONE_WALL");
  const std::uint16_t stone = tq::FindForegroundBlockId("STONE");
  tq::Array2D<tq::BlockData> grid(kGridWidth, kGridHeight, tq::BlockData());
  const int right = rect.left + rect.width - 1;
  const int bottom = rect.top - rect.height + 1;
  for (int x = rect.left; x <= right; ++x) {
    for (int y = 0; y <= rect.top; ++y) {
      tq::BlockData& cell = grid.at(x, y);
      if (y < bottom) {
        cell.foreground = tq::Block(stone);
        continue;
      }
      cell.background = tq::Block(wall);
      if (x == rect.left || x == right || y == bottom || y == rect.top) cell.foreground = tq::Block(block);
    }
  }
  return grid;
}

std::vector<RoomCase> Rooms() {
  const sf::IntRect sizes[] = {{8, 20, 12, 10}, {8, 24, 20, 14}, {8, 26, 30, 16}};
  std::vector<RoomCase> rooms;
  int next = 0;
  for (int kind = 1; kind <= 22; ++kind) {
    for (const int material : {0, 1}) {
      const sf::IntRect& rect = sizes[next++ % 3];
      rooms.push_back({kind, material, rect, Shell(rect, material)});
    }
  }
  return rooms;
}

void BM_FurnishRoom(benchmark::State& state) {
  if (!tq::bench::CoreWithBlocks()) {
    state.SkipWithError("no default package");
    return;
  }
  tq::Region region;
  region.i = 1;
  region.type = tq::RegionType::Test;
  region.seed = 31;
  region.name = "The Bench Halls";
  tq::WorldGenerator front(region);
  tq::Random random(31);
  RoomGenerator generator(&front, &random);
  const std::vector<RoomCase> rooms = Rooms();
  std::size_t next = 0;
  std::size_t objects = 0;
  std::vector<double> times;
  for (auto _ : state) {
    state.PauseTiming();
    const RoomCase& room = rooms[next++ % rooms.size()];
    generator.mBlocks = room.blocks;
    for (tq::Array2D<int>& layer : generator.mObjectGrids) layer.resize(kGridWidth, kGridHeight, -1);
    random.seed(static_cast<std::uint32_t>(next));
    tq::FurnishRequest request;
    request.random = &random;
    request.blocks = &generator.mBlocks;
    request.rect = &room.rect;
    request.kind = room.kind;
    request.furnished = 1;
    request.floorFeatures = true;
    request.material = room.material;
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    const std::vector<tq::WorldObjectInfo> placed = tq::FurnishRoom(request, generator);
    objects += placed.size();
    benchmark::DoNotOptimize(placed.data());
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["objects_per_room"] =
      benchmark::Counter(static_cast<double>(objects), benchmark::Counter::kAvgIterations);
  tq::bench::ReportFigure(state, "one room, median", 1e3 * tq::bench::Median(times),
                          {0.5, "ms", tq::bench::Bound::AtMost});
}
BENCHMARK(BM_FurnishRoom)->Unit(benchmark::kMicrosecond)->Repetitions(9);

}  // namespace

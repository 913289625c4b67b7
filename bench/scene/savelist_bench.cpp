// Opening the continue list over 300 saved games: the scan of the saves
// folder, the sort, the list built and the headers of the rows on screen read
// and written into them. The quarter-second fill delay is left out (the rows
// are filled directly). Each save is a zip with a header as the game writes
// it, some 40 region specs long; the list is dropped and the scene forgets
// the headers between runs, so every run scans and reads again. Run with
//   build/bench/bench_scene --benchmark_filter=SaveList
// Target: a median of at most 40 ms per opening.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <json/json.h>

#include "support/default_package_core.h"
#include "support/figure.h"
#include "tq/common/byteorder.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/common/data/zipfile.h"
#include "tq/game/game.h"
#include "tq/game/gameservices.h"
#include "tq/game/savefileentry.h"
#include "tq/gui/menu.h"
#include "tq/scene/menuscene/menuscene.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSaves = 300;
constexpr int kRegions = 40;

std::string BenchHeader(int k) {
  tq::Dictionary header;
  header.set("name", "World");
  header.set("plan", "b1_0");
  header.set("_littleEndian", !tq::IsBigEndian());
  header.set("_version", tq::MajorSerialisationVersion);
  header.set("lastSaved", std::to_string(1700000000 + 600 * k));
  tq::GameProperties properties;
  properties.seed.number = 1000u + static_cast<std::uint32_t>(k);
  properties.seed.character = static_cast<std::uint16_t>(k % 4);
  properties.hasStarted = true;
  properties.save(header);
  header.set("numRegions", static_cast<double>(kRegions));
  header.set("lastRegion", k % kRegions);
  header.set("lastRegionName", "region number " + std::to_string(k % kRegions));
  Json::Value regions(Json::arrayValue);
  for (int r = 0; r < kRegions; ++r) {
    Json::Value spec(Json::objectValue);
    spec["i"] = r;
    spec["type"] = r % 9;
    spec["seed"] = 77 * (r + 1);
    spec["name"] = "region number " + std::to_string(r);
    spec["discovered"] = r < 10;
    spec["visited"] = r < 5;
    spec["links"] = Json::Value(Json::arrayValue);
    for (int l = 0; l < 4; ++l) spec["links"].append((r + l + 1) % kRegions);
    regions.append(spec);
  }
  header.set("regions", regions);
  return tq::JsonTools::SaveToString(&header);
}

bool WriteSaves(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  const std::string entry = "save.json";
  for (int k = 0; k < kSaves; ++k) {
    const std::string text = BenchHeader(k);
    const std::string path = (folder / (std::to_string(1000 + k) + ".sav")).string();
    if (!tq::WriteSaveZip({{&text, &entry}}, path)) return false;
    const auto when = std::chrono::file_clock::from_sys(
        std::chrono::sys_seconds{std::chrono::seconds{1700000000 + 600 * k}});
    fs::last_write_time(path, std::chrono::time_point_cast<fs::file_time_type::duration>(when), ec);
  }
  return true;
}

void BM_SaveListOpenContinue(benchmark::State& state) {
  if (!tq::bench::CoreWithBlocks()) {
    state.SkipWithError("no default package");
    return;
  }
  if (!WriteSaves(tq::SavesFolderPath())) {
    state.SkipWithError("could not write the saves");
    return;
  }

  tq::MenuScene scene;
  std::vector<double> runs;
  std::size_t read = 0;
  for (auto _ : state) {
    scene.mSaveFiles.clear();
    scene.mRebuildContinue = true;
    const auto start = std::chrono::steady_clock::now();
    scene.showContinueMenu();
    scene.fillVisibleSaveItems();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    runs.push_back(took.count());
    state.SetIterationTime(took.count());
    read = 0;
    for (const tq::SaveFileEntry& entry : scene.mSaveFiles) read += entry.state != tq::SaveFileState::NotLoaded;
  }

  const double median = tq::bench::Median(runs);
  tq::bench::ReportFigure(state, "continue list over 300 saves opened (scan, sort, visible headers), median",
                          1e3 * median, {40.0, "ms", tq::bench::Bound::AtMost});
  std::printf("Continue list over %zu saves: %zu headers read per opening; median %.2f ms per opening "
              "(target: at most 40 ms)\n",
              scene.mSaveFiles.size(), read, 1e3 * median);
}

BENCHMARK(BM_SaveListOpenContinue)->UseManualTime()->Iterations(60)->Unit(benchmark::kMillisecond);

}  // namespace

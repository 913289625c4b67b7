// The region tool's seed sweep: every seed in a child under a time bound, so
// that a seed that gives up, logs a FATAL, dies or hangs ends only itself and
// is reported as such, and today's generators over the generator tests'
// region records sweep clean.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "common/headlesscore.h"
#include "support/temp_folder.h"
#include "sweep.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/common/log.h"
#include "tq/generator/framework/worldgenerator.h"
#include "tq/generator/framework/worldgeneratorimpl.h"
#include "tq/world/region.h"

namespace {

namespace fs = std::filesystem;
using tq::test::TempFolder;
using velmora::regiongen::SeedEnd;
using velmora::regiongen::SeedResult;
using velmora::regiongen::SweepOptions;
using velmora::regiongen::SweepSummary;

enum class Fault { GiveUp, Fatal, Abort, Hang };

// A generator that does nothing but its fault.
class FaultyGenerator : public tq::WorldGeneratorImpl {
 public:
  FaultyGenerator(tq::WorldGenerator& front, tq::Random* random, Fault fault)
      : WorldGeneratorImpl(&front, random), mFault(fault) {}
  void generate() override {
    switch (mFault) {
      case Fault::GiveUp:
        throw tq::WorldGeneratorError("the faulty generator gave up");
      case Fault::Fatal:
        TQ_LOG(FATAL) << "the faulty generator's FATAL";
        return;
      case Fault::Abort:
        std::abort();
      case Fault::Hang:
        for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
    }
  }

 private:
  Fault mFault;
};

// While it lives, regions of seeds 11 to 15 meet a fault (seed 11 only in
// its first two attempts, then it is RT_TEST's own); other seeds are their
// type's own.
class ScopedFaultySeeds {
 public:
  ScopedFaultySeeds() {
    tq::SetWorldGeneratorFactoryForTests(
        [](tq::WorldGenerator& front, tq::Random* random, tq::RegionType) -> std::unique_ptr<tq::WorldGeneratorImpl> {
          const std::uint32_t seed = front.region().seed;
          const std::uint32_t attempt = front.seed() - seed;
          auto faulty = [&](Fault fault) { return std::make_unique<FaultyGenerator>(front, random, fault); };
          switch (seed) {
            case 11:
              return attempt < 2 ? faulty(Fault::GiveUp) : nullptr;
            case 12:
              return faulty(Fault::GiveUp);
            case 13:
              return faulty(Fault::Fatal);
            case 14:
              return faulty(Fault::Abort);
            case 15:
              return faulty(Fault::Hang);
            default:
              return nullptr;
          }
        });
  }
  ~ScopedFaultySeeds() { tq::SetWorldGeneratorFactoryForTests(nullptr); }
  ScopedFaultySeeds(const ScopedFaultySeeds&) = delete;
  ScopedFaultySeeds& operator=(const ScopedFaultySeeds&) = delete;
};

SweepOptions SweepOf(tq::RegionType type, std::uint32_t first, std::uint32_t count, const fs::path& scratch) {
  SweepOptions options;
  options.request.type = type;
  options.first = first;
  options.count = count;
  options.scratch = scratch;
  options.setUp = [](const fs::path& folder) {
    if (!tq::tools::StartHeadlessCore(folder / "core", VELMORA_DEFAULT_PACKAGE)) {
      throw std::runtime_error("the package did not load");
    }
  };
  return options;
}

TEST(RegionSweep, EachSeedEndsOnItsOwnAndSaysHow) {
  TempFolder scratch;
  const ScopedFaultySeeds faults;
  for (const int jobs : {1, 3}) {
    SCOPED_TRACE(std::to_string(jobs) + " jobs");
    SweepOptions options = SweepOf(tq::RegionType::Test, 10, 7, scratch.path());
    options.timeoutMs = 3000;
    options.jobs = jobs;
    const SweepSummary summary = velmora::regiongen::Sweep(options);
    EXPECT_EQ(summary.stoppedBy, "");

    struct Expected {
      SeedEnd end;
      int attempts;
      const char* text;  // in the result's text
    };
    const Expected expected[] = {
        {SeedEnd::Generated, 1, ""},
        {SeedEnd::Generated, 3, ""},
        {SeedEnd::Failed, 10, "no region after 10 attempts"},
        {SeedEnd::Fatal, 0, "the faulty generator's FATAL"},
        {SeedEnd::Crash, 0, "killed by signal 6"},
        {SeedEnd::Hang, 0, "no end after "},
        // A fresh child after each of them.
        {SeedEnd::Generated, 1, ""},
    };
    ASSERT_EQ(summary.seeds.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
      const SeedResult& seed = summary.seeds[i];
      SCOPED_TRACE("seed " + std::to_string(seed.seed));
      EXPECT_EQ(seed.seed, 10 + i);
      EXPECT_STREQ(velmora::regiongen::SeedEndName(seed.end), velmora::regiongen::SeedEndName(expected[i].end));
      EXPECT_EQ(seed.attempts, expected[i].attempts);
      EXPECT_NE(seed.text.find(expected[i].text), std::string::npos) << seed.text;
    }
    EXPECT_GE(summary.seeds[5].milliseconds, 3000.0);
    EXPECT_EQ(summary.generated, 3u);
    EXPECT_EQ(summary.retried, 1u);
    EXPECT_EQ(summary.mostAttempts, 3);
    EXPECT_EQ(summary.failed, 1u);
    EXPECT_EQ(summary.fatal, 1u);
    EXPECT_EQ(summary.crashes, 1u);
    EXPECT_EQ(summary.hangs, 1u);
    EXPECT_FALSE(summary.clean());
    // The slowest of the seeds that ended by themselves, not the hang.
    EXPECT_LT(summary.slowestMs, 3000.0);
    EXPECT_NE(summary.slowestSeed, 15u);
    // The children's core folders and outputs are gone.
    EXPECT_TRUE(scratch.listing().empty()) << scratch.listing().front();
  }
}

TEST(RegionSweep, AChildThatCannotStartStopsTheSweep) {
  TempFolder scratch;
  SweepOptions options = SweepOf(tq::RegionType::Test, 0, 20, scratch.path());
  options.jobs = 2;
  options.setUp = [](const fs::path&) { throw std::runtime_error("no package here"); };
  const SweepSummary summary = velmora::regiongen::Sweep(options);
  EXPECT_TRUE(summary.seeds.empty());
  EXPECT_NE(summary.stoppedBy.find("set-up threw: no package here"), std::string::npos) << summary.stoppedBy;
  EXPECT_FALSE(summary.clean());
}

// Seeds per region record in the unit suite; the tool sweeps any number.
// The regions built on the cave generator get more: their failures hide in
// rarer layouts.
constexpr std::uint32_t kSeedsPerRecord = 30;
constexpr std::uint32_t kSeedsPerCaveBiomeRecord = 200;

bool IsCaveBiome(tq::RegionType type) {
  switch (type) {
    case tq::RegionType::ForestNew:
    case tq::RegionType::Seed:
    case tq::RegionType::Ember:
    case tq::RegionType::SubStonecove:
    case tq::RegionType::SubHive:
      return true;
    default:
      return false;
  }
}

// Every region type with a generator today, over each of the generator
// tests' region records (and the types that need none, without one): no
// seed fails all attempts, logs a FATAL, hangs or crashes. The children share
// the core the test starts.
TEST(RegionSweep, TodaysGeneratorsSweepClean) {
  struct Swept {
    tq::RegionType type;
    std::string record;  // a region record's path, empty for none
  };
  std::vector<Swept> swept = {{tq::RegionType::Test, ""},
                              {tq::RegionType::Test2, ""},
                              {tq::RegionType::Beach, ""},
                              {tq::RegionType::FreebuildEmpty, ""}};
  std::vector<fs::path> records;
  for (const fs::directory_entry& entry :
       fs::directory_iterator(fs::path(VELMORA_SOURCE_DIR) / "tests/generator/regions")) {
    records.push_back(entry.path());
  }
  std::sort(records.begin(), records.end());
  for (const fs::path& path : records) {
    tq::Dictionary spec;
    ASSERT_TRUE(tq::JsonTools::Load(&spec, path.c_str())) << path;
    tq::Region region;
    region.readSpec(spec);
    swept.push_back({region.type, path.string()});
  }

  TempFolder scratch;
  ASSERT_TRUE(tq::tools::StartHeadlessCore(scratch / "core", VELMORA_DEFAULT_PACKAGE));
  const fs::path sweeps = scratch / "sweeps";
  fs::create_directories(sweeps);
  for (const Swept& s : swept) {
    SCOPED_TRACE(tq::RegionTypeToString(s.type) + " " + s.record);
    const std::uint32_t seeds = IsCaveBiome(s.type) ? kSeedsPerCaveBiomeRecord : kSeedsPerRecord;
    SweepOptions options = SweepOf(s.type, 1, seeds, sweeps);
    options.request.specPath = s.record;
    options.setUp = nullptr;
    options.jobs = 2;
    const SweepSummary summary = velmora::regiongen::Sweep(options);
    std::cout << tq::RegionTypeToString(s.type) << " " << fs::path(s.record).filename().string() << ": "
              << summary.generated << " of " << seeds << " generated, " << summary.retried
              << " retried (at most " << summary.mostAttempts << " attempts), slowest seed " << summary.slowestSeed
              << " " << summary.slowestMs << " ms\n";
    EXPECT_EQ(summary.stoppedBy, "");
    EXPECT_EQ(summary.seeds.size(), seeds);
    for (const SeedResult& seed : summary.seeds) {
      EXPECT_EQ(seed.end, SeedEnd::Generated) << "seed " << seed.seed << " "
                                              << velmora::regiongen::SeedEndName(seed.end) << ": " << seed.text;
    }
  }
  tq::tools::StopHeadlessCore();
}

}  // namespace

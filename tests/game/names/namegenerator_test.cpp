// Region names: names.bin read, written and loaded from a package, the tag
// sets and factors, the band pick, the group path and its fallbacks, the
// built-in word tables and the placeholder with its draws.

#include <gtest/gtest.h>

#include <bit>
#include <limits>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <json/json.h>

#include "game/random_steps.h"
#include "renderer/support/fatal.h"
#include "support/capture_logger.h"
#include "system/support/package_fixture.h"
#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/random/random_names.h"
#include "tq/game/names/namegenerator.h"
#include "tq/game/names/regionname.h"
#include "tq/system/resources/resourcepackage.h"
#include "tq/world/region.h"

namespace tq::test {
namespace {
namespace namegen {

NameCandidate Candidate(const std::string& name, float weight, std::initializer_list<int> tags = {}) {
  NameCandidate candidate;
  std::memcpy(candidate.name, name.data(), std::min<std::size_t>(name.size(), sizeof(candidate.name)));
  candidate.weight = weight;
  int k = 0;
  for (const int tag : tags) candidate.tags[k++] = static_cast<std::uint8_t>(tag);
  return candidate;
}

NameList List(float weight, std::vector<NameCandidate> candidates, bool usesNpc = false) {
  NameList list;
  list.weight = weight;
  list.candidates = std::move(candidates);
  list.usesNpc = usesNpc;
  return list;
}

// Group k holds one list with the one name "Group k".
void FillOneNamePerGroup(NameGenerator& names) {
  for (int g = 0; g < NameGenerator::kGroupCount; ++g) {
    names.mGroups[static_cast<std::size_t>(g)] = {List(1.0f, {Candidate("Group " + std::to_string(g), 1.0f)})};
  }
  names.mLoaded = true;
}

Region MakeRegion(RegionType type, int custom = 0) {
  Region region;
  region.type = type;
  region.attributes.customRegionType = static_cast<CustomRegionType>(custom);
  return region;
}

RegionFeature Feature(int type, int oreType = 0, int oreFrequency = 2, double scale = 1.0) {
  RegionFeature feature;
  feature.type = type;
  feature.oreType = oreType;
  feature.oreFrequency = oreFrequency;
  feature.scale = scale;
  return feature;
}

void AddNpc(Region& region, int kind, const char* name) {
  RegionNPC npc;
  npc.kind = kind;
  if (name != nullptr) npc.setName(name);
  region.npcs.push_back(npc);
}

std::string FileBytes(const NameGenerator& names) {
  std::ostringstream out;
  EXPECT_TRUE(names.write(out));
  return out.str();
}

bool ReadBytes(NameGenerator& names, const std::string& bytes) {
  std::istringstream in(bytes);
  return names.read(in);
}

void PutU32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int k = 0; k < 4; ++k) bytes[at + static_cast<std::size_t>(k)] = static_cast<char>((value >> (8 * k)) & 0xFF);
}

// A small file: group 0 with two lists, group 2 with three, the rest one list each.
void FillSmallFile(NameGenerator& names) {
  FillOneNamePerGroup(names);
  names.mLoaded = false;
  names.mGroups[0] = {
      List(1.0f, {Candidate("Fernwood", 1.5f, {2, 17}), Candidate("Thirty-one bytes of name here!!", 0.25f)}),
      List(0.5f, {Candidate("Glade", 1.0f, {1, 3, 13, 18, 27, 49})})};
  names.mGroups[2] = {List(1.0f, {Candidate("Cave", 1.0f)}), List(0.7f, {Candidate("Grotto", 1.0f)}),
                      List(0.5f, {Candidate("<NPC> Hole", 1.0f)})};
}

std::string SmallFileBytes() {
  NameGenerator names;
  FillSmallFile(names);
  return FileBytes(names);
}

// Offsets in the small file: the first tag, group 0's list count,
// its first list's tag, count and weight, then that list's first candidate tag.
constexpr std::size_t kFirstListCount = 4;
constexpr std::size_t kFirstListTag = 8;
constexpr std::size_t kFirstCandidateCount = 12;
constexpr std::size_t kFirstCandidateTag = 20;

// ---- The file ----

TEST(NameFile, WhatIsWrittenReadsBackByteForByteWithTheNpcListMarked) {
  NameGenerator written;
  FillSmallFile(written);
  const std::string bytes = FileBytes(written);
  NameGenerator read;
  ASSERT_TRUE(ReadBytes(read, bytes));
  EXPECT_FALSE(read.mLoaded);  // only load marks the generator loaded
  for (int g = 0; g < NameGenerator::kGroupCount; ++g) {
    const NameGroup& a = written.mGroups[static_cast<std::size_t>(g)];
    const NameGroup& b = read.mGroups[static_cast<std::size_t>(g)];
    ASSERT_EQ(a.size(), b.size()) << g;
    for (std::size_t l = 0; l < a.size(); ++l) {
      EXPECT_EQ(a[l].weight, b[l].weight);
      EXPECT_EQ(b[l].usesNpc, (g == 2 || g == 3) && l == 2) << g << " " << l;
      ASSERT_EQ(a[l].candidates.size(), b[l].candidates.size());
      for (std::size_t c = 0; c < a[l].candidates.size(); ++c) {
        EXPECT_EQ(std::memcmp(&a[l].candidates[c], &b[l].candidates[c], sizeof(NameCandidate)), 0) << g << " " << l;
      }
    }
  }
  EXPECT_EQ(read.mGroups[0][0].candidates[1].text(), "Thirty-one bytes of name here!!");
  EXPECT_EQ(FileBytes(read), bytes);
}

TEST(NameFile, TheWriterRefusesWhatTheFormatCannotHold) {
  NameGenerator names;
  FillSmallFile(names);
  std::memset(names.mGroups[1][0].candidates[0].name, 'x', NameCandidate::kNameSize);  // no NUL left
  std::ostringstream out;
  EXPECT_FALSE(names.write(out));
  EXPECT_TRUE(out.str().empty());

  FillSmallFile(names);
  names.mGroups[4].assign(20, List(1.0f, {Candidate("Tomb", 1.0f)}));
  EXPECT_FALSE(names.write(out));
}

TEST(NameFile, ANameWithoutItsEndStopsAtThirtyTwoBytes) {
  NameCandidate candidate;
  std::memset(candidate.name, 'a', NameCandidate::kNameSize);
  candidate.weight = 7.0f;  // the bytes after the name are not text
  EXPECT_EQ(candidate.text(), std::string(32, 'a'));
}

TEST(NameFile, AWrongFirstTagIsAWarningAndStoresNothing) {
  std::string bytes = SmallFileBytes();
  PutU32(bytes, 0, 0xF00DF00D);
  NameGenerator read;
  LogCapture log;
  EXPECT_FALSE(ReadBytes(read, bytes));
  EXPECT_TRUE(log.contains("ERROR: Couldn't read data"));
  for (const NameGroup& group : read.mGroups) EXPECT_TRUE(group.empty());
  EXPECT_FALSE(ReadBytes(read, ""));
}

TEST(NameFile, DamagedCountsAndTagsFailTheirChecks) {
  struct Damage {
    std::size_t at;
    std::uint32_t value;
    const char* check;
  };
  const Damage damages[] = {
      {kFirstListCount, 20, "Check failed: (numLists < 20): "},
      {kFirstListTag, 0xF00FF00E, "Check failed: (tag == 0XF00FF00F): "},
      {kFirstCandidateCount, 10000, "Check failed: (numCands < 10000): "},
      {kFirstCandidateTag, 0, "Check failed: (tag == 0XF00FF00F): "},
  };
  const std::string good = SmallFileBytes();
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.check);
    std::string bytes = good;
    PutU32(bytes, d.at, d.value);
    NameGenerator read;
    TQ_EXPECT_FATAL(ReadBytes(read, bytes), d.check);
    for (const NameGroup& group : read.mGroups) EXPECT_TRUE(group.empty());
  }
}

TEST(NameFile, WeightsThatAreNotFiniteOrBelowZeroRefuseTheFile) {
  // The first list's weight, then its first candidate's (behind the tag and
  // the 32 bytes of its name).
  constexpr std::size_t kFirstListWeight = 16;
  constexpr std::size_t kFirstCandidateWeight = kFirstCandidateTag + 4 + 32;
  const std::string good = SmallFileBytes();
  for (const std::size_t at : {kFirstListWeight, kFirstCandidateWeight}) {
    for (const float weight : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(), -1.0f}) {
      SCOPED_TRACE(testing::Message() << "at " << at << ": " << weight);
      std::string bytes = good;
      PutU32(bytes, at, std::bit_cast<std::uint32_t>(weight));
      NameGenerator read;
      LogCapture log;
      EXPECT_FALSE(ReadBytes(read, bytes));
      EXPECT_TRUE(log.contains("ERROR: Bad name weight"));
      for (const NameGroup& group : read.mGroups) EXPECT_TRUE(group.empty());
    }
  }
  // A weight of 0 is a name that is never drawn, not a damaged file.
  std::string zero = good;
  PutU32(zero, kFirstCandidateWeight, std::bit_cast<std::uint32_t>(0.0f));
  NameGenerator read;
  EXPECT_TRUE(ReadBytes(read, zero));
}

TEST(NameFile, AFileCutAnywhereFailsAndStoresNothing) {
  const std::string good = SmallFileBytes();
  // A count larger than the rest of the file is cut too, before anything is reserved.
  std::string bigCount = good;
  PutU32(bigCount, kFirstCandidateCount, 9999);
  NameGenerator read;
  EXPECT_FALSE(ReadBytes(read, bigCount));
  for (std::size_t size = 4; size < good.size(); size += 3) {
    ASSERT_FALSE(ReadBytes(read, good.substr(0, size))) << size;
    for (const NameGroup& group : read.mGroups) ASSERT_TRUE(group.empty()) << size;
  }
}

// ---- Loading from the package ----

class NameLoading : public ResourceCoreTest {
 protected:
  // A core over its own package, each under a name of its own.
  CoreSystem& startOver(const TestPackage& package, bool archive, const std::string& name) {
    const std::string path =
        archive ? package.writeArchive(folder.path(), name + ".dat") : package.writeFolder(folder.path(), name);
    Json::Value overrides(Json::objectValue);
    overrides["data_path"] = path;
    CoreSystem& core = start(Json::writeString(Json::StreamWriterBuilder(), overrides));
    core.findResourcePackage();
    return core;
  }
};

TEST_F(NameLoading, LoadReadsTheFileOfAFolderOrAnArchiveAndSaysHowItWent) {
  const std::string good = SmallFileBytes();
  const std::string cut = good.substr(0, good.size() / 2);
  const std::string wrongTag = std::string("\x0d\xf0\x0d\xf0", 4) + good.substr(4);
  struct Case {
    const char* what;
    const std::string* file;  // null: no names.bin
    bool archive;
    bool loaded;
    const char* message;
  };
  const Case cases[] = {
      {"good", &good, false, true, "Success!"},
      {"good_archive", &good, true, true, "Success!"},
      {"missing", nullptr, false, false, "Failed! Couldn't find names.bin"},
      {"missing_archive", nullptr, true, false, "Failed! Couldn't find names.bin"},
      {"cut_archive", &cut, true, false, "Failed!"},
      {"wrong_tag", &wrongTag, false, false, "ERROR: Couldn't read data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestPackage package;
    if (c.file != nullptr) package.file("names.bin", *c.file);
    CoreSystem& core = startOver(package, c.archive, c.what);
    const bool wasOpen = core.resourcePackage->isArchiveOpen();
    NameGenerator names;
    LogCapture log;
    names.load();
    EXPECT_EQ(names.mLoaded, c.loaded);
    EXPECT_TRUE(log.contains("Loading: names.bin"));
    EXPECT_TRUE(log.contains(c.message));
    if (!c.loaded) { EXPECT_TRUE(log.contains("Failed!")); }
    EXPECT_EQ(core.resourcePackage->isArchiveOpen(), wasOpen);
    if (c.loaded) { EXPECT_EQ(names.mGroups[2][2].candidates[0].text(), "<NPC> Hole"); }
    CoreSystem::shutdown();
  }
}

TEST_F(NameLoading, TheCoreMakesItsGeneratorWithItsSystemsAndLoadsItInTheResourcePass) {
  CoreSystem& core = pass(TestPackage().file("names.bin", SmallFileBytes()));
  ASSERT_NE(core.nameGenerator, nullptr);
  EXPECT_TRUE(core.nameGenerator->mLoaded);
  EXPECT_EQ(logged("Loading: names.bin"), 1);
  // The planner's and the level builders' names come from it.
  const Region cave = MakeRegion(RegionType::SubStonecove);
  Random a(5);
  Random b(5);
  const std::string name = GenerateRegionName(cave, a);
  EXPECT_NE(name, "Somewhere");
  EXPECT_EQ(core.nameGenerator->generateName(cave, b), name);
  EXPECT_EQ(a.state, b.state);
}

TEST(NameSeam, WithoutACoreEveryRegionIsSomewhereWithoutADraw) {
  ASSERT_EQ(gCore, nullptr);
  Random random(5);
  EXPECT_EQ(GenerateRegionName(MakeRegion(RegionType::Town), random), "Somewhere");
  EXPECT_EQ(StepsBetween(Random(5), random), 0);
}

TEST_F(NameLoading, LoadWithoutAPackageFailsItsCheck) {
  start();
  NameGenerator names;
  TQ_EXPECT_FATAL(names.load(), "Check failed: (tq::gCore->resourcePackage != nullptr): ");
  EXPECT_FALSE(names.mLoaded);
}

// ---- Unloaded ----

TEST(NameGeneration, UnloadedEveryRegionIsSomewhereWithoutADrawAndOneWarningAtMost) {
  const NameGenerator names;
  LogCapture log;
  for (const RegionType type : {RegionType::ForestNew, RegionType::Ember, RegionType::SubCathedral}) {
    Region region = MakeRegion(type);
    AddNpc(region, 16, "Ada");
    AddNpc(region, 16, "Bo");
    Random random(9);
    const Random before = random;
    EXPECT_EQ(names.generateName(region, random), "Somewhere");
    EXPECT_EQ(StepsBetween(before, random), 0);
  }
  EXPECT_LE(log.count("Name generator called but names aren't loaded!"), 1);
}

TEST(NameGeneration, TheFirstUnloadedCallOfTheProcessWarns) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        LogCapture log;
        const NameGenerator names;
        Random random(1);
        names.generateName(MakeRegion(RegionType::Town), random);
        names.generateName(MakeRegion(RegionType::Town), random);
        std::exit(log.count("Name generator called but names aren't loaded!") == 1 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// ---- Tags ----

TEST(NameTags, EachRegionKindGetsItsTags) {
  struct Case {
    const char* what;
    Region region;
    std::set<int> added;    // beyond the 23 codes every set starts with
    std::set<int> removed;  // of those 23
  };
  const auto with = [](RegionType type, std::vector<RegionFeature> features, bool snowing = false) {
    Region region = MakeRegion(type);
    region.features = std::move(features);
    region.attributes.snowing = snowing;
    return region;
  };
  Case cases[] = {
      {"a town", with(RegionType::Town, {}), {18}, {}},
      {"a snowing town", with(RegionType::Town, {}, true), {17}, {}},
      {"a forest without trees", with(RegionType::ForestNew, {}), {1, 18}, {}},
      {"a forest with trees", with(RegionType::ForestNew, {Feature(16)}), {2, 18}, {}},
      {"a forest with big trees", with(RegionType::ForestNew, {Feature(16), Feature(16, 0, 2, 1.5)}), {2, 3, 18}, {}},
      {"trees outside a forest count nothing", with(RegionType::Town, {Feature(16, 0, 2, 2.0)}), {18}, {}},
      {"bones anywhere", with(RegionType::Town, {Feature(32)}), {13, 18}, {14}},
      {"ores underground",
       with(RegionType::SubStonecove, {Feature(20, 1, 4), Feature(20, 4, 3), Feature(20, 2, 0)}),
       {18, 27, 29, 31, 49},
       {28, 30, 32}},
      {"common ores in a forest",
       with(RegionType::ForestNew, {Feature(20, 1, 1), Feature(20, 2, 3)}),
       {1, 18, 27},
       {28}},
      {"common ores on a mountain", with(RegionType::Mountain, {Feature(20, 4, 2), Feature(20, 1, 0)}), {18, 29}, {30}},
      {"ores elsewhere on the surface", with(RegionType::Town, {Feature(20, 1, 1)}), {18}, {}},
      {"an unknown ore", with(RegionType::SubRuins, {Feature(20, 3, 1)}), {18, 49}, {}},
      {"a tunnel is underground", with(RegionType::ConnectorTunnel, {}), {18, 49}, {}},
      {"a tunnel to the surface is not", with(RegionType::ConnectorTunnelSurface, {}), {18}, {}},
  };
  const std::set<int> start = {6,  8,  10, 12, 14, 16, 20, 22, 24, 26, 28, 30,
                               32, 34, 36, 38, 40, 42, 44, 46, 48, 52, 54};
  for (Case& c : cases) {
    std::set<int> expected = start;
    for (const int code : c.removed) expected.erase(code);
    expected.insert(c.added.begin(), c.added.end());
    Random random(3);
    const Random before = random;
    const std::set<std::uint8_t> tags = RegionNameTags(c.region, random);
    EXPECT_EQ(std::set<int>(tags.begin(), tags.end()), expected) << c.what;
    EXPECT_EQ(StepsBetween(before, random), 0) << c.what;
  }
}

TEST(NameTags, ASnowingMountainDrawsWhetherItsSnowCounts) {
  Region mountain = MakeRegion(RegionType::Mountain);
  Random random(1);
  RegionNameTags(mountain, random);
  EXPECT_EQ(StepsBetween(Random(1), random), 0);
  mountain.attributes.snowing = true;
  int counted = 0;
  for (std::uint32_t seed = 1; seed <= 200; ++seed) {
    Random r(seed);
    Random probe = r;
    const bool expected = probe.uniform() > 0.8;
    const std::set<std::uint8_t> tags = RegionNameTags(mountain, r);
    EXPECT_EQ(StepsBetween(Random(seed), r), 1);
    EXPECT_EQ(tags.count(17) > 0, expected) << seed;
    EXPECT_EQ(tags.count(18), 0u);  // snowing, even when the snow does not count
    counted += expected ? 1 : 0;
  }
  EXPECT_GT(counted, 0);
}

TEST(NameTags, FactorsMultiplyByFiveZeroOnAContradictionAndStayWithinFive) {
  const std::set<std::uint8_t> snowyMine = {17, 27, 49, 14, 30};
  const std::set<std::uint8_t> dryTown = {18, 28, 14};
  struct Case {
    std::initializer_list<int> tags;
    const std::set<std::uint8_t>* region;
    float factor;
  };
  const Case cases[] = {
      {{}, &snowyMine, 1.0f},
      {{17}, &snowyMine, 5.0f},           // snow where it snows
      {{17}, &dryTown, 0.0f},             // snow where it does not
      {{18}, &snowyMine, 0.0f},           // "no snow" where it snows
      {{18}, &dryTown, 1.0f},             // "no snow" where it does not: no change
      {{27, 49}, &snowyMine, 5.0f},       // 25, clamped
      {{27, 49}, &dryTown, 0.0f},         // iron contradicted, underground unknown
      {{49}, &dryTown, 1.0f},             // neither 49 nor 50 in the set
      {{13}, &snowyMine, 0.0f},           // bones, known to be absent
      {{29}, &snowyMine, 0.0f},           // silver, known to be absent
      {{31}, &snowyMine, 1.0f},           // gold, unknown
      {{1}, &snowyMine, 1.0f},            // the table's own row, unknown here
      {{5, 255}, &snowyMine, 1.0f},       // codes the generator never sets
      {{17, 17, 17, 18}, &snowyMine, 0.0f},
  };
  for (const Case& c : cases) {
    const NameCandidate candidate = Candidate("x", 1.0f, c.tags);
    std::string tags;
    for (const int t : c.tags) tags += std::to_string(t) + " ";
    EXPECT_EQ(NameTagFactor(candidate, *c.region), c.factor) << tags;
  }
}

// ---- The band pick ----

TEST(NameBands, EachWeightFallsInItsBand) {
  // One pair per band, and every band's weight on one band: the pick names
  // the pair in that band.
  const std::vector<std::vector<std::pair<int, float>>> sets = {
      {{0, 0.1f}, {1, 0.4f}, {2, 1.19f}, {3, 1.2f}, {4, 2.0f}},
      {{0, 0.39f}, {1, 0.79f}, {2, 0.8f}, {3, 1.59f}, {4, 1.6f}},
      {{0, 0.001f}, {1, 0.6f}, {2, 1.0f}, {3, 1.4f}, {4, 99.0f}},
  };
  for (const auto& vec : sets) {
    for (int band = 0; band < 5; ++band) {
      std::vector<float> bands(5, 0.0f);
      bands[static_cast<std::size_t>(band)] = 1.0f;
      Random random(17);
      EXPECT_EQ(chooseByWeightedGroups(random, vec, 0.0f, 2.0f, bands), band) << vec[0].second;
    }
  }
}

TEST(NameBands, AnEmptyBandGivesWayToTheNearestBelowItWrappingToTheTop) {
  struct Case {
    int drawn;
    std::vector<std::pair<int, float>> vec;
    int expected;
  };
  const Case cases[] = {
      {2, {{10, 0.5f}, {30, 1.5f}}, 10},  // bands 1 and 3 filled: 1 is below 2
      {4, {{10, 0.5f}, {30, 1.5f}}, 30},
      {0, {{30, 1.5f}, {20, 1.0f}}, 30},  // nothing below band 0: the top filled band
      {1, {{40, 1.9f}}, 40},
  };
  for (const Case& c : cases) {
    std::vector<float> bands(5, 0.0f);
    bands[static_cast<std::size_t>(c.drawn)] = 1.0f;
    Random random(4);
    EXPECT_EQ(chooseByWeightedGroups(random, c.vec, 0.0f, 2.0f, bands), c.expected) << c.drawn;
  }
}

TEST(NameBands, OnlyPositiveWeightsArePickedAndABandOfNoneGivesMinusOne) {
  const std::vector<float> bands = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  // Band 0 holds every weight of 0 or less (and one that is not a number).
  const std::vector<std::pair<int, float>> none = {{1, 0.0f}, {2, -3.0f}, {3, std::nanf("")}};
  std::vector<std::pair<int, float>> one = none;
  one.emplace_back(4, 0.2f);
  for (std::uint32_t seed = 1; seed <= 30; ++seed) {
    Random random(seed);
    EXPECT_EQ(chooseByWeightedGroups(random, none, 0.0f, 2.0f, bands), -1);
    EXPECT_EQ(chooseByWeightedGroups(random, one, 0.0f, 2.0f, bands), 4);
  }
  // A band draw, then a start position in a band of two or more.
  Random random(8);
  chooseByWeightedGroups(random, one, 0.0f, 2.0f, bands);
  EXPECT_EQ(StepsBetween(Random(8), random), 2);
}

TEST(NameBands, NoPairsOrFewerThanTwoBandsFailTheirChecks) {
  Random random(1);
  TQ_EXPECT_FATAL(chooseByWeightedGroups(random, {}, 0.0f, 2.0f, {1.0f, 1.0f}), "Check failed: (!vec.empty()): ");
  TQ_EXPECT_FATAL(chooseByWeightedGroups(random, {{1, 1.0f}}, 0.0f, 2.0f, {1.0f}), "Check failed: (numGroups > 1): ");
}

// ---- The group path ----

TEST(NameGroups, EachRegionTypeWithAGroupAndEachRowThatSendsThereNamesFromIt) {
  NameGenerator names;
  FillOneNamePerGroup(names);
  struct Case {
    RegionType type;
    int custom;
    int group;
  };
  const Case cases[] = {
      {RegionType::ForestNew, 0, 0},         {RegionType::Mountain, 0, 1},
      {RegionType::SubStonecove, 0, 2},      {RegionType::SubRuins, 0, 3},
      {RegionType::SubTomb, 0, 4},           {RegionType::SubCastle, 0, 5},
      {RegionType::ConnectorSurface, 0, 6},  {RegionType::ConnectorTunnel, 0, 7},
      {RegionType::ConnectorTunnelSurface, 0, 7}, {RegionType::ConnectorCorridor, 0, 8},
      {RegionType::SubHive, 0, 9},           {RegionType::Town, 0, 10},
      {RegionType::ConnectorHive, 0, 12},    {RegionType::SolomonsHouse, 1, 11},
      {RegionType::SolomonsHouse, 0, 11},    {RegionType::SolomonsHouse, 12, 11},
      {RegionType::SubCaveCustom, 0, 2},     {RegionType::SubCaveCustom, 43, 2},
      {RegionType::SubCaveCustom, 39, 8},    {RegionType::SubCaveCustom, 41, 8},
      {RegionType::SubSurfaceCustom, 73, 6}, {RegionType::SubSurfaceCustom, 74, 6},
  };
  for (const Case& c : cases) {
    Random random(21);
    EXPECT_EQ(names.generateName(MakeRegion(c.type, c.custom), random), "Group " + std::to_string(c.group))
        << RegionTypeToString(c.type) << " " << c.custom;
  }
}

TEST(NameGroups, AContradictedNameComesBackOnlyThroughTheFallback) {
  NameGenerator names;
  FillOneNamePerGroup(names);
  names.mGroups[10] = {List(1.0f, {Candidate("Frostholm", 1.0f, {17})})};
  Region town = MakeRegion(RegionType::Town);
  town.attributes.snowing = true;
  Random random(2);
  LogCapture log;
  EXPECT_EQ(names.generateName(town, random), "Frostholm");
  EXPECT_EQ(log.count("Choosing a non-suitable name."), 0);
  town.attributes.snowing = false;
  const Random before = random;
  EXPECT_EQ(names.generateName(town, random), "Frostholm");
  EXPECT_EQ(log.count("Choosing a non-suitable name."), 1);
  // 30 lists of 30 band draws (a band of one needs no start draw), then
  // the fallback's list (its name is the list's only one).
  EXPECT_EQ(StepsBetween(before, random), 30 * (1 + 30) + 1);
}

TEST(NameGroups, HeavierNamesComeUpMoreOften) {
  NameGenerator names;
  FillOneNamePerGroup(names);
  // 0.3 sits in the lightest band, 1.8 (or 0.36 with snow) in the heaviest.
  names.mGroups[10] = {List(1.0f, {Candidate("Light", 0.3f), Candidate("Heavy", 0.36f, {17})})};
  Region town = MakeRegion(RegionType::Town);
  town.attributes.snowing = true;
  int heavy = 0;
  for (std::uint32_t seed = 1; seed <= 400; ++seed) {
    Random random(seed);
    heavy += names.generateName(town, random) == "Heavy" ? 1 : 0;
  }
  // Heavy only when its band is drawn (10 of 28): the empty bands between
  // give way to the light one below.
  EXPECT_GT(heavy, 80);
  EXPECT_LT(heavy, 220);
}

TEST(NameGroups, TheNpcListIsDrawnMoreOftenWithANamedNpcAndSubstituted) {
  NameGenerator names;
  FillOneNamePerGroup(names);
  names.mGroups[2] = {List(1.0f, {Candidate("Cave", 1.0f)}), List(0.0f, {Candidate("Unused", 1.0f)}),
                      List(1.0f, {Candidate("<NPC> Hole", 1.0f)}, true)};
  Region with = MakeRegion(RegionType::SubStonecove);
  AddNpc(with, 16, "Mira");
  const Region without = MakeRegion(RegionType::SubStonecove);
  int withNpc = 0;
  int withoutNpc = 0;
  for (std::uint32_t seed = 1; seed <= 300; ++seed) {
    Random a(seed);
    const std::string named = names.generateName(with, a);
    EXPECT_TRUE(named == "Cave" || named == "Mira's Hole") << named;
    withNpc += named == "Mira's Hole" ? 1 : 0;
    Random b(seed);
    const std::string unnamed = names.generateName(without, b);
    EXPECT_EQ(unnamed.find("<NPC>"), std::string::npos);
    withoutNpc += unnamed != "Cave" ? 1 : 0;
  }
  // 4 : 1 with the NPC, 0.5 : 1 without.
  EXPECT_GT(withNpc, 200);
  EXPECT_LT(withoutNpc, 140);
  EXPECT_GT(withoutNpc, 50);
}

TEST(NameGroups, AGroupWithoutListsOrAFallbackListWithoutNamesIsSomewhere) {
  NameGenerator names;
  FillOneNamePerGroup(names);
  names.mGroups[4].clear();
  Random random(6);
  LogCapture log;
  EXPECT_EQ(names.generateName(MakeRegion(RegionType::SubTomb), random), "Somewhere");
  EXPECT_TRUE(log.contains("Name group 4 has no lists"));
  EXPECT_EQ(StepsBetween(Random(6), random), 0);

  // A process past its first FATAL goes on after the check: every list empty
  // runs out the attempts and the fallback finds nothing to pick either.
  names.mGroups[5] = {List(1.0f, {}), List(1.0f, {})};
  gFatalRaised = true;
  const std::string name = names.generateName(MakeRegion(RegionType::SubCastle), random);
  gFatalRaised = false;
  EXPECT_EQ(name, "Somewhere");
  EXPECT_TRUE(log.contains("Choosing a non-suitable name."));
  EXPECT_TRUE(log.contains("has no names"));
}

TEST(NameGroups, AListWithoutNamesReachingTheBandPickFailsItsCheck) {
  NameGenerator names;
  FillOneNamePerGroup(names);
  names.mGroups[5] = {List(1.0f, {})};
  Random random(6);
  TQ_EXPECT_FATAL(names.generateName(MakeRegion(RegionType::SubCastle), random), "Check failed: (!vec.empty()): ");
}

// ---- Built-in words ----

struct BuiltInRow {
  RegionType type;
  int custom;
  std::vector<std::string> names;  // every name the row can give, <NPC> as "Mira's"
  int draws;                       // with a named NPC (the placeholder draws nothing)
};

// Every adjective with every noun, and the nouns alone.
std::vector<std::string> AdjectiveNounNames(std::initializer_list<const char*> adjectives,
                                            std::initializer_list<const char*> nouns) {
  std::vector<std::string> names(nouns.begin(), nouns.end());
  for (const char* adjective : adjectives) {
    for (const char* noun : nouns) names.push_back(std::string(adjective) + " " + noun);
  }
  return names;
}

const std::vector<BuiltInRow>& BuiltInRows() {
  using T = RegionType;
  const std::vector<std::string> fallback = {"Somewhere", "Someplace", "Nowhere", "Mira's Place", "Mira's Spot"};
  const std::vector<std::string> cathedrals =
      AdjectiveNounNames({"Dark", "Red", "Forbidden", "Demonic"}, {"Cathedral", "Sanctuary", "Temple"});
  static const std::vector<BuiltInRow> rows = {
      {T::SolomonsHouse, 2, {"Temple Of Moons", "Holy Temple", "A Sacred Place"}, 1},
      {T::SolomonsHouse, 3, {"Crash Site: X647", "Crash Site: Z007", "Crash Site: 31GN", "Crash Site: Unknown"}, 1},
      {T::SolomonsHouse, 4, {"Grove", "Moss-place", "Forest Heart"}, 1},
      {T::SolomonsHouse, 5, {"Lair", "Den"}, 1},
      {T::SolomonsHouse, 6, {"House Of Contracts"}, 0},
      {T::Ember, 0, {"Burning Pyre", "Burning Tor", "Burning Peak", "Demonic Pyre", "Demonic Tor", "Demonic Peak",
                     "Lava Pyre", "Lava Tor", "Lava Peak", "Volcano"}, 3},
      {T::SubCaveCustom, 12, {"Magic Castle", "Fortress", "Underground Tower"}, 1},
      {T::SubCaveCustom, 13, {"Coral Grove", "The Surface"}, 1},
      {T::SubCaveCustom, 32, {"Food Cache", "Stockpile", "Larder"}, 1},
      {T::SubCaveCustom, 33, {"Gallery", "Portrait Room", "Looking House"}, 1},
      {T::SubCaveCustom, 34, {"Prison", "Guardhouse", "Lockup"}, 1},
      {T::SubCaveCustom, 35, {"Library", "Bookery", "Paper Store"}, 1},
      {T::SubCaveCustom, 36, {"Living Quarters", "Barracks", "Abode"}, 1},
      {T::SubCaveCustom, 37, {"Bell Tower", "Resonant Chamber", "Tower", "Buried Tower"}, 1},
      {T::SubCaveCustom, 38, {"Sewer Pass", "Pass", "Corridor", "Group 8"}, -1},
      {T::SubCaveCustom, 40, {"Rusted Monument", "Ancient Machinery", "Relic", "Group 3"}, -1},
      {T::SubCaveCustom, 42, {"Study", "Archive", "Bunker"}, 1},
      {T::SubCaveCustom, 90, {"Frozen Pass", "Ice Cave", "Blue Tunnel", "Group 2"}, -1},
      {T::SubCaveCustom, 91, {"The Lake", "Flooded Cave", "Underpass", "Group 2"}, -1},
      {T::SubCathedral, 0, cathedrals, 3},
      {T::SubPyreArchive, 0, {"Archive", "Library"}, 1},
      {T::SubSurfaceCustom, 16, {"Escape", "Entrance", "Cave", "Mira's Cave"}, 1},
      {T::SubSurfaceCustom, 18, {"Escape", "Entrance", "Cave", "Mira's Cave"}, 1},
      {T::SubSurfaceCustom, 17, {"Mine Entrance", "Cave", "Mira's Mine"}, 1},
      {T::SubSurfaceCustom, 19, {"The Well", "Mira's Mine"}, 1},
      {T::SubSurfaceCustom, 65,
       AdjectiveNounNames({"Ordinary", "Plain", "Simple", "Lumpy"}, {"Lumps", "Rocks", "Garden", "Grove"}), 3},
      {T::SubSurfaceCustom, 75, AdjectiveNounNames({"Mira's", "Swamp", "Mud"}, {"Hut", "Hovel", "Shack"}), 3},
      {T::SubSurfaceCustom, 64,
       AdjectiveNounNames({"Mira's", "Old", "Rickety", "Flower"}, {"Stable", "Farm", "Farmhouse", "Patch"}), 3},
      {T::SubSurfaceCustom, 66, AdjectiveNounNames({"Mira's", "Old", "Tall"}, {"Tower", "Octagon", "Monolith"}), 3},
      {T::SubSurfaceCustom, 67,
       AdjectiveNounNames({"Mira's", "Vacant", "Overgrown", "Small"}, {"Shoehouse", "Houses", "Hobs"}), 3},
      {T::SubSurfaceCustom, 68,
       AdjectiveNounNames({"Mira's", "Royal", "Adorned", "Imperial", "Ornate"},
                          {"Acropolis", "Respite", "Place", "Keep"}),
       3},
      {T::SubSurfaceCustom, 69, AdjectiveNounNames({"Moonlit", "Desolate", "Quiet"}, {"Beach", "Shore", "Strand"}), 3},
      {T::SubSurfaceCustom, 70, AdjectiveNounNames({"Fiery", "Vertical", "Tragic"}, {"Cliffside", "Bluff", "Climb"}),
       3},
      {T::SubSurfaceCustom, 71,
       AdjectiveNounNames({"Mushroom", "Dark", "Lunar"}, {"Grove", "Forest", "Thicket", "Patch"}), 3},
      {T::SubSurfaceCustom, 72, AdjectiveNounNames({"Sandstone", "Ancient", "Barren"}, {"Shrine", "Tomb", "Pyramid"}),
       3},
      {T::SubSurfaceCustom, 76,
       AdjectiveNounNames({"Mira's", "Icy", "Snow", "Frozen"}, {"Cave", "Hollow", "Pass", "Road"}), 3},
      {T::SubSurfaceCustom, 99, fallback, 1},
      {T::SubPyreCathedral, 0, cathedrals, 3},
      {T::FreebuildEmpty, 0, {"Somewhere"}, 0},
      {T::Invalid, 0, fallback, 1},
      {T::GenericStart, 0, fallback, 1},
      {T::Seed, 0, fallback, 1},
      {T::GenericCave, 0, fallback, 1},
      {T::SubRoom, 0, fallback, 1},
      {T::SubVeilDungeon, 0, fallback, 1},
      {T::Beach, 0, fallback, 1},
      {T::Test, 0, fallback, 1},
      {T::Test2, 0, fallback, 1},
  };
  return rows;
}

TEST(NameWords, EachBuiltInRowGivesItsWordsWithItsDraws) {
  NameGenerator names;
  FillOneNamePerGroup(names);
  for (const BuiltInRow& row : BuiltInRows()) {
    Region region = MakeRegion(row.type, row.custom);
    AddNpc(region, 16, "Mira");
    std::set<std::string> seen;
    for (std::uint32_t seed = 1; seed <= 120; ++seed) {
      Random random(seed);
      const std::string name = names.generateName(region, random);
      EXPECT_NE(std::find(row.names.begin(), row.names.end(), name), row.names.end())
          << RegionTypeToString(row.type) << " " << row.custom << ": " << name;
      if (row.draws >= 0) { EXPECT_EQ(StepsBetween(Random(seed), random), row.draws) << row.custom; }
      seen.insert(name);
    }
    // Every word comes up (the adjective rows' full lists are long: most do).
    EXPECT_GE(seen.size(), std::min<std::size_t>(row.names.size(), 9))
        << RegionTypeToString(row.type) << " " << row.custom;
  }
}

TEST(NameWords, RowsMarkedForThePlaceholderDrawItEvenWithoutOne) {
  NameGenerator names;
  FillOneNamePerGroup(names);
  // Without an NPC: a row that substitutes draws u, then two ints or a word;
  // a row that does not draws its pick alone.
  for (std::uint32_t seed = 1; seed <= 60; ++seed) {
    Random probe(seed);
    probe.uniformInt(0, 2);
    const int placeholderDraws = probe.uniform() < 0.9 ? 3 : 2;
    Random substituted(seed);
    const std::string quarters = names.generateName(MakeRegion(RegionType::SubCaveCustom, 36), substituted);
    EXPECT_EQ(StepsBetween(Random(seed), substituted), 1 + placeholderDraws) << quarters;
    Random plain(seed);
    names.generateName(MakeRegion(RegionType::SubCaveCustom, 35), plain);
    EXPECT_EQ(StepsBetween(Random(seed), plain), 1);
  }
}

TEST(NameWords, ThePlaceholderTakesTheNpcAnInventedPersonOrAWord) {
  NameGenerator names;
  FillOneNamePerGroup(names);
  // The fallback list's "<NPC> Place" and "<NPC> Spot", without an NPC.
  const Region region = MakeRegion(RegionType::Beach);
  std::set<std::string> words;
  int people = 0;
  for (std::uint32_t seed = 1; seed <= 400; ++seed) {
    Random probe(seed);
    const int pick = probe.uniformInt(0, 4);
    if (pick < 3) continue;
    const std::string noun = pick == 3 ? " Place" : " Spot";
    std::string expected;
    if (probe.uniform() < 0.9) {
      const int personSeed = probe.uniformInt(1, 2147483647);
      const int index = probe.uniformInt(0, 9999);
      expected = std::string(PickPersonName(personSeed, static_cast<unsigned>(index), 0)) + "'s" + noun;
      ++people;
    } else {
      const char* const plain[] = {"A", "The", "Someone's", "Nobody's"};
      expected = std::string(plain[probe.uniformInt(0, 3)]) + noun;
      words.insert(expected);
    }
    Random random(seed);
    EXPECT_EQ(names.generateName(region, random), expected) << seed;
    EXPECT_EQ(random.state, probe.state) << seed;
  }
  EXPECT_GT(people, 20);
  EXPECT_FALSE(words.empty());
}

TEST(NameWords, TheNpcIsAShuffledPlannedNpcWithAName) {
  NameGenerator names;
  FillOneNamePerGroup(names);
  Region region = MakeRegion(RegionType::SubSurfaceCustom, 19);  // "The Well", "<NPC> Mine"
  AddNpc(region, 8, "Cy");        // not a planned NPC
  AddNpc(region, 16, nullptr);    // no name
  AddNpc(region, 16, "Ada");
  AddNpc(region, 32, "Dee");
  AddNpc(region, 16, "Bo");
  std::set<std::string> mines;
  for (std::uint32_t seed = 1; seed <= 200; ++seed) {
    Random random(seed);
    const std::string name = names.generateName(region, random);
    if (name != "The Well") mines.insert(name);
  }
  EXPECT_EQ(mines, (std::set<std::string>{"Ada's Mine", "Bo's Mine"}));
}

TEST(NameWords, EqualRegionsAndEqualRandomsGiveEqualNames) {
  NameGenerator names;
  FillSmallFile(names);
  names.mLoaded = true;
  for (const BuiltInRow& row : BuiltInRows()) {
    for (const RegionType type : {row.type, RegionType::ForestNew, RegionType::SubStonecove}) {
      Region region = MakeRegion(type, row.custom);
      region.features = {Feature(16), Feature(20, 1, 1)};
      AddNpc(region, 16, "Ada");
      AddNpc(region, 16, "Bo");
      Random a(77);
      Random b(77);
      EXPECT_EQ(names.generateName(region, a), names.generateName(region, b));
      EXPECT_EQ(a.state, b.state);
    }
  }
}

}  // namespace namegen
}  // namespace
}  // namespace tq::test

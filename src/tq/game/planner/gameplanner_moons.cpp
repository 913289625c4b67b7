// The moons over the regions and each region's look and weather: the forest
// and mountain moons spread through the doors to every region joined to them,
// a third moon hangs over about a fifth of the rest, and each region draws
// its style, weather and generator settings by its kind; the moon has the
// last word on the weather.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "tq/common/log.h"
#include "tq/game/planner/gameplanner.h"

namespace tq {

namespace {

using Weighted = std::pair<int, float>;

// The moons (Region::moonType).
constexpr int kPale = 8;
constexpr int kGiant = 9;
constexpr int kSkull = 10;
constexpr int kIce = 11;
constexpr int kSanguine = 13;
constexpr int kWater = 14;
constexpr int kTreasure = 15;
constexpr int kRock = 16;
constexpr int kFrog = 17;
constexpr int kFire = 18;

template <std::size_t N>
int Draw(Random& random, const Weighted (&list)[N]) {
  return random.chooseWeighted(list);
}

template <std::size_t N>
int Pick(Random& random, const int (&list)[N]) {
  return list[random.uniformInt(0, static_cast<int>(N) - 1)];
}

// What the first live situation of a region holds, and whether any of its
// live situations holds anything at all.
struct RegionContents {
  int entrances = 0;
  int homes = 0;
  int npcs = 0;
  int trees = 0;
  bool busy = false;
};

RegionContents ContentsOf(const std::vector<Situation*>& situations) {
  RegionContents contents;
  if (situations.empty()) return contents;
  for (const PlanFeature& feature : situations.front()->features) {
    switch (feature.type) {
      case PlanFeatureType::Door:
        if (feature.door.position == RegionPosition::Entrance) ++contents.entrances;
        break;
      case PlanFeatureType::Home: ++contents.homes; break;
      case PlanFeatureType::Npc: ++contents.npcs; break;
      case PlanFeatureType::Trees: ++contents.trees; break;
      default: break;
    }
  }
  for (const Situation* situation : situations) {
    if (!situation->features.empty()) contents.busy = true;
  }
  return contents;
}

// The moon's say on snow and rain.
void MoonWeather(RegionAttributes& attributes, int moon) {
  if (moon == kIce) {
    attributes.snowing = true;
    attributes.raining = false;
  } else if (moon == kFire) {
    attributes.snowing = false;
    attributes.raining = false;
  }
}

// Snow on a draw, else rain on another.
void SnowOrRain(Random& random, RegionAttributes& attributes, double snow, double rain) {
  attributes.snowing = random.uniform() < snow;
  if (!attributes.snowing) attributes.raining = random.uniform() < rain;
}

}  // namespace

void GamePlanner::assignMoonTypes() {
  const int c = mSeed.character;
  const bool gentle = isGentleCharacter();
  int forest = kPale;
  int mountain = kGiant;
  if (gentle) {
    if (mRandom.uniform() < 0.75) {
      forest = kPale;
      const Weighted moons[] = {{kIce, 1.0f}, {kRock, 0.5f}, {kFrog, 0.5f}, {kWater, 0.5f}, {kTreasure, 0.5f}};
      mountain = Draw(mRandom, moons);
    } else {
      mountain = kPale;
      const Weighted moons[] = {{kWater, 0.75f}, {kFrog, 0.75f}, {kIce, 0.75f}, {kRock, 0.5f}, {kTreasure, 0.5f}};
      forest = Draw(mRandom, moons);
    }
  } else {
    const Weighted forestMoons[] = {
        {kIce, 1.0f},   {kGiant, 1.0f},    {kPale, 0.75f},   {kWater, c == 16 ? 1.3f : 0.75f},
        {kSkull, 0.5f}, {kTreasure, 0.5f}, {kSanguine, 0.2f}};
    const int f = Draw(mRandom, forestMoons);
    const Weighted mountainMoons[] = {
        {kGiant, 1.0f},    {kIce, 1.0f},     {kPale, 0.75f}, {kSkull, 0.5f}, {kWater, c == 16 ? 1.0f : 0.5f},
        {kTreasure, 0.5f}, {kSanguine, 0.2f}};
    do {
      mountain = Draw(mRandom, mountainMoons);
    } while (mountain == f);
    // Some characters live under moons of their own; the draws are made all
    // the same.
    if (c == 256 || c == 257) {
      forest = mountain = kGiant;
    } else if (c == 260 || c == 261) {
      forest = mountain = kSkull;
    } else {
      forest = c == 300 ? kSanguine : f;
    }
  }

  int other = kSkull;
  if (c == 260 || c == 261) {
    other = kSkull;
  } else if (c == 16 && forest != kWater && mountain != kWater) {
    other = kWater;
  } else {
    const Weighted moons[] = {{kFrog, 1.0f},  {kRock, 1.0f},  {kTreasure, gentle ? 1.5f : 1.0f},
                              {kGiant, 1.0f}, {kSkull, 1.0f}, {kIce, 1.0f},
                              {kWater, 1.0f}, {kPale, 1.0f},  {kSanguine, 0.5f}};
    const auto rejected = [&](int moon) {
      if (gentle && (moon == kGiant || moon == kSkull || moon == kSanguine)) return true;
      return moon == forest || moon == mountain;
    };
    do {
      other = Draw(mRandom, moons);
    } while (rejected(other));
  }

  for (Region& region : mRegions) {
    switch (region.type) {
      case RegionType::ForestNew: region.moonType = forest; break;
      case RegionType::Mountain: region.moonType = mountain; break;
      case RegionType::Ember:
      case RegionType::SubCathedral:
      case RegionType::SubPyreCathedral:
      case RegionType::SubPyreArchive: region.moonType = kFire; break;
      default: break;
    }
  }

  // Through the doors, until every joined region has a moon; a region lit
  // during a sweep passes its moon on within the same sweep.
  const std::vector<std::vector<int>> neighbours = neighbourTable();
  for (bool changed = true; changed;) {
    changed = false;
    for (const Region& region : mRegions) {
      if (region.moonType == 0) continue;
      for (const int neighbour : neighbours[static_cast<std::size_t>(region.i)]) {
        Region& next = regionAtIndex(neighbour);
        if (next.moonType != 0) continue;
        next.moonType = region.moonType;
        changed = true;
      }
    }
  }

  std::vector<int> candidates;
  for (const Region& region : mRegions) {
    if (region.type != RegionType::ForestNew && region.type != RegionType::Mountain &&
        region.type != RegionType::Ember) {
      candidates.push_back(region.i);
    }
  }
  mRandom.shuffle(candidates);
  const int n = static_cast<int>(candidates.size());
  const int count = std::min(n, static_cast<int>(std::ceil(0.2 * n)));
  for (int k = 0; k < count; ++k) regionAtIndex(candidates[static_cast<std::size_t>(k)]).moonType = other;
}

void GamePlanner::assignRegionAttributes() {
  for (Region& region : mRegions) {
    const std::vector<Situation*> sits = situationsAtIndex(region.i);
    TQ_CHECK(sits.size() > 0);
    if (sits.empty()) continue;
    const RegionContents contents = ContentsOf(sits);
    RegionAttributes& a = region.attributes;
    const int moon = region.moonType;

    switch (region.type) {
      case RegionType::Town: {
        static constexpr Weighted kVariants[] = {{35, 1.0f}, {36, 1.0f}, {37, 0.5f}, {34, 0.5f}, {33, 0.5f}};
        a.variant = Draw(mRandom, kVariants);
        SnowOrRain(mRandom, a, 0.1, 0.1);
        MoonWeather(a, moon);
        break;
      }
      case RegionType::ForestNew: {
        static constexpr int kVariants[] = {0, 0, 65, 64, 66};
        a.variant = Pick(mRandom, kVariants);
        a.snowing = mRandom.uniform() < (a.variant == 64 ? 0.5 : 0.15);
        if (!a.snowing) a.raining = mRandom.uniform() <= 0.1;
        MoonWeather(a, moon);
        if (moon == kIce) {
          a.blockA = a.blockB = 212;
        } else if (mRandom.uniform() < 0.2) {
          a.blockA = a.blockB = 96;
        }
        break;
      }
      case RegionType::Mountain: {
        static constexpr int kSeams[] = {0, 105};
        a.mountainSeamBlock = static_cast<std::uint16_t>(Pick(mRandom, kSeams));
        a.snowing = moon == kIce || mRandom.uniform() < 0.33;
        if (!a.snowing) a.raining = mRandom.uniform() < 0.1;
        if (moon == kFire) a.snowing = a.raining = false;
        break;
      }
      case RegionType::SubHive: {
        TQ_CHECK(sits.size() == 1);
        const int e = contents.entrances;
        if (e <= 2 && mGoalRegions.count(region.i) == 0) {
          a.hiveScale = mRandom.uniform() < 0.75 ? 0.5 : 1.0;
        } else if (e > 4) {
          a.hiveScale = mRandom.uniform() < 0.75 ? 1.5 : 1.0;
        } else {
          a.hiveScale = 1.0;
        }
        break;
      }
      case RegionType::SubRuins: {
        a.styleA = 0;
        const int n = contents.homes + contents.entrances;
        static constexpr Weighted kFew[] = {{0, 0.5f}, {1, 0.8f}, {2, 0.125f}};
        static constexpr Weighted kSome[] = {{0, 0.2f}, {1, 1.0f}, {2, 0.3f}};
        static constexpr Weighted kMany[] = {{1, 1.0f}, {2, 1.0f}};
        a.styleB = n <= 1 ? Draw(mRandom, kFew) : n <= 3 ? Draw(mRandom, kSome) : Draw(mRandom, kMany);
        if (mCastleRegions.count(region.i) > 0) {
          a.styleB = 2;
          a.styleA = 8;
        }
        a.rareFlag = mRandom.uniform() < 0.05;
        break;
      }
      case RegionType::SubCathedral:
      case RegionType::SubPyreCathedral:
        a.styleA = 24;
        a.styleB = 2;
        a.rareFlag = mRandom.uniform() < 0.05;
        break;
      case RegionType::SubTomb: {
        static constexpr int kStyles[] = {16, 17};
        a.styleA = Pick(mRandom, kStyles);
        const int n = contents.homes + contents.entrances;
        static constexpr Weighted kFew[] = {{0, 1.0f}, {1, 0.5f}};
        static constexpr Weighted kSome[] = {{0, 0.5f}, {1, 1.0f}, {2, 0.5f}};
        static constexpr Weighted kMany[] = {{1, 1.0f}, {2, 1.0f}};
        a.styleB = n <= 1 ? Draw(mRandom, kFew) : n <= 3 ? Draw(mRandom, kSome) : Draw(mRandom, kMany);
        a.rareFlag = mRandom.uniform() < 0.05;
        break;
      }
      case RegionType::SubSurfaceCustom:
        switch (a.customRegionType) {
          case CustomRegionType::SurfacePantheon: a.snowing = mRandom.uniform() < 0.5; break;
          case CustomRegionType::SurfaceRoyalHideout: a.snowing = true; break;
          case CustomRegionType::SurfaceBeach:
          case CustomRegionType::SurfaceWitchHut: a.snowing = false; break;
          case CustomRegionType::SurfacePyramid: a.snowing = a.raining = false; break;
          case CustomRegionType::SurfaceIceCave:
            a.snowing = true;
            a.raining = false;
            break;
          default: a.raining = mRandom.uniform() < 0.1; break;
        }
        break;
      case RegionType::ConnectorTunnel: {
        if (contents.busy) {
          a.styleD = mRandom.uniform() < 0.2 ? 2 : 1;
        } else {
          a.styleD = 0;
        }
        static constexpr int kSizes0[] = {6, 6, 6, 8};
        static constexpr int kSizes1[] = {6, 8, 8};
        static constexpr int kSizes2[] = {8, 8, 10};
        a.sizeA = a.styleD == 0   ? Pick(mRandom, kSizes0)
                  : a.styleD == 1 ? Pick(mRandom, kSizes1)
                                  : Pick(mRandom, kSizes2);
        static constexpr int kRock[] = {147, 214};
        a.blockE = static_cast<std::uint16_t>(Pick(mRandom, kRock));
        if (mRandom.uniform() < 0.05 && contents.npcs == 0 && contents.homes == 0) {
          // Flooded deep: nobody lives down there.
          SetDeepLavaFlood(a);
        } else if (mRandom.uniform() < 0.1) {
          static constexpr int kFluids[] = {0, 1, 4};
          a.flooded = true;
          a.floodLevel = mRandom.uniformReal(0.3, 0.5);
          a.floodFluid = static_cast<std::uint8_t>(Pick(mRandom, kFluids));
        }
        if (mVolcanoRegions.count(region.i) > 0) {
          a.blockE = 245;
          a.blockF = 64;
        }
        a.rareFlag = mRandom.uniform() < 0.05;
        break;
      }
      case RegionType::ConnectorSurface: {
        static constexpr int kVariants[] = {0, 0, 0, 65, 64, 66};
        a.variant = Pick(mRandom, kVariants);
        SnowOrRain(mRandom, a, 0.1, 0.1);
        if (mRespiteRegions.count(region.i) > 0) a.raining = false;
        MoonWeather(a, moon);
        static constexpr Weighted kSettled[] = {{1, 1.0f}, {2, 0.1f}};
        static constexpr Weighted kAny[] = {{0, 1.0f}, {1, 1.0f}, {2, 0.1f}};
        a.styleD = contents.homes > 0 || contents.trees > 0 ? Draw(mRandom, kSettled) : Draw(mRandom, kAny);
        if (mVolcanoRegions.count(region.i) > 0) {
          a.blockE = 245;
          a.blockF = 64;
        }
        break;
      }
      case RegionType::ConnectorCorridor: {
        static constexpr Weighted kAny[] = {{0, 1.0f}, {1, 1.0f}, {2, 0.1f}};
        static constexpr Weighted kBusy[] = {{1, 1.0f}, {2, 0.1f}};
        a.styleD = Draw(mRandom, kAny);
        if (contents.busy) a.styleD = Draw(mRandom, kBusy);
        static constexpr int kSizes0[] = {7, 7, 7, 9};
        static constexpr int kSizes1[] = {6, 8, 8, 10};
        static constexpr int kSizes2[] = {10, 12};
        a.sizeA = a.styleD == 0   ? Pick(mRandom, kSizes0)
                  : a.styleD == 1 ? Pick(mRandom, kSizes1)
                                  : Pick(mRandom, kSizes2);
        a.rareFlag = mRandom.uniform() < 0.05;
        break;
      }
      case RegionType::ConnectorTunnelSurface:
        a.styleD = 0;
        SnowOrRain(mRandom, a, 0.1, 0.1);
        MoonWeather(a, moon);
        break;
      default: break;
    }

    if (moon == kIce) MoonWeather(a, moon);
    if (moon == kWater) {
      a.raining = true;
      a.snowing = false;
      // The start and the houses of safety stay dry underfoot.
      const int d = std::min(distanceBetweenRegions(region.i, mStartRegionIndex, {}),
                             distanceToRegionType(region.i, RegionType::SolomonsHouse, {}));
      if (mRespiteRegions.count(region.i) == 0 && d != 0 && mRandom.uniform() < 0.66) {
        a.flooded = true;
        a.floodLevel = 0.5;
        a.floodFluid = 0;
      }
    }
  }
}

void SetDeepLavaFlood(RegionAttributes& a) {
  a.flooded = true;
  a.floodLevel = 0.4;
  a.floodFluid = 2;
  a.blockE = 245;
  a.blockF = 64;
  a.styleD = 1;
  a.sizeA = 16;
}

}  // namespace tq

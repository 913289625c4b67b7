// Names and looks of the planned regions: small ore deposits of one kind in
// one place become one richer deposit, every unnamed region gets a name, and
// each region draws its background, palette, sky and weather from its kind,
// its custom kind and its moon. The volcano and the regions around it always
// look volcanic; a sanguine moon turns any region's palette blood red.

#include <iterator>
#include <utility>

#include "tq/common/log.h"
#include "tq/game/planner/gameplanner.h"
#include "tq/game/names/regionname.h"

namespace tq {

namespace {

using RT = RegionType;
using CRT = CustomRegionType;
using Weighted = std::pair<int, float>;

constexpr int kOreFeature = 20;
constexpr int kNoFeature = 0;  // skipped by everything after the planner

// What a deposit of each frequency (1 very common .. 5 very rare) is worth;
// deposits merge while the sum stays below the limit.
constexpr float kOreWeights[] = {10.0f, 7.0f, 4.0f, 2.0f, 1.0f};
constexpr float kOreMergeLimit = 14.0f;

// The moons (Region::moonType).
constexpr int kPale = 8;
constexpr int kSkull = 10;
constexpr int kIce = 11;
constexpr int kSanguine = 13;
constexpr int kWater = 14;
constexpr int kTreasure = 15;
constexpr int kFrog = 17;
constexpr int kFire = 18;

// Backgrounds.
constexpr int kBackgroundDefault = 0;
constexpr int kBackgroundNone = 1;
constexpr int kSurfaceNormal = 2;
constexpr int kSurfaceRocky = 3;
constexpr int kSurfaceBluffs = 4;
constexpr int kTownNormal = 16;
constexpr int kTownAlt = 17;
constexpr int kForestNormal = 32;
constexpr int kForestBlue = 33;
constexpr int kForestJungle = 34;
constexpr int kMountainNormal = 48;
constexpr int kMountainStacks = 49;
constexpr int kVolcanoBackground = 64;
constexpr int kDunes = 80;

// Palettes.
constexpr int kPaletteDefault = 1;
constexpr int kVolcanoPalette = 64;
constexpr int kBloodMoonPalette = 140;

// Skies.
constexpr int kSkySurfaceDark = 3;
constexpr int kVolcanoSky = 64;

constexpr Weighted kCavePalettes[] = {{8, 1.0f}, {9, 0.25f}, {10, 0.25f}, {11, 0.25f}, {12, 0.25f}};
constexpr Weighted kSurfacePalettes[] = {{2, 1.0f}, {5, 0.5f}};
constexpr Weighted kMountainPalettes[] = {{48, 1.2f}, {49, 0.9f}, {50, 0.6f}};
constexpr Weighted kHivePalettes[] = {{8, 1.0f}, {11, 0.35f}, {12, 0.75f}};
constexpr Weighted kCastlePalettes[] = {{134, 1.0f}, {135, 0.5f}, {136, 0.5f}};
constexpr Weighted kTunnelPalettes[] = {{8, 1.0f}, {9, 0.25f}, {10, 0.25f}};
constexpr Weighted kTombPalettes[] = {{1, 0.5f}, {128, 0.5f}};
constexpr Weighted kSkies[] = {{2, 1.0f}, {3, 0.2f}, {4, 0.5f}, {5, 0.5f}, {6, 0.5f}};

float OreWeight(int frequency) {
  TQ_CHECK(frequency >= 1 && frequency <= 5) << "ore frequency " << frequency;
  if (frequency < 1 || frequency > 5) return 0.0f;
  return kOreWeights[frequency - 1];
}

// The richest frequency the merged weight pays for.
int OreFrequencyFor(float weight) {
  for (int frequency = 1; frequency <= 5; ++frequency) {
    if (kOreWeights[frequency - 1] <= weight) return frequency;
  }
  return 5;
}

// The weather kinds a game's regions draw from: a for settled regions, b
// (the rarer) and c for changeable ones.
struct WeatherFamily {
  int a;
  int b;
  int c;
};

}  // namespace

void GamePlanner::mergeRegionOres() {
  for (Region& region : mRegions) {
    for (auto p = region.features.begin(); p != region.features.end(); ++p) {
      if (p->type != kOreFeature) continue;
      const float own = OreWeight(p->oreFrequency);
      float merged = own;
      for (auto q = std::next(p); q != region.features.end(); ++q) {
        if (q->type != kOreFeature || q->oreType != p->oreType || q->position != p->position) continue;
        const float sum = OreWeight(q->oreFrequency) + merged;
        if (sum < kOreMergeLimit) {
          q->type = kNoFeature;
          merged = sum;
        }
      }
      if (merged != own) p->oreFrequency = OreFrequencyFor(merged);
    }
  }
}

void GamePlanner::nameRegions() {
  for (Region& region : mRegions) {
    if (region.name.empty()) region.name = GenerateRegionName(region, mRandom);
  }
}

void GamePlanner::chooseRegionScenery() {
  const auto nearVolcano = [this](const Region& region) { return mVolcanoRegions.count(region.i) > 0; };

  for (Region& region : mRegions) {
    RegionAttributes& attributes = region.attributes;
    int background = kBackgroundDefault;
    bool volcanic = false;  // whether the volcano's neighbourhood overrides it
    switch (region.type) {
      case RT::Town:
        if (mRandom.uniform() > 0.125) {
          background = mRandom.pick({kTownNormal, kTownAlt});
        } else {
          background = mRandom.pick({kForestJungle, kForestNormal});
        }
        volcanic = true;
        break;
      case RT::ForestNew:
      case RT::SubStonecove:
      case RT::SubHive:
      case RT::Test:
        background = mRandom.pick({kForestNormal, kForestBlue, kForestJungle});
        break;
      case RT::Mountain:
      case RT::SubCastle: {
        const double u = mRandom.uniform();
        if (u < 0.85) {
          background = mRandom.pick({kMountainNormal, kMountainStacks});
        } else {
          background = u < 0.9 ? kSurfaceRocky : kBackgroundNone;
        }
        break;
      }
      case RT::Ember: background = kVolcanoBackground; break;
      case RT::SubSurfaceCustom:
        volcanic = true;
        switch (attributes.customRegionType) {
          // Open sand and the few places with a look of their own keep it.
          case CRT::SurfaceBeach:
          case CRT::SurfacePyramid:
          case CRT::SurfaceSandpit: background = kDunes; break;
          case CRT::SurfaceGrove: background = kForestJungle; break;
          case CRT::SurfaceWitchHut: background = kSurfaceRocky; break;
          default:
            switch (attributes.customRegionType) {
              case CRT::SurfaceStable:
              case CRT::SurfaceCache: background = kForestJungle; break;
              case CRT::SurfacePantheon:
              case CRT::SurfaceIceCave: background = kMountainNormal; break;
              case CRT::SurfacePodTown: background = kForestBlue; break;
              case CRT::SurfaceRoyalHideout: background = kMountainStacks; break;
              default: background = kBackgroundDefault; break;
            }
            if (mRandom.uniform() < 0.33) {
              background = mRandom.pick({kForestJungle, kSurfaceNormal, kSurfaceRocky, kMountainStacks});
            }
            break;
        }
        break;
      case RT::ConnectorSurface:
      case RT::ConnectorTunnelSurface:
      case RT::FreebuildEmpty:
        if (mRandom.uniform() < 0.75) {
          background = mRandom.pick({kForestJungle, kSurfaceNormal, kSurfaceRocky, kSurfaceBluffs});
        } else {
          background = kForestNormal;
        }
        volcanic = true;
        break;
      default: break;
    }
    if (volcanic && nearVolcano(region)) background = kVolcanoBackground;
    attributes.background = background;
  }

  for (Region& region : mRegions) {
    RegionAttributes& attributes = region.attributes;
    int palette = kPaletteDefault;
    switch (region.type) {
      case RT::SolomonsHouse:
      case RT::SubStonecove: palette = mRandom.chooseWeighted(kCavePalettes); break;
      case RT::Town:
      case RT::ConnectorSurface:
      case RT::ConnectorTunnelSurface: palette = mRandom.chooseWeighted(kSurfacePalettes); break;
      case RT::ForestNew:
        switch (attributes.variant) {
          case 64: palette = 33; break;
          case 65: palette = 34; break;
          case 66: palette = 35; break;
          default: palette = 32; break;
        }
        break;
      case RT::Mountain: palette = mRandom.chooseWeighted(kMountainPalettes); break;
      case RT::Ember: palette = kVolcanoPalette; break;
      case RT::SubHive: palette = mRandom.chooseWeighted(kHivePalettes); break;
      case RT::SubCastle: palette = mRandom.chooseWeighted(kCastlePalettes); break;
      case RT::SubRuins:
      case RT::ConnectorTunnel:
      case RT::ConnectorCorridor: palette = mRandom.chooseWeighted(kTunnelPalettes); break;
      case RT::SubCaveCustom:
        palette = mRandom.chooseWeighted(kCavePalettes);
        switch (attributes.customRegionType) {
          case CRT::RoomGaol: palette = 3; break;
          case CRT::RoomMachine: palette = 11; break;
          case CRT::CaveIce: palette = 9; break;
          case CRT::CaveLake: palette = 12; break;
          default: break;
        }
        break;
      case RT::SubTomb: palette = mRandom.chooseWeighted(kTombPalettes); break;
      case RT::SubSurfaceCustom:
        if (mRandom.uniform() < 0.5) {
          switch (attributes.customRegionType) {
            case CRT::SurfaceCache:
            case CRT::SurfaceGrove: palette = 33; break;
            case CRT::SurfacePantheon: palette = 12; break;
            case CRT::SurfacePodTown:
            case CRT::SurfaceWitchHut: palette = 35; break;
            case CRT::SurfaceRoyalHideout: palette = 4; break;
            case CRT::SurfaceBeach:
            case CRT::SurfacePyramid:
            case CRT::SurfaceSandpit: palette = 2; break;
            case CRT::SurfaceIceCave: palette = 48; break;
            default: break;
          }
        }
        break;
      default: break;
    }
    if (nearVolcano(region)) palette = kVolcanoPalette;
    if (region.moonType == kSanguine) palette = kBloodMoonPalette;
    attributes.palette = palette;
  }

  for (Region& region : mRegions) {
    RegionAttributes& attributes = region.attributes;
    int sky = mRandom.chooseWeighted(kSkies);
    bool moonRules = true;
    switch (region.type) {
      case RT::ForestNew:
      case RT::SubRuins:
      case RT::SubCaveCustom:
        sky = 32;
        if (mRandom.uniform() < 0.33) sky = mRandom.chooseWeighted(kSkies);
        break;
      case RT::Mountain:
      case RT::SubCastle:
        sky = mRandom.uniform() <= 0.33 ? 49 : 48;
        if (mRandom.uniform() < 0.15) sky = mRandom.chooseWeighted(kSkies);
        break;
      case RT::Ember:
      case RT::SubCathedral:
      case RT::SubPyreCathedral:
      case RT::SubPyreArchive:
        sky = kVolcanoSky;
        moonRules = false;
        break;
      case RT::SubSurfaceCustom:
        switch (attributes.customRegionType) {
          case CRT::SurfaceStable:
          case CRT::SurfaceIceCave: sky = 49; break;
          case CRT::SurfaceCache:
          case CRT::SurfacePantheon:
          case CRT::SurfaceRoyalHideout: sky = 48; break;
          case CRT::SurfacePodTown: sky = 32; break;
          case CRT::SurfaceWitchHut: sky = 4; break;
          default: break;
        }
        if (mRandom.uniform() < 0.33) sky = mRandom.chooseWeighted(kSkies);
        break;
      default: break;
    }
    if (nearVolcano(region)) {
      sky = kVolcanoSky;
    } else if (moonRules) {
      switch (region.moonType) {
        case kPale:
          while (sky == kSkySurfaceDark) sky = mRandom.chooseWeighted(kSkies);
          break;
        case kSkull: sky = kSkySurfaceDark; break;
        case kIce: sky = 49; break;
        case kSanguine: sky = 8; break;
        case kWater: sky = 7; break;
        case kTreasure: sky = mRandom.pick({6, 5}); break;
        case kFrog: sky = 4; break;
        case kFire: sky = kVolcanoSky; break;
        default: break;
      }
    }
    attributes.sky = sky;
  }

  // Weather: games without the volcano now and then have none at all.
  bool hasVolcano = false;
  for (const Region& region : mRegions) hasVolcano = hasVolcano || region.type == RT::Ember;
  if (!hasVolcano && mRandom.uniform() < 0.05) return;

  const bool stormy = mRandom.uniform() < 0.1;
  WeatherFamily family{2, 3, 1};
  if (mRandom.uniform() < 0.25) family = mRandom.uniform() < 0.33 ? WeatherFamily{5, 6, 4} : WeatherFamily{8, 9, 7};
  for (Region& region : mRegions) {
    float p = stormy ? 0.5f : 0.2f;
    double q = 0.5;
    switch (region.type) {
      case RT::SolomonsHouse:
      case RT::SubRuins:
      case RT::SubCaveCustom:
      case RT::SubCathedral:
      case RT::SubTomb:
      case RT::SubPyreCathedral:
        p = 0.66f;
        if (mRandom.uniform() < 0.33) q = 0.8;
        break;
      case RT::ConnectorTunnel:
      case RT::ConnectorCorridor:
        p = 0.66f;
        q = 1.0;
        break;
      case RT::SubHive:
        p = stormy ? 0.8f : 0.5f;
        if (mRandom.uniform() < 0.66) q = 0.2;
        break;
      case RT::Town:
        p = 0.5f;
        if (mRandom.uniform() < 0.33) q = 0.8;
        break;
      case RT::ForestNew:
        p = 0.75f;
        if (mRandom.uniform() < 0.15) q = 0.9;
        break;
      case RT::Ember:
        p = 2.0f;
        q = 0.0;
        // The volcano's weather follows every region planned after it.
        family = WeatherFamily{5, 6, 4};
        break;
      default: break;
    }
    RegionAttributes& attributes = region.attributes;
    attributes.flagB = true;
    if (mRandom.uniform() <= static_cast<double>(p * 0.75f)) {
      attributes.fractionB = 0.5;
      attributes.kindB = mRandom.uniform() < 0.2 ? family.b : family.c;
    } else {
      attributes.fractionB = q;
      attributes.kindB = family.a;
    }
  }
}

}  // namespace tq

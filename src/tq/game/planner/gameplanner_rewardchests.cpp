// Reward chests: which region gets the next one, where it stands, what kind
// of chest it is, how its sixteen slots are filled (counts, aspects,
// companions), its mark and its guard; and the last look that keeps chests
// that got nothing out of the regions.

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "tq/common/data/resourceid.h"
#include "tq/common/log.h"
#include "tq/game/planner/gameplanner.h"
#include "tq/game/items/itemmanager.h"
#include "tq/system/resources/womanager.h"

namespace tq {

namespace {

using RT = RegionType;
using RP = RegionPosition;
using Entries = GamePlanner::RewardEntries;

// Regions that take one reward chest at most when they lie within one door
// of a Solomon's house.
bool TakesOneChestNearSafety(RT type) {
  return type == RT::SolomonsHouse || type == RT::SubCaveCustom || type == RT::SubSurfaceCustom ||
         type == RT::ConnectorTunnel || type == RT::ConnectorTunnelSurface;
}

bool IsConnector(RT type) {
  return type == RT::ConnectorTunnel || type == RT::ConnectorSurface || type == RT::ConnectorCorridor ||
         type == RT::ConnectorTunnelSurface;
}

constexpr int kChestSlots = RegionWO::MaxInventorySize;

// Aspect rolls of one item: a roll with tier t succeeds on one draw below
// p / n (p by tier, halved once the item has an aspect); an item takes three
// aspects at most and draws nothing once it has them.
class AspectRolls {
 public:
  AspectRolls(Random& random, RegionWOItem& item, int n) : mRandom(random), mItem(item), mN(n) {}

  bool roll(int tier, int aspect) {
    if (!success(tier)) return false;
    add(aspect);
    return true;
  }
  // The first aspect, or when its roll fails the second (tier 1).
  void either(int tier, int first, int second) {
    if (!roll(tier, first)) roll(1, second);
  }
  bool success(int tier) {
    if (mAdded > 2) return false;
    double p = tier == 0 ? 0.05 : tier == 1 ? 0.2 : tier == 2 ? 0.3 : 0.001;
    if (mAdded > 0) p *= 0.5;
    return mRandom.uniform() < p / mN;
  }
  void add(int aspect) {
    mItem.addAspect(aspect);
    ++mAdded;
  }

 private:
  Random& mRandom;
  RegionWOItem& mItem;
  double mN;
  int mAdded = 0;
};

enum Aspect : int {
  kDefective = 16,
  kWeak = 18,
  kCursed = 19,
  kGiant = 20,
  kSharp = 21,
  kIlluminating = 22,
  kFast = 23,
  kSlow = 24,
  kPoisonous = 25,
  kJumping = 26,
  kRecharging = 27,
  kFire = 28,
  kIce = 29,
  kDurable = 30,
  kEnergised = 31,
  kMiner = 128,
};

void DrawAspects(Random& random, RegionWOItem& item, ItemType type, int moonType) {
  switch (type) {
    case ItemType::Melee: {
      AspectRolls a(random, item, 13);
      if (moonType == 9) a.roll(2, kGiant);
      if (moonType == 13) a.roll(2, kSharp);
      if (moonType == 10 && a.success(2)) a.add(random.uniformInt(0, 1) == 0 ? kDefective : kWeak);
      a.roll(0, kDefective);
      a.either(1, kFast, kSlow);
      for (const int aspect : {kSharp, kIlluminating, kPoisonous, kMiner, kDurable, kFire, kIce, kJumping}) {
        a.roll(1, aspect);
      }
      break;
    }
    case ItemType::Ranged: {
      AspectRolls a(random, item, 3);
      a.either(2, kFast, kSlow);
      a.roll(1, kIlluminating);
      break;
    }
    case ItemType::Staff:
    case ItemType::Wand: {
      AspectRolls a(random, item, 5);
      for (const int aspect : {kIlluminating, kFast, kEnergised, kRecharging}) a.roll(1, aspect);
      if (type == ItemType::Staff) a.roll(1, kJumping);
      break;
    }
    case ItemType::WearableHat: {
      AspectRolls a(random, item, 9);
      if (moonType == 10) a.roll(2, kCursed);
      a.either(1, kFast, kSlow);
      for (const int aspect : {kGiant, kIlluminating, kPoisonous, kDurable, kFire, kIce, kJumping}) a.roll(1, aspect);
      break;
    }
    case ItemType::WearableArmour:
    case ItemType::WearableShield: {
      AspectRolls a(random, item, type == ItemType::WearableArmour ? 6 : 7);
      a.roll(1, kIlluminating);
      a.either(1, kFast, kSlow);
      for (const int aspect : {kDurable, kFire, kIce, kJumping}) a.roll(1, aspect);
      break;
    }
    default: break;
  }
}

using H = HumanType;

// The human type of a chest's guard, drawn by the region's kind; 0 for
// none.
int DrawChestGuard(Random& random, const Region& region, bool gentle) {
  const auto oneOf = [&random](const auto& guards) {
    return static_cast<int>(guards[static_cast<std::size_t>(random.uniformInt(0, static_cast<int>(guards.size()) - 1))]);
  };
  const std::array<H, 3> savages = {H::PrimalSavageWeak, H::Bandit, H::AngryMob};
  if (region.type == RT::ForestNew) {
    return random.uniform() < (gentle ? 0.5 : 0.75) ? oneOf(savages) : 0;
  }
  if (region.type == RT::Mountain) {
    const std::array<H, 4> knights = {H::IronKnightMedium, H::PrimalSavageMedium, H::MossKnight, H::Princess};
    return random.uniform() < (gentle ? 0.6 : 0.8) ? oneOf(knights) : 0;
  }
  if (region.type == RT::SubStonecove || region.type == RT::SubCaveCustom || region.type == RT::SubSurfaceCustom ||
      IsConnector(region.type)) {
    if (random.uniform() >= (gentle ? 0.25 : 0.5)) return 0;
    const std::array<H, 3> undead = {H::CursedSkeletonMedium, H::Bandit, H::Zombie};
    return oneOf(region.moonType == 10 ? undead : savages);
  }
  return 0;
}

}  // namespace

GamePlanner::RewardRegionPicker::RewardRegionPicker(GamePlanner& planner, int lootGroup,
                                                    std::vector<std::pair<int, float>> weights,
                                                    std::vector<int>& queue, const std::map<int, int>& chestCounts)
    : mPlanner(planner), mLootGroup(lootGroup), mWeights(std::move(weights)), mQueue(queue), mChestCounts(chestCounts) {}

bool GamePlanner::RewardRegionPicker::isFull(int regionIndex) const {
  const auto it = mChestCounts.find(regionIndex);
  const int chests = it != mChestCounts.end() ? it->second : 0;
  return chests >= 1 && TakesOneChestNearSafety(mPlanner.regionAtIndex(regionIndex).type) &&
         mPlanner.distanceToRegionType(regionIndex, RT::SolomonsHouse, {}) < 2;
}

int GamePlanner::RewardRegionPicker::tryNext(int& candidate, bool& drawn) {
  candidate = -1;
  if (!mQueue.empty()) {
    candidate = mQueue.front();
    mQueue.erase(mQueue.begin());
  }
  drawn = candidate == -1;
  if (drawn) candidate = mPlanner.mRandom.chooseWeighted(mWeights);
  return isFull(candidate) ? -1 : candidate;
}

Region& GamePlanner::RewardRegionPicker::pick() {
  for (;;) {
    int candidate = -1;
    bool drawn = false;
    const int index = tryNext(candidate, drawn);
    if (index != -1) return mPlanner.regionAtIndex(index);
    // Drawing again cannot help once every region of the list is full.
    if (drawn && mQueue.empty() &&
        std::all_of(mWeights.begin(), mWeights.end(), [this](const auto& w) { return isFull(w.first); })) {
      TQ_LOG(WARN) << "Every region for " << lootGroupWord(mLootGroup) << " holds its reward chest; region "
                   << candidate << " gets another.";
      return mPlanner.regionAtIndex(candidate);
    }
  }
}

std::string GamePlanner::lootGroupWord(int lootGroup) {
  switch (lootGroup) {
    case 0: return "cheap items";
    case 1: return "items";
    case 2: return "great items";
    default: return "unknown items";
  }
}

std::pair<RegionPosition, int> GamePlanner::rewardChestPosition(int lootGroup, const Region& region) {
  switch (region.type) {
    case RT::SolomonsHouse:
    case RT::SubCaveCustom:
    case RT::SubSurfaceCustom: return {RP::NearFeatureWo, 0};
    case RT::ForestNew: {
      // Repeats weight the draw.
      if (lootGroup == 1) {
        return {mRandom.pick({RP::ForestSurface, RP::ForestUnderforest, RP::ForestCave, RP::ForestCave}), 0};
      }
      if (lootGroup == 2) {
        return {mRandom.pick({RP::ForestUnderforest, RP::ForestCave, RP::ForestCave, RP::ForestCave}), 0};
      }
      return {mRandom.pick({RP::ForestSurface, RP::ForestUnderforest, RP::ForestUnderforest, RP::ForestUnderforest}),
              0};
    }
    case RT::Mountain: {
      if (lootGroup == 1) return {mRandom.pick({RP::MountainLower, RP::MountainLower, RP::MountainUpper}), 0};
      if (lootGroup == 2) return {mRandom.pick({RP::MountainUpper, RP::MountainCastle, RP::MountainCastle}), 0};
      return {mRandom.pick({RP::MountainSurfaceLeft, RP::MountainSurfaceRight, RP::MountainLower, RP::MountainLower}),
              0};
    }
    default: return {RP::Standard, 0};
  }
}

GamePlanner::RewardEntries GamePlanner::addRewardItems(Region& region, RegionWO& chest, RewardEntries entries) {
  int slot = 0;
  auto next = entries.begin();
  while (next != entries.end()) {
    RewardEntry& entry = *next;
    if (entry.item.kind == 1 || entry.item.kind == 2) {
      entry.item.count =
          entry.meanCount == 0.0
              ? 1
              : std::max(1, FloorToInt(mRandom.normal(entry.meanCount, entry.meanCount * 0.125)));
    } else {
      entry.item.count = 0;
    }
    if (slot >= kChestSlots) break;
    if (entry.item.kind == 2) {
      if (const ItemInfo* info = FindItemInfo(entry.item.item)) {
        DrawAspects(mRandom, entry.item, info->type, region.moonType);
      }
    }
    region.addWOItem(chest, entry.item, slot++);
    const RegionWOItem placed = entry.item;
    next = entries.erase(next);
    if (slot >= kChestSlots) break;
    if (placed.count > 0) {
      for (const RegionWOItem& companion : companionItems(placed)) {
        if (slot < kChestSlots) region.addWOItem(chest, companion, slot++);
      }
    }
  }
  return entries;
}

void GamePlanner::addRewardChests(Region& region, const RewardEntries& entries, int lootGroup) {
  const auto [position, positionIndex] = rewardChestPosition(lootGroup, region);
  const char* kind = "wo/chest_wooden";
  if (lootGroup == 0) {
    kind = "wo/chest_stone";
  } else if (lootGroup == 2) {
    kind = mRandom.uniform() < 0.25 ? "wo/chest_golden" : "wo/chest_iron";
  }
  const ResourceID chestKind = GetResourceID(kind);
  const bool gentle = isGentleCharacter();
  const bool guarded = safetyDistance(region.i) != 0 && !isProtectedRegion(region.i);

  RewardEntries remaining = entries;
  for (int chests = 0; !remaining.empty() && chests < 8; ++chests) {
    RegionWO chest;
    chest.attachment = 2;
    chest.wo = chestKind;
    chest.position = position;
    chest.positionIndex = positionIndex;
    // The mark: none in a house of safety, a town or under a pale moon.
    int mark = 0;
    if (region.type == RT::SolomonsHouse || region.type == RT::Town || region.moonType == 8) {
      mark = 0;
    } else if (region.moonType == 10) {
      if (mRandom.uniform() < 0.1) mark = 1;
    } else if (mRandom.uniform() < 0.05) {
      mark = mRandom.uniformInt(0, 1) + 1;
    }
    chest.extraByte = static_cast<std::uint8_t>(mark);
    remaining = addRewardItems(region, chest, std::move(remaining));
    region.wos.push_back(chest);

    if (!guarded || mark == 1) continue;
    const int guard = DrawChestGuard(mRandom, region, gentle);
    if (guard == 0) continue;
    RegionNPC npc;
    npc.kind = 32;
    npc.humanType = static_cast<HumanType>(guard);
    npc.position = RP::NearWo;
    npc.positionIndex = static_cast<int>(region.wos.size()) - 1;
    npc.guard = 1;
    region.npcs.push_back(npc);
  }
}

void GamePlanner::dropEmptyChests() {
  for (Region& region : mRegions) {
    for (RegionWO& wo : region.wos) {
      if (wo.attachment != 2) continue;
      const WOInfo* woi = FindWOInfo(wo.wo);
      if (woi == nullptr) {
        TQ_LOG(FATAL) << "Check failed: (woi != nullptr): ";
        return;
      }
      // The region generator leaves out objects attached as 1.
      if (woi->type == WOType::Chest && !wo.hasInventory) wo.attachment = 1;
    }
  }
}

}  // namespace tq

// Spreading the game's loot: the chest of things the plan hands the player,
// the special chests' outfits and weapons, notes on where loot is likely,
// the pools and bundles packed into reward chests region by region, gold
// for dead ends that got nothing, and a treasure moon's gold and rainbow.

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tq/common/data/resourceid.h"
#include "tq/common/log.h"
#include "tq/game/planner/gameplanner.h"
#include "tq/game/items/itemmanager.h"

namespace tq {

namespace {

using RT = RegionType;
using Entry = GamePlanner::RewardEntry;
using Entries = GamePlanner::RewardEntries;

Entry EmptyEntry() {
  Entry entry;
  entry.item.kind = 0;
  return entry;
}

Entry ItemEntry(const char* name, double meanCount) {
  Entry entry;
  entry.item = RegionWOItem(GetResourceID(name));
  entry.meanCount = meanCount;
  return entry;
}

// Appends the last entry of from to to.
void MoveLast(Entries& from, Entries& to) {
  to.push_back(from.back());
  from.pop_back();
}

bool IsWorn(ResourceID item) {
  const ItemInfo* info = FindItemInfo(item);
  return info != nullptr && (info->type == ItemType::WearableHat || info->type == ItemType::WearableArmour ||
                             info->type == ItemType::WearableShield);
}

}  // namespace

void GamePlanner::addGiveToPlayerChest() {
  if (mStage1GiveToPlayerItems.empty()) return;
  Region& start = regionAtIndex(mStartRegionIndex);
  RegionWO chest;
  chest.attachment = 2;
  chest.wo = GetResourceID("wo/chest_wooden");
  chest.position = start.type == RT::SolomonsHouse   ? RegionPosition::NearFeatureDoor
                   : start.type == RT::SubCaveCustom ? RegionPosition::NearDoor
                                                     : RegionPosition::Standard;
  chest.positionIndex = 0;
  for (std::size_t slot = 0; slot < mStage1GiveToPlayerItems.size(); ++slot) {
    start.addWOItem(chest, mStage1GiveToPlayerItems[slot], static_cast<int>(slot));
  }
  start.wos.push_back(chest);
}

std::string GamePlanner::lootAmountWord(int lootGroup, const Region& region) {
  const float w = regionLootWeight(lootGroup, region, true);
  if (w <= 0.0f) return "";
  if (w <= 0.25f) return "rare";
  if (w <= 0.5f) return "few";
  if (w <= 0.75f) return "some";
  if (w <= 1.0f) return "more";
  return "many";
}

void GamePlanner::fillSpecialChests(std::vector<RewardEntries>& sets, RewardEntries& weapons, RewardEntries& cheap,
                                    RewardEntries& normal, RewardEntries& great) {
  for (const auto& [regionIndex, woIndex] : mSpecialChests) {
    Region& region = regionAtIndex(regionIndex);
    if (!(woIndex >= 0 && woIndex < static_cast<int>(region.wos.size()))) {
      TQ_LOG(FATAL) << "Check failed: (woIndex >= 0 && woIndex < (int) region.wos.size()): special chest";
      return;
    }
    RegionWO& chest = region.wos[static_cast<std::size_t>(woIndex)];
    Entries loot;
    if (!sets.empty()) {
      loot = std::move(sets.front());
      sets.erase(sets.begin());
    } else {
      const int n = mRandom.uniformInt(1, 4);
      for (int k = 0; k < n; ++k) {
        if (!great.empty()) {
          MoveLast(great, loot);
        } else if (!normal.empty()) {
          MoveLast(normal, loot);
        }
      }
    }
    if (!weapons.empty()) MoveLast(weapons, loot);
    int extras = mRandom.uniform() < 0.5 ? 0 : mRandom.uniformInt(1, 3);
    extras = std::min(extras, RegionWO::MaxInventorySize - static_cast<int>(loot.size()));
    for (int k = 0; k < extras; ++k) {
      if (!cheap.empty()) MoveLast(cheap, loot);
    }
    const Entries rest = addRewardItems(region, chest, std::move(loot));
    normal.insert(normal.end(), rest.begin(), rest.end());
  }
}

void GamePlanner::addLootNotes() {
  for (Region& region : mRegions) {
    std::string text;
    for (int group = 0; group < 3; ++group) {
      const std::string amount = lootAmountWord(group, region);
      if (!amount.empty()) text += amount + " " + lootGroupWord(group) + ", ";
    }
    if (!text.empty()) region.stringList.push_back("loot: " + text);
  }
}

namespace {

// The regions with a weight in the group, in list order.
std::vector<std::pair<int, float>> LootWeights(GamePlanner& planner, int group) {
  std::vector<std::pair<int, float>> weights;
  for (const Region& region : planner.mRegions) {
    const float w = planner.regionLootWeight(group, region, true);
    if (w > 0.0f) weights.emplace_back(region.i, w);
  }
  return weights;
}

}  // namespace

std::vector<int> GamePlanner::rewardQueue(int lootGroup) {
  // The weights stay the same for all 200 draws.
  const std::vector<std::pair<int, float>> weights = LootWeights(*this, lootGroup);
  std::vector<int> queue;
  for (int n = 0; n < 200; ++n) queue.push_back(mRandom.chooseWeighted(weights));
  for (std::size_t at = 0; at < queue.size(); ++at) {
    const RT type = regionAtIndex(queue[at]).type;
    bool keepOne = type == RT::ForestNew || type == RT::Mountain;
    std::vector<int> kept(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(at) + 1);
    for (std::size_t later = at + 1; later < queue.size(); ++later) {
      if (regionAtIndex(queue[later]).type != type) {
        kept.push_back(queue[later]);
      } else if (keepOne) {
        kept.push_back(queue[later]);
        keepOne = false;
      }
    }
    queue = std::move(kept);
  }
  for (const auto& [regionIndex, woIndex] : mSpecialChests) {
    queue.erase(std::remove(queue.begin(), queue.end(), regionIndex), queue.end());
  }
  return queue;
}

GamePlanner::RewardEntries GamePlanner::takeRewardBatch(RewardEntries& pool) {
  // Mostly small batches, now and then a big one.
  int a = mRandom.uniformInt(2, 6);
  if (mRandom.uniform() < 0.5) {
    a = mRandom.uniformInt(1, 3);
  } else if (mRandom.uniform() < 0.125) {
    a = mRandom.uniformInt(8, 12);
  }
  const std::size_t n = std::min(static_cast<std::size_t>(a), pool.size());
  Entries batch(pool.end() - static_cast<std::ptrdiff_t>(n), pool.end());
  // One of each piece of headgear, armour or shield per chest.
  for (std::size_t i = 0; i < batch.size(); ++i) {
    for (std::size_t j = i + 1; j < batch.size(); ++j) {
      const RegionWOItem& first = batch[i].item;
      const RegionWOItem& second = batch[j].item;
      if (first.kind == 2 && second.kind == 2 && first.item == second.item && IsWorn(first.item)) {
        const double mean = batch[j].meanCount;
        batch[j] = EmptyEntry();
        batch[j].meanCount = mean;
      }
    }
  }
  const int gaps = mRandom.uniformInt(0, (16 - static_cast<int>(n)) / 4);
  for (int k = 0; k < gaps; ++k) {
    const int at = mRandom.uniformInt(0, static_cast<int>(batch.size()));
    batch.insert(batch.begin() + at, EmptyEntry());
  }
  pool.resize(pool.size() - n);
  return batch;
}

void GamePlanner::addDeadEndGold() {
  for (Region& region : mRegions) {
    if (region.type != RT::SubStonecove && region.type != RT::SubRuins && region.type != RT::SubCaveCustom) continue;
    if (neighbourRegions(region.i).size() != 1 || !region.items.empty()) continue;
    region.stringList.push_back("Added Exploration Reward");
    const int chests = std::array{1, 1, 2}[static_cast<std::size_t>(mRandom.uniformInt(0, 2))];
    for (int c = 0; c < chests; ++c) {
      const int m = mRandom.uniformInt(2, 5);
      Entries gold;
      for (int k = 0; k < m; ++k) {
        const int v = std::array{0, 0, 0, 0, 1, 2}[static_cast<std::size_t>(mRandom.uniformInt(0, 5))];
        if (v == 0) {
          gold.push_back(ItemEntry("item/coin", mRandom.uniformInt(2, 4)));
        } else {
          gold.push_back(ItemEntry(v == 1 ? "item/gold_raw" : "item/gold_ingot", mRandom.uniformInt(1, 3)));
        }
      }
      addRewardChests(region, gold, 2);
    }
  }
}

void GamePlanner::addTreasureMoonGold() {
  const bool treasureMoon =
      std::any_of(mRegions.begin(), mRegions.end(), [](const Region& r) { return r.moonType == 15; });
  const double u = mRandom.uniform();
  if (!treasureMoon || u >= 0.5) return;
  // A forest or mountain under the moon first, else another surface region.
  std::vector<int> wild;
  std::vector<int> surface;
  for (const Region& region : mRegions) {
    if (region.moonType != 15) continue;
    if (region.type == RT::ForestNew || region.type == RT::Mountain) {
      wild.push_back(region.i);
    } else if (IsSurfaceRegion(region.type)) {
      surface.push_back(region.i);
    }
  }
  int chosen = -1;
  int chests = 0;
  if (!wild.empty()) {
    chosen = wild[static_cast<std::size_t>(mRandom.uniformInt(0, static_cast<int>(wild.size()) - 1))];
    chests = std::array{1, 2, 2, 3}[static_cast<std::size_t>(mRandom.uniformInt(0, 3))];
  } else if (!surface.empty()) {
    chosen = surface[static_cast<std::size_t>(mRandom.uniformInt(0, static_cast<int>(surface.size()) - 1))];
    chests = std::array{1, 1, 2}[static_cast<std::size_t>(mRandom.uniformInt(0, 2))];
  } else {
    return;
  }
  Region& region = regionAtIndex(chosen);
  for (int c = 0; c < chests; ++c) {
    const int m = mRandom.uniformInt(6, 10);
    Entries gold;
    for (int k = 0; k < m; ++k) {
      switch (mRandom.uniformInt(0, 2)) {
        case 0: gold.push_back(ItemEntry("item/coin", 3)); break;
        case 1: gold.push_back(ItemEntry("item/gold_raw", 3)); break;
        default: gold.push_back(ItemEntry("item/gold_ingot", 2)); break;
      }
    }
    addRewardChests(region, gold, 2);
  }
  region.attributes.skyBow = 1;
}

void GamePlanner::addExplorationRewards() {
  Entries cheap;
  Entries normal;
  Entries great;
  buildLootPools(cheap, normal, great);
  std::vector<Entries> sets = makeArmourSets();

  // One weapon for each special chest, up to a limit, and one or two
  // special ones among them; the weapons left over are lost.
  Entries weapons = makeWeaponList();
  mRandom.shuffle(weapons);
  const std::size_t weaponCount =
      std::min(mSpecialChests.size(), static_cast<std::size_t>(mRegions.size() > 16 ? 6 : 4));
  weapons.resize(std::min(weapons.size(), weaponCount));
  Entries special = makeSpecialWeaponList();
  mRandom.shuffle(special);
  special.resize(static_cast<std::size_t>(mRandom.uniformInt(1, 2)));
  weapons.insert(weapons.end(), special.begin(), special.end());
  mRandom.shuffle(weapons);
  fillSpecialChests(sets, weapons, cheap, normal, great);

  // Outfits no special chest took go to the pools piece by piece.
  for (const Entries& set : sets) {
    for (const Entry& entry : set) (mRandom.uniform() < 0.25 ? normal : great).push_back(entry);
  }
  mRandom.shuffle(cheap);
  mRandom.shuffle(normal);
  mRandom.shuffle(great);
  for (Entries* pool : {&cheap, &normal, &great}) {
    pool->erase(std::remove_if(pool->begin(), pool->end(), [](const Entry& e) { return e.item.kind == 0; }),
                pool->end());
  }

  std::vector<SupplyBundle> bundles = makeSupplyBundles();
  addLootNotes();
  std::vector<int> queues[3];
  for (int group = 0; group < 3; ++group) queues[group] = rewardQueue(group);

  std::map<int, int> chestCounts;  // pool batches per region
  for (int group = 0; group < 3; ++group) {
    std::vector<std::pair<int, float>> weights = LootWeights(*this, group);
    if (weights.empty()) weights.emplace_back(0, 1.0f);
    RewardRegionPicker picker(*this, group, std::move(weights), queues[group], chestCounts);
    Entries& pool = group == 0 ? cheap : group == 1 ? normal : great;
    while (!pool.empty()) {
      const Entries batch = takeRewardBatch(pool);
      Region& region = picker.pick();
      addRewardChests(region, batch, group);
      ++chestCounts[region.i];
    }
    // A bundle goes with the first group it allows.
    for (auto it = bundles.begin(); it != bundles.end();) {
      if (it->group > group) {
        ++it;
        continue;
      }
      addRewardChests(picker.pick(), it->entries, group);
      it = bundles.erase(it);
    }
  }

  addDeadEndGold();
  addTreasureMoonGold();
}

}  // namespace tq

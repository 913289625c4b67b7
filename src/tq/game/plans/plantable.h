#pragma once
// The table of predefined game plans and the chooser that picks one for a new
// game: a crafting-material pair, then the plans' tags, the character and the
// player's progress decide which plans can come up and how likely each is.
//
// Tags: 0 a normal plan, 1 the test plan, 2 layout class b0, 4 layout class
// b3, 5 iron, 6 silver, 7 gold, 8 bone.

#include <functional>
#include <string_view>
#include <vector>

#include "tq/game/plans/gameplan.h"
#include "tq/game/gameseed.h"

namespace tq {

class Random;

using PlanBuilder = std::function<GamePlan()>;

struct PlanTableEntry {
  PlanBuilder builder;  // a fresh plan on every call
  const char* name = nullptr;  // static text
  std::vector<int> tags;

  PlanTableEntry() = default;
  PlanTableEntry(const char* entryName, const int* first, const int* last)
      : name(entryName), tags(first, last) {}
};

// The test plan: "test", 25 regions and 53 situations, the same every call;
// draws nothing.
GamePlan BuildTestPlan();

// Entry 0 is "test" (tags 1, 7, 5), then the 195 library plans in their fixed
// order. Built anew on every call.
std::vector<PlanTableEntry> BuildPlanTable();

bool PlanEntryHasTag(const PlanTableEntry& entry, int code);

// The crafting-material tags of plans.
inline constexpr int kPlanTagIron = 5;
inline constexpr int kPlanTagSilver = 6;
inline constexpr int kPlanTagGold = 7;
inline constexpr int kPlanTagBone = 8;

// Reads the seed's mode, character, planLevel (games started before) and
// planBoost (games completed; only whether it is 0 matters). Draws from
// random in a fixed order (the material pair first, then one weighted draw or
// one fallback pick). Beta and Test seeds only (FATAL otherwise); a Test seed
// gets the test plan without tags and draws nothing.
PlanTableEntry ChoosePlanEntry(const GameSeed& seed, Random& random);
// The same choice over the given table in place of BuildPlanTable()'s, so
// that tests can offer the chooser a few entries.
PlanTableEntry ChoosePlanEntryFrom(std::vector<PlanTableEntry> table, const GameSeed& seed, Random& random);
// The chosen entry's plan, carrying the entry's tags.
GamePlan ChooseGamePlan(const GameSeed& seed, Random& random);

// The plan libraries' builder of a library plan by its name; empty for a name
// the libraries do not hold.
PlanBuilder LibraryPlanBuilder(std::string_view name);

// Tests give library entries data: while set, the source answers for every
// library name in place of LibraryPlanBuilder.
// An empty source restores the libraries.
void SetPlanDataSourceForTests(std::function<PlanBuilder(std::string_view name)> source);

}  // namespace tq

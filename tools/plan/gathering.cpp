#include "gathering.h"

#include <algorithm>
#include <optional>

namespace velmora::plan {

namespace {

// A crafted item is made of its costs, which may be made in turn; a
// recipe list deeper than this is taken as going round in a circle.
constexpr int kDeepest = 8;

// The plan as it grows: the bag as it will be, the recipe lists offered
// where the player is, the materials to gather and the steps after them.
struct Planning {
  std::map<std::string, int> bag;
  std::map<int, std::string> lists;  // list, the station offering it ("" for the toolkit)
  std::map<std::string, int> gather;
  std::vector<KitStep> steps;

  int gathered() const {
    int total = 0;
    for (const auto& [item, count] : gather) total += count;
    return total;
  }
  int has(const std::string& item) const {
    const auto it = bag.find(item);
    return it == bag.end() ? 0 : it->second;
  }
};

class Planner {
 public:
  explicit Planner(const KitNeeds& needs) : mNeeds(needs) {}

  // The bag holding `count` of the item at least.
  bool obtain(const std::string& item, int count, Planning& plan, int depth, std::string& missing) {
    if (plan.has(item) >= count) return true;
    if (mNeeds.gathered.count(item) != 0) {
      plan.gather[item] += count - plan.has(item);
      plan.bag[item] = count;
      return true;
    }
    if (depth > kDeepest || std::find(mMaking.begin(), mMaking.end(), item) != mMaking.end()) {
      missing = item + " is made of itself";
      return false;
    }
    std::vector<const CraftRecipe*> recipes;
    for (const CraftRecipe& recipe : mNeeds.recipes) {
      if (recipe.item == item && recipe.count > 0) recipes.push_back(&recipe);
    }
    if (recipes.empty()) {
      missing = "no recipe makes " + item + " and it is not gathered";
      return false;
    }
    // Where they cost alike: what the player has to hand first.
    std::stable_sort(recipes.begin(), recipes.end(), [&](const CraftRecipe* a, const CraftRecipe* b) {
      return rank(a->list, plan) < rank(b->list, plan);
    });
    mMaking.push_back(item);
    std::optional<Planning> best;
    std::string firstMissing;
    for (const CraftRecipe* recipe : recipes) {
      Planning trial = plan;
      std::string why;
      if (!make(*recipe, count, trial, depth, why)) {
        if (firstMissing.empty()) firstMissing = why;
        continue;
      }
      if (!best || trial.gathered() < best->gathered() ||
          (trial.gathered() == best->gathered() && trial.steps.size() < best->steps.size())) {
        best = std::move(trial);
      }
    }
    mMaking.pop_back();
    if (!best) {
      missing = firstMissing;
      return false;
    }
    plan = std::move(*best);
    return true;
  }

 private:
  int rank(int list, const Planning& plan) const {
    if (list == mNeeds.toolkitList) return 0;
    return plan.lists.count(list) != 0 ? 1 : 2;
  }

  // The recipe crafted until the bag holds `count` of its product, where its
  // list is offered, else at a station made and put down first.
  bool make(const CraftRecipe& recipe, int count, Planning& plan, int depth, std::string& missing) {
    if (recipe.list != mNeeds.toolkitList && plan.lists.count(recipe.list) == 0) {
      const auto station = std::find_if(mNeeds.stationItems.begin(), mNeeds.stationItems.end(),
                                        [&](const StationItem& s) { return s.list == recipe.list; });
      if (station == mNeeds.stationItems.end()) {
        missing = "no station in reach offers " + recipe.item + " (recipe list " + std::to_string(recipe.list) + ")";
        return false;
      }
      if (!obtain(station->item, 1, plan, depth + 1, missing)) return false;
      plan.bag[station->item] -= 1;
      plan.steps.push_back({KitStepKind::PlaceStation, {station->item}, 1, recipe.list, ""});
      plan.lists[recipe.list] = station->item;
    }
    while (plan.has(recipe.item) < count) {
      // Every cost in the bag at once: making one may use up another.
      for (int round = 0;; ++round) {
        bool all = true;
        for (const auto& [cost, n] : recipe.costs) {
          if (plan.has(cost) >= n) continue;
          all = false;
          if (!obtain(cost, n, plan, depth + 1, missing)) return false;
        }
        if (all) break;
        if (round > kDeepest) {
          missing = "the costs of " + recipe.item + " use each other up";
          return false;
        }
      }
      for (const auto& [cost, n] : recipe.costs) plan.bag[cost] -= n;
      plan.bag[recipe.item] += recipe.count;
      const bool toolkit = recipe.list == mNeeds.toolkitList;
      const KitStepKind kind = toolkit ? KitStepKind::CraftAtToolkit : KitStepKind::CraftAtStation;
      if (!plan.steps.empty() && plan.steps.back().kind == kind && plan.steps.back().list == recipe.list) {
        plan.steps.back().items.push_back(recipe.item);
      } else {
        plan.steps.push_back({kind, {recipe.item}, 0, recipe.list, toolkit ? "" : plan.lists[recipe.list]});
      }
    }
    return true;
  }

  const KitNeeds& mNeeds;
  std::vector<std::string> mMaking;  // the items being made, outermost first
};

}  // namespace

const char* KitStepKindName(KitStepKind kind) {
  switch (kind) {
    case KitStepKind::Gather:
      return "gather";
    case KitStepKind::CraftAtToolkit:
      return "craft at the toolkit";
    case KitStepKind::CraftAtStation:
      return "craft at a station";
    case KitStepKind::PlaceStation:
      return "place a station";
  }
  return "?";
}

std::string DescribeKitStep(const KitStep& step) {
  std::string items;
  for (const std::string& item : step.items) items += (items.empty() ? "" : ", ") + item;
  switch (step.kind) {
    case KitStepKind::Gather:
      return "gather " + items + " to " + std::to_string(step.count);
    case KitStepKind::CraftAtToolkit:
      return "craft " + items + " at the toolkit";
    case KitStepKind::CraftAtStation:
      return "craft " + items + " at " + step.station;
    case KitStepKind::PlaceStation:
      return "place " + items;
  }
  return items;
}

KitPlan PlanKit(const KitNeeds& needs) {
  KitPlan out;
  Planning plan;
  plan.bag = needs.bag;
  for (const StandingStation& station : needs.stations) plan.lists.emplace(station.list, station.name);
  Planner planner(needs);
  for (const std::string& item : needs.wanted) {
    if (!planner.obtain(item, 1, plan, 0, out.missing)) return out;
  }
  // The gathering first, the materials in the order the land gives them.
  for (const auto& [item, count] : plan.gather) {
    if (count <= 0) continue;
    const auto had = needs.bag.find(item);
    out.steps.push_back({KitStepKind::Gather, {item}, (had == needs.bag.end() ? 0 : had->second) + count, 0, ""});
  }
  out.steps.insert(out.steps.end(), plan.steps.begin(), plan.steps.end());
  out.gathered = plan.gathered();
  return out;
}

}  // namespace velmora::plan

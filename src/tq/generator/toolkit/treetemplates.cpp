#include "tq/generator/toolkit/treetemplates.h"

#include <algorithm>
#include <string>

#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/system/resources/templatemanager.h"

namespace tq {

namespace {

using NameList = std::vector<std::string>;

const NameList& SmallTrees() {
  static const NameList names{"template/tree/tree_s1", "template/tree/tree_s2", "template/tree/tree_s3",
                              "template/tree/tree_s4", "template/tree/tree_s5"};
  return names;
}
const NameList& MediumTrees() {
  static const NameList names{"template/tree/tree_m1", "template/tree/tree_m2", "template/tree/tree_m3",
                              "template/tree/tree_m4", "template/tree/tree_m5"};
  return names;
}
const NameList& LargeTrees() {
  static const NameList names{"template/tree/tree_l1", "template/tree/tree_l2", "template/tree/tree_l3",
                              "template/tree/tree_l4", "template/tree/tree_l5", "template/tree/tree_l6",
                              "template/tree/tree_l7"};
  return names;
}
const NameList& Stumps() {
  static const NameList names{"template/tree/stump_1", "template/tree/stump_2", "template/tree/stump_3",
                              "template/tree/stump_4", "template/tree/stump_5"};
  return names;
}
const NameList& MegaTree() {
  static const NameList names{"template/tree/tree_mega"};
  return names;
}
const NameList& IronoakTrees() {
  static const NameList names{"template/tree/ironoak_m1", "template/tree/ironoak_m2", "template/tree/ironoak_m3"};
  return names;
}
const NameList& MatchTrees() {
  static const NameList names{"template/more_trees/match_1", "template/more_trees/match_2",
                              "template/more_trees/match_3", "template/more_trees/match_4",
                              "template/more_trees/match_5", "template/more_trees/match_6"};
  return names;
}
const NameList& PineTrees() {
  static const NameList names{"template/more_trees/pine_1", "template/more_trees/pine_2", "template/more_trees/pine_3"};
  return names;
}
const NameList& Bushes() {
  static const NameList names{"template/tree/bush_1", "template/tree/bush_2", "template/tree/bush_3",
                              "template/tree/bush_4"};
  return names;
}

void Append(std::vector<const Template*>& templates, const NameList& names) {
  for (const std::string& name : names) templates.push_back(GetTemplateByName(name.c_str()));
}

// Narrowest first; equal widths keep the order of their groups.
void SortByWidth(std::vector<const Template*>& templates) {
  std::stable_sort(templates.begin(), templates.end(),
                   [](const Template* a, const Template* b) { return a->hardBounds.width < b->hardBounds.width; });
}

}  // namespace

std::vector<const Template*> GetTreeTemplates(Random& random, int kind) {
  std::vector<const Template*> templates;
  switch (kind) {
    case 0:
    case 1:
      if (random.uniform() < 0.75) Append(templates, SmallTrees());
      if (random.uniform() < 0.9) Append(templates, MediumTrees());
      if (random.uniform() < 0.75) Append(templates, LargeTrees());
      if (templates.empty()) {
        Append(templates, SmallTrees());
        Append(templates, MediumTrees());
        Append(templates, LargeTrees());
      }
      if (random.uniform() < 0.2) Append(templates, Stumps());
      if (random.uniform() < 0.2) Append(templates, MegaTree());
      break;
    case 8:
      Append(templates, IronoakTrees());
      break;
    case 9:
      Append(templates, MatchTrees());
      break;
    case 10:
      Append(templates, PineTrees());
      break;
    default:
      TQ_LOG(WARN) << "Unknown tree type: " << kind;
      return templates;
  }

  TQ_CHECK(std::find(templates.begin(), templates.end(), nullptr) == templates.end());
  // The check throws only once per process; never sort through a null.
  if (std::find(templates.begin(), templates.end(), nullptr) != templates.end()) return {};
  SortByWidth(templates);
  TQ_CHECK(templates.front()->hardBounds.width <= templates.back()->hardBounds.width);
  return templates;
}

std::vector<const Template*> GetBushTemplates(int kind) {
  std::vector<const Template*> bushes;
  switch (kind) {
    case 0:
    case 1:
      Append(bushes, Bushes());
      break;
    case 8:
    case 9:
    case 10:
      return bushes;
    default:
      TQ_LOG(WARN) << "Unknown tree type: " << kind;
      return bushes;
  }

  TQ_CHECK(std::find(bushes.begin(), bushes.end(), nullptr) == bushes.end());
  if (std::find(bushes.begin(), bushes.end(), nullptr) != bushes.end()) return {};
  SortByWidth(bushes);
  TQ_CHECK(bushes.front()->hardBounds.width <= bushes.back()->hardBounds.width);
  return bushes;
}

}  // namespace tq

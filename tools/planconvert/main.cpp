// velmora_planconvert: game plans as text into plan files
// (content/plans/<name>.json), written by the game's plan writer and checked
// by its plan checks.
//
//   velmora_planconvert <plans.txt> [<output folder>]
//
// Thirteen notations, one reader each, picked by what the text holds (the
// first of these that matches): layouts written one feature a row with
// each other variant's changes in words ("| Situation | # | Feature |",
// planfeaturerows.h), layouts whose doors and region features
// stand in tables of their own ("| Situation | Feature index |",
// planmerged.h), features written as tokens (a cell
// "| DOOR 4/1 RP_...", plantokens.h), layout tables whose doors read "door to
// R9 door 1 at RP_..." (planvariants.h), plans
// written as rows (a line "Situations of <plan>", planrows.h), plans whose
// features name their fields (a situation table with an owner column,
// planfields.h), a layout's tables (a table "| Situation | Link id | ...",
// plantables.h), layout tables with doors written out (a door "door to
// R7/0, "wo/...", planlayouts.h), a layout's shared tables with each
// variant's differences in prose (a door "door to 5/1 at RP_...",
// planprose.h), layouts whose features read "PFT_DOOR to region 7 door 0,
// ..." (planphrases.h), layouts whose features are written as calls
// "PFT_DOOR(door.toRegion 3, ...)" (plancalls.h), layouts whose features
// are short words ("door R5.1 at RP_ENTRANCE wo/door_internal",
// planwords.h) or else plans written out in full
// (plantext.h). None needs a hand-written list of differences: the variants
// told in prose are read from the prose.
//
// The output folder defaults to content/plans of the source tree. A text it
// cannot read stops it with "file:line: why" before anything is written
// (exit 1); the plans are written, and the problems the checks find printed,
// before it ends (exit 3 when there are any).

#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "plancalls.h"
#include "planfeaturerows.h"
#include "planfields.h"
#include "planlayouts.h"
#include "planrows.h"
#include "planphrases.h"
#include "planmerged.h"
#include "planprose.h"
#include "planvariants.h"
#include "planwords.h"
#include "plantables.h"
#include "plantext.h"
#include "plantokens.h"
#include "tq/game/plans/planfile_json.h"
#include "tq/game/plans/planvalidator.h"
#include "tq/platform/atomicfile.h"

namespace fs = std::filesystem;

namespace {

int FeatureCount(const tq::GamePlan& plan) {
  int count = 0;
  for (const tq::Situation& situation : plan.situations) count += static_cast<int>(situation.features.size());
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: velmora_planconvert <plans.txt> [<output folder>]\n";
    return 2;
  }
  const fs::path output = argc == 3 ? fs::path(argv[2]) : fs::path(VELMORA_SOURCE_DIR) / "content" / "plans";

  std::vector<tq::GamePlan> plans;
  std::string error;
  // Each notation's mark occurs in no text of the readers before it.
  struct Reader {
    bool (*holds)(const std::string& path);
    bool (*read)(const std::string& path, std::vector<tq::GamePlan>& plans, std::string& error);
  };
  namespace pc = tq::planconvert;
  const Reader readers[] = {
      {pc::HoldsPlanFeatureRows, pc::ReadPlanFeatureRows},
      {pc::HoldsPlanMerged, pc::ReadPlanMerged}, {pc::HoldsPlanTokens, pc::ReadPlanTokens},
      {pc::HoldsPlanVariants, pc::ReadPlanVariants},
      {pc::HoldsPlanRows, pc::ReadPlanRows},     {pc::HoldsPlanFields, pc::ReadPlanFields},
      {pc::HoldsPlanTables, pc::ReadPlanTables}, {pc::HoldsPlanLayouts, pc::ReadPlanLayouts},
      {pc::HoldsPlanProse, pc::ReadPlanProse},   {pc::HoldsPlanPhrases, pc::ReadPlanPhrases},
      {pc::HoldsPlanCalls, pc::ReadPlanCalls},   {pc::HoldsPlanWords, pc::ReadPlanWords},
  };
  auto read = pc::ReadPlanText;
  for (const Reader& reader : readers) {
    if (reader.holds(argv[1])) {
      read = reader.read;
      break;
    }
  }
  if (!read(argv[1], plans, error)) {
    std::cerr << error << "\n";
    return 1;
  }

  // Every file must read back into the same plan and write the same text.
  std::vector<std::string> texts;
  for (const tq::GamePlan& plan : plans) {
    std::string text;
    tq::GamePlan back;
    std::string again;
    if (!tq::WritePlanJson(plan, text, error) || !tq::ReadPlanJson(text, plan.name, back, error) ||
        !tq::WritePlanJson(back, again, error)) {
      std::cerr << error << "\n";
      return 1;
    }
    if (!(back == plan) || again != text) {
      std::cerr << plan.name << ": the file does not read back into the plan\n";
      return 1;
    }
    texts.push_back(text);
  }

  std::error_code ec;
  fs::create_directories(output, ec);
  for (std::size_t i = 0; i < plans.size(); ++i) {
    const fs::path file = output / (plans[i].name + ".json");
    if (!tq::platform::WriteFileAtomically(file.string(), texts[i], &error)) {
      std::cerr << file.string() << ": " << error << "\n";
      return 1;
    }
    std::cout << plans[i].name << ": " << plans[i].regions.size() << " regions, " << plans[i].situations.size()
              << " situations, " << FeatureCount(plans[i]) << " features -> " << file.string() << "\n";
  }

  // The checks, of each plan and of the variants of each layout.
  std::vector<tq::PlanProblem> problems;
  std::map<std::string, std::vector<tq::GamePlan>> layouts;
  for (const tq::GamePlan& plan : plans) {
    for (tq::PlanProblem& problem : tq::ValidatePlan(plan)) problems.push_back(std::move(problem));
    layouts[plan.name.substr(0, plan.name.rfind('_'))].push_back(plan);
  }
  for (const auto& [layout, variants] : layouts) {
    for (tq::PlanProblem& problem : tq::ValidateLayoutVariants(variants)) problems.push_back(std::move(problem));
  }
  for (const tq::PlanProblem& problem : problems) std::cout << "  " << problem.text() << "\n";
  std::cout << plans.size() << " plans, " << problems.size() << " problems\n";
  return problems.empty() ? 0 : 3;
}

#pragma once
// The plan files of content/plans ("<plan name>.json"), embedded in the game
// library as text when it is built (textgen, src/CMakeLists.txt).

#include <cstddef>

namespace tq {

struct PlanFileText {
  const char* name;  // the file's name
  const char* text;
};

extern const PlanFileText gPlanFiles[];
extern const std::size_t gPlanFilesCount;

}  // namespace tq

#include "autoplay.h"

#include <sstream>

#include "driver.h"

namespace velmora::autoplay {

const char* FailureName(Failure failure) {
  switch (failure) {
    case Failure::None:
      return "none";
    case Failure::JumpTooLow:
      return "jump too low";
    case Failure::LandingMissed:
      return "landing missed";
    case Failure::DigRefused:
      return "dig refused";
    case Failure::BlockRefused:
      return "block refused";
    case Failure::Buried:
      return "buried";
    case Failure::Hurt:
      return "hurt";
    case Failure::Killed:
      return "killed";
    case Failure::Stuck:
      return "stuck";
    case Failure::UseRefused:
      return "use refused";
  }
  return "?";
}

std::string DescribeResult(const PlayResult& result, const reach::Route& route) {
  std::ostringstream text;
  text.precision(3);
  if (result.reached && result.failure == Failure::None) {
    text << "reached in " << result.gameSeconds << " s";
    if (result.done) text << ", " << result.answer;
    return text.str();
  }
  if (result.reached) {
    // At the goal, its use refused: "use at X,Y: use refused: what was seen".
    text << "use at " << detail::CellText(result.cell) << ": " << FailureName(result.failure);
    if (!result.detail.empty()) text << ": " << result.detail;
    text << " (" << result.gameSeconds << " s)";
    return text.str();
  }
  text << "step " << result.step;
  if (result.step >= 0 && result.step < static_cast<int>(route.steps.size())) {
    text << " (" << detail::StepText(route.steps[static_cast<std::size_t>(result.step)]) << ")";
  }
  text << " at " << detail::CellText(result.cell) << ": " << FailureName(result.failure);
  if (!result.detail.empty()) text << ": " << result.detail;
  text << " (" << result.gameSeconds << " s)";
  return text.str();
}

PlayResult PlayRoute(tq::RegionScene& scene, const reach::Route& route, const PlayOptions& options,
                     const std::function<void()>& frame) {
  detail::Driver driver(scene, route, options, frame);
  return driver.play();
}

}  // namespace velmora::autoplay

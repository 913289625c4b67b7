#include "route.h"

#include <sstream>

namespace velmora::reach {

const char* MoveKindName(MoveKind kind) {
  switch (kind) {
    case MoveKind::Walk:
      return "walk";
    case MoveKind::Jump:
      return "jump";
    case MoveKind::Fall:
      return "fall";
    case MoveKind::Climb:
      return "climb";
    case MoveKind::Swim:
      return "swim";
    case MoveKind::Drop:
      return "drop";
    case MoveKind::Pillar:
      return "pillar";
  }
  return "?";
}

namespace {

void Cells(std::ostringstream& out, const char* what, const std::vector<sf::Vector2i>& cells) {
  if (cells.empty()) return;
  out << " " << what;
  for (const sf::Vector2i& cell : cells) out << " " << cell.x << "," << cell.y;
}

}  // namespace

std::string DescribeRoute(const Route& route) {
  std::ostringstream out;
  for (const RouteStep& step : route.steps) {
    out << MoveKindName(step.kind);
    if (step.kind == MoveKind::Jump) out << (step.held ? " held" : " tap");
    out << " " << step.from.x << "," << step.from.y << " -> " << step.to.x << "," << step.to.y;
    if (step.kind == MoveKind::Jump) out << " (apex " << step.apexRow << ")";
    Cells(out, "dig", step.dug);
    Cells(out, "place", step.placed);
    out << "\n";
  }
  return out.str();
}

}  // namespace velmora::reach

#pragma once
// The debug page of a planned game: a web page that draws the regions as a
// graph, one box per region listing what the planner put into it (moon,
// doors, notes, attributes, features, NPCs, world objects with their
// contents, mob sets) and one line per door pair. The page names a diagram
// script ("go.js") and a seeded random script ("seedrandom.min.js") that it
// expects beside it; neither comes with the game.

#include <string>
#include <vector>

#include "tq/world/region.h"

namespace tq {

struct PlanDiagramOptions {
  std::string path;     // the file to create or overwrite
  std::string include;  // a regular expression; empty: every item passes
  std::string exclude;  // a regular expression; empty: none is left out
};

// Writes the page of the regions to options.path, replacing the file whole or
// not at all. A box item is written when the include pattern is found in its
// text and the exclude pattern is not (ECMAScript search). A pattern that is
// not a valid expression writes nothing and warns.
void WritePlanDiagram(PlanDiagramOptions options, const std::vector<Region>& regions);

}  // namespace tq

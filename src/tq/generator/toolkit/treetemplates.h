#pragma once
// The tree and bush templates of a tree kind (0 normal, 1 ghost, 8 ironoak,
// 9 match, 10 pine), narrowest first. The templates belong to the template
// manager; a missing one is a fatal check.

#include <vector>

namespace tq {

class Random;
struct Template;

// Kinds 0 and 1 choose their groups with five uniform draws; the other kinds
// draw nothing. An unknown kind warns and answers no templates.
std::vector<const Template*> GetTreeTemplates(Random& random, int kind);

// Kinds 0 and 1 have bushes, kinds 8 to 10 none; an unknown kind warns.
std::vector<const Template*> GetBushTemplates(int kind);

}  // namespace tq

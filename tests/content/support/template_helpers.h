#pragma once
// Small helpers of the template tests: names of a numbered series and the
// cells of a stamped grid that a walker cannot pass.

#include <string>
#include <vector>

#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/wgarch.h"

namespace tq::test {

// stem + "1" .. stem + count.
inline std::vector<std::string> Numbered(const std::string& stem, int count) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) names.push_back(stem + std::to_string(i));
  return names;
}

// A foreground block whose collision does not let a walker through.
inline bool Solid(const BlockData& cell) {
  return !cell.empty() && !IsPassableCollision(GetBlockInfo(cell.foreground.type, true).collision);
}

}  // namespace tq::test

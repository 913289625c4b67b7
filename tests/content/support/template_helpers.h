#pragma once
// Small helpers of the template tests: names of a numbered series (from the
// shared support) and the cells of a stamped grid that a walker cannot pass.

#include "support/numbered_names.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/wgarch.h"

namespace tq::test {

// A foreground block whose collision does not let a walker through.
inline bool Solid(const BlockData& cell) {
  return !cell.empty() && !IsPassableCollision(GetBlockInfo(cell.foreground.type, true).collision);
}

}  // namespace tq::test

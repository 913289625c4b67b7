#pragma once
// The checks every authored template of the package passes, whatever its
// group: it loads by its name without a log line, every block and wall of
// its legends is known, every object is a known world object or plant and
// every named point lies inside its box.

#include <span>
#include <string>
#include <vector>

#include "tq/system/resources/templatemanager.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/array2d.h"
#include "tq/world/wgarch.h"
#include "tq/world/worldobjectinfo.h"

namespace tq::test {

// The template named, after those checks (failures are reported to the
// running test); null when the package lacks it.
const Template* ExpectCleanTemplate(const std::string& name);

// Each named world object is in the package with at least one sprite, and
// every sprite it names is a packaged sprite map (failures are reported to
// the running test).
void ExpectObjectsWithSprites(std::span<const char* const> names);

// Each listed world object attaches the way its generator places it, and
// passes ExpectObjectsWithSprites.
struct ExpectedAttachment {
  const char* name;
  AttachmentType attachment;
};
void ExpectObjectsAttachedWithSprites(std::span<const ExpectedAttachment> objects);

// Every world object of a stamp holds on to a block of the stamped grid the
// way it attaches (standing ones on the block below, hanging ones from the
// block above, side ones on theirs, wall ones on a back wall), and every
// plant stands on a block.
void ExpectObjectsHeld(const Array2D<BlockData>& grid, const std::vector<WorldObjectInfo>& objects);

}  // namespace tq::test

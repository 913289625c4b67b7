#pragma once
// The checks every authored template of the package passes, whatever its
// group: it loads by its name without a log line, every block and wall of
// its legends is known, every object is a known world object and every
// named point lies inside its box.

#include <span>
#include <string>

#include "tq/system/resources/templatemanager.h"

namespace tq::test {

// The template named, after those checks (failures are reported to the
// running test); null when the package lacks it.
const Template* ExpectCleanTemplate(const std::string& name);

// Each named world object is in the package with at least one sprite, and
// every sprite it names is a packaged sprite map (failures are reported to
// the running test).
void ExpectObjectsWithSprites(std::span<const char* const> names);

}  // namespace tq::test

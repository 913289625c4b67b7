#pragma once
// A headless core over a package with this build's whole block lists (plain
// definitions, "_SLOPE" blocks sloped under their base block, ladders and
// platforms as such), a few world objects of each kind the debug views tell
// apart, and three plants: one "mesa_lunarbuds", one "palus_bluecap" and one
// other. The package is the same for every test, because the views keep the
// two species lists for the rest of the run.

#include <cstdint>
#include <string>

#include "system/support/package_fixture.h"
#include "tq/generator/framework/worldprint.h"
#include "tq/world/worldobjectinfo.h"

namespace tq::test {

constexpr int kLunarbudsPlant = 1;
constexpr int kBluecapPlant = 2;
constexpr int kOtherPlant = 3;

class PrintWorldTest : public ResourceCoreTest {
 protected:
  void SetUp() override;

  // This build's ids by list name ("GRAYSTONE", "BLUESTONE_WALL").
  static std::uint16_t Fg(const char* name);
  static std::uint16_t Wall(const char* name);

  static WorldObjectInfo Object(const std::string& type, int x, int y);
  static WorldObjectInfo Plant(int plant, int x, int y);
};

// Glyph as "c@hh" (character, colour in hex), for readable failures.
std::string ShowGlyph(Glyph glyph);

}  // namespace tq::test

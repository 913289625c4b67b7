#pragma once
// Rooms to furnish: a generator over a small grid, shell rooms of either
// material built into it, the world objects and sprites the furnishing
// names, and in-memory altar and grave templates under the names the code
// looks up.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <SFML/Graphics/Rect.hpp>

#include "generator/support/generator_fixture.h"
#include "generator/support/toolkit_fixture.h"
#include "tq/common/random/random.h"
#include "tq/generator/rooms/roomcontext.h"
#include "tq/generator/rooms/roomfurnishing.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/world/region.h"

namespace tq::test {

class RoomTest : public ToolkitTest {
 protected:
  static constexpr int kGridWidth = 48;
  static constexpr int kGridHeight = 40;

  void addContent(TestPackage& package) override;
  void SetUp() override;

  // Empties the grid and the object layers, reseeds the random source.
  void reset(std::uint32_t seed = 7);

  // A shell room: side columns, ceiling and floor of the material's block
  // (GRAYSTONE or REDSTONE), the material's wall behind every cell of the
  // rectangle, and stone under the floor. Returns the rectangle.
  sf::IntRect shell(int left, int top, int width, int height, int material = 0);
  // Writes foreground blocks from a picture (top row first) with its top-left
  // cell at (left, top); characters without a legend entry are left alone,
  // ' ' writes air.
  void paint(int left, int top, const std::vector<std::string>& rows, const std::map<char, const char*>& legend);

  // The request for the last shell room.
  FurnishRequest request(int kind, int material = 0, int furnished = 1, bool floorFeatures = false,
                         int plainWalls = 0);
  std::vector<WorldObjectInfo> furnish(const FurnishRequest& request) { return FurnishRoom(request, *generator); }
  // A context over the last shell room, as FurnishRoom sets one up.
  RoomContext& context(int material = 0, int kind = 10, int furnished = 1);

  Array2D<BlockData>& grid() { return generator->mBlocks; }
  const Block& fg(int x, int y) { return grid().at(x, y).foreground; }
  const Block& wall(int x, int y) { return grid().at(x, y).background; }

  // Registers an in-memory template (kept by the fixture) under its name.
  void registerTemplate(const Template& t);
  // The three altars and the six graves, each a small block of ALTAR or
  // BONE carrying one "wo/books" object.
  void registerRoomTemplates();

  Region region;
  Random random;
  std::unique_ptr<WorldGenerator> front;
  std::unique_ptr<ScriptedGenerator> generator;
  sf::IntRect rect;
  FurnishRequest lastRequest;
  std::vector<WorldObjectInfo> output;
  std::unique_ptr<RoomContext> room;
  std::vector<std::unique_ptr<Template>> templates;
};

// The objects of a list whose type has that resource name.
std::vector<WorldObjectInfo> OfType(const std::vector<WorldObjectInfo>& objects, const char* name);

}  // namespace tq::test

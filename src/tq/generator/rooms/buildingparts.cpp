#include "tq/generator/rooms/buildingparts.h"

#include <array>
#include <string>

#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/framework/worldgeneratorimpl.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/world/blockdatabase.h"
#include "tq/world/vectorhash.h"
#include "tq/world/worldobjectinfo.h"

namespace tq {

namespace {

struct SandstoneBlocks {
  std::uint16_t sandstone = FindForegroundBlockId("SANDSTONE");
  std::uint16_t big1 = FindForegroundBlockId("SANDSTONE_2X2_1");
  std::uint16_t big2 = FindForegroundBlockId("SANDSTONE_2X2_2");
  std::uint16_t wall = FindWallBlockId("SANDSTONE_WALL");
};

const SandstoneBlocks& Sandstone() {
  static const SandstoneBlocks blocks;
  return blocks;
}

// The first row from `from` down to `to` that takes the torch.
template <typename Free>
int FirstFreeRow(int from, int to, Free free) {
  for (int y = from; y >= to; --y) {
    if (free(y)) return y;
  }
  return to - 1;
}

void InsertTorch(WorldGeneratorImpl& generator, int layer, ResourceID type, int x, int y, int attachX, int attachY) {
  generator.insertWorldObject(layer, MakeWorldObject(type, x, y, attachX, attachY, layer));
}

using NameList = std::vector<const char*>;

const NameList& PlainHouses(bool alternative) {
  static const NameList normal{"template/town/house_plain_01", "template/town/house_plain_02",
                               "template/town/house_plain_03", "template/town/house_plain_04",
                               "template/town/house_plain_05", "template/town/house_plain_06",
                               "template/town/house_plain_07"};
  static const NameList alt{"template/town_alt/house_plain_01", "template/town_alt/house_plain_02",
                            "template/town_alt/house_plain_03", "template/town_alt/house_plain_04",
                            "template/town_alt/house_plain_05", "template/town_alt/house_plain_06",
                            "template/town_alt/house_plain_07"};
  return alternative ? alt : normal;
}

// The kind's templates in the style; null for an unknown kind.
const NameList* HouseNames(bool alternative, int houseKind) {
  static const NameList forge{"template/town/house_forge_1", "template/town/house_forge_2"};
  // The alternative towns have one forge of their own.
  static const NameList altForge{"template/town_alt/house_forge_2", "template/town/house_forge_2"};
  static const NameList church{"template/town/house_church", "template/town/house_coven"};
  static const NameList altChurch{"template/town_alt/house_church", "template/town_alt/house_coven"};
  static const NameList cell{"template/town/house_cell_01", "template/town/house_cell_02"};
  static const NameList altCell{"template/town_alt/house_cell_01", "template/town_alt/house_cell_02"};
  static const NameList flowerbed{"template/town/house_flowerbed_01", "template/town/house_flowerbed_02"};
  static const NameList altFlowerbed{"template/town_alt/house_flowerbed_01", "template/town_alt/house_flowerbed_02"};
  switch (houseKind) {
    case 1: return &PlainHouses(alternative);
    case 3: return alternative ? &altForge : &forge;
    case 4: return alternative ? &altChurch : &church;
    case 10: return alternative ? &altCell : &cell;
    case 20: return alternative ? &altFlowerbed : &flowerbed;
    default: return nullptr;
  }
}

}  // namespace

void BuildStairs(const sf::Rect<int>& rect, Array2D<BlockData>& blocks, int horizontalDirection,
                 std::uint16_t bodyBlock, std::uint16_t stepBlock) {
  TQ_CHECK(horizontalDirection == 1 || horizontalDirection == -1);
  // The check throws only once per process.
  if (horizontalDirection != 1 && horizontalDirection != -1) return;

  const int bottom = rect.top - rect.height;
  for (int i = 0; i <= rect.width; ++i) {
    const int x = rect.left + i;
    // Only over solid ground.
    if (!blocks.inBounds(x, bottom - 1) || blocks.at(x, bottom - 1).foreground.type == 0) continue;
    const int columnTop = horizontalDirection == 1 ? bottom + i : bottom + rect.width - i;
    for (int y = bottom; y <= columnTop && y < rect.top; ++y) {
      if (!blocks.inBounds(x, y)) continue;
      const bool step = y == columnTop || y == rect.top - 1;
      blocks.at(x, y).writeForeground(Block(step ? stepBlock : bodyBlock));
    }
  }
}

void PlaceCornerStones(const sf::Rect<int>& rect, Array2D<BlockData>& blocks,
                       std::function<bool(sf::Vector2<int>)> mayPlace) {
  const SandstoneBlocks& ids = Sandstone();
  struct Group {
    sf::Vector2<int> first;
    int dx;
    int dy;
  };
  const int left = rect.left - 1;
  const int right = rect.left + rect.width;
  const int floorRow = rect.top - rect.height;
  const int ceilingRow = rect.top + 1;
  const std::array<Group, 4> groups = {Group{{left, ceilingRow}, 1, -1}, Group{{left, floorRow}, 1, -1},
                                       Group{{right, ceilingRow}, -1, -1}, Group{{right, floorRow}, -1, -1}};

  for (const Group& group : groups) {
    const sf::Vector2<int> f = group.first;
    const std::uint32_t h = VectorHash(f.x, f.y);
    const std::uint16_t stone = (h & 4u) != 0 ? ids.big2 : ids.big1;
    const bool plainFirst = ((h >> 4) & 3u) == 0;
    const int leftColumn = group.dx > 0 ? f.x : f.x + group.dx;
    const int upperRow = group.dy > 0 ? f.y + group.dy : f.y;

    const std::array<sf::Vector2<int>, 4> cells = {f, sf::Vector2<int>{f.x + group.dx, f.y},
                                                   sf::Vector2<int>{f.x, f.y + group.dy},
                                                   sf::Vector2<int>{f.x + group.dx, f.y + group.dy}};
    for (std::size_t k = 0; k < cells.size(); ++k) {
      const sf::Vector2<int> cell = cells[k];
      if (!blocks.inBounds(cell.x, cell.y) || !mayPlace(cell)) continue;
      Block block;
      if (k == 0 && plainFirst) {
        block = Block(ids.sandstone);
        block.aux1 = static_cast<std::uint8_t>((h >> 8) & 3u);
      } else {
        // The cell's quarter of the two-by-two picture: 0 upper left, 1 upper
        // right, 2 lower left, 3 lower right.
        const int c = cell.x == leftColumn ? 0 : 1;
        const int r = cell.y == upperRow ? 1 : 0;
        block = Block(stone);
        block.variant = static_cast<std::uint8_t>((c + 6 - 2 * r) % 4);
      }
      block.packedValid = false;
      BlockData& data = blocks.at(cell);
      data.writeForeground(block);
      data.writeBackground(Block(ids.wall));
    }
  }
}

bool PlaceTorches(WorldGeneratorImpl& generator, const sf::Rect<int>& room, bool right, bool left, bool middle,
                  ResourceID sideTorch, ResourceID wallTorch) {
  static const ResourceID defaultSideTorch = GetResourceID("wo/torch");
  static const ResourceID defaultWallTorch = GetResourceID("wo/torch_wall");
  if (sideTorch == ResourceID()) sideTorch = defaultSideTorch;
  if (wallTorch == ResourceID()) wallTorch = defaultWallTorch;

  const int x = room.left;
  const int y = room.top;
  const int w = room.width;
  const int h = room.height;
  const int lowest = y - h + 1;
  bool placed = false;

  // Side torches hang on the wall beside the highest free row.
  auto sideTorchAt = [&](int column, int dx) {
    const int row = FirstFreeRow(y - 2, lowest, [&](int r) {
      return generator.canAttach(column, r, dx, 0, 0) && !generator.isLayerOccupied(0, column, r);
    });
    if (row < lowest) return false;
    InsertTorch(generator, 0, sideTorch, column, row, column + dx, row);
    return true;
  };
  if (left && sideTorchAt(x, -1)) placed = true;
  if (right && sideTorchAt(x + w - 1, 1)) placed = true;

  if (middle) {
    const int column = x + w / 2;
    const int row = FirstFreeRow(y - h / 2, lowest, [&](int r) { return !generator.isLayerOccupied(1, column, r); });
    if (row >= lowest) {
      InsertTorch(generator, 1, wallTorch, column, row, column, row);
      placed = true;
    }
  }
  return placed;
}

std::vector<HouseTemplate> GetHouseTemplates(Random& random, int townStyle, int houseKind) {
  const bool alternative = townStyle == 2;
  const NameList* names = HouseNames(alternative, houseKind);
  if (names == nullptr) {
    TQ_LOG(WARN) << "Unknown house type: " << houseKind << " (defaulting to normal)";
    names = &PlainHouses(alternative);
  }

  std::vector<HouseTemplate> houses;
  int widthSum = 0;
  for (const char* name : *names) {
    // A missing template is left out; the lookup has warned about it.
    const Template* tpl = GetTemplateByName(name);
    if (tpl == nullptr) continue;
    HouseTemplate house;
    house.townStyle = townStyle;
    house.houseKind = houseKind;
    house.templateId = GetResourceID(name);
    house.tpl = tpl;
    house.width = tpl->w;
    widthSum += tpl->w;
    houses.push_back(house);
  }
  if (houses.empty()) return houses;

  const int averageWidth = widthSum / static_cast<int>(houses.size());
  for (HouseTemplate& house : houses) house.averageWidth = averageWidth;
  random.shuffle(houses);
  return houses;
}

}  // namespace tq

// The operations rooms are furnished with: objects on the floor, dressed back
// walls, wall columns, corner supports and trims, table sets and the
// furnishing sets of clutter.

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/framework/blockdecoration.h"
#include "tq/generator/toolkit/placementsearch.h"
#include "tq/generator/rooms/roomcontext.h"
#include "tq/generator/toolkit/templatestamp.h"
#include "tq/generator/framework/worldgeneratorimpl.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/world/blockdatabase.h"
#include "tq/world/blockmanager.h"

namespace tq {

namespace {

constexpr int kFloorTries = 20;

RoomBlockIds LookUpRoomIds() {
  RoomBlockIds ids{};
  ids.bluestoneBrick = FindForegroundBlockId("BLUESTONE_BRICK");
  ids.bluestoneDecorative = FindForegroundBlockId("BLUESTONE_DECORATIVE");
  ids.bookshelf = FindForegroundBlockId("BOOKSHELF");
  ids.goldBlock = FindForegroundBlockId("GOLD_BLOCK");
  ids.goldDecorative = FindForegroundBlockId("GOLD_DECORATIVE");
  ids.goldFloor = FindForegroundBlockId("GOLD_FLOOR");
  ids.goldRoof = FindForegroundBlockId("GOLD_ROOF");
  ids.graystone = FindForegroundBlockId("GRAYSTONE");
  ids.graystoneDecorative = FindForegroundBlockId("GRAYSTONE_DECORATIVE");
  ids.graystoneFloor = FindForegroundBlockId("GRAYSTONE_FLOOR");
  ids.graystoneLedge = FindForegroundBlockId("GRAYSTONE_LEDGE");
  ids.graystoneSlope4East = FindForegroundBlockId("GRAYSTONE_SLOPE4_EAST");
  ids.graystoneStep = FindForegroundBlockId("GRAYSTONE_STEP");
  ids.platform = FindForegroundBlockId("PLATFORM");
  ids.pyreslab = FindForegroundBlockId("PYRESLAB");
  ids.redstone = FindForegroundBlockId("REDSTONE");
  ids.redstoneStairs = FindForegroundBlockId("REDSTONE_STAIRS");
  ids.stoneBrick = FindForegroundBlockId("STONE_BRICK");
  ids.stoneBrickSlope = FindForegroundBlockId("STONE_BRICK_SLOPE");
  ids.woodBeamDark = FindForegroundBlockId("WOOD_BEAM_DARK");
  ids.woodPlanks = FindForegroundBlockId("WOOD_PLANKS");
  ids.altarWall = FindWallBlockId("ALTAR_WALL");
  ids.bluestoneColumnWall = FindWallBlockId("BLUESTONE_COLUMN_WALL");
  ids.bluestoneDecorative2Wall = FindWallBlockId("BLUESTONE_DECORATIVE_2_WALL");
  ids.bluestoneDecorativeStripWall = FindWallBlockId("BLUESTONE_DECORATIVE_STRIP_WALL");
  ids.bluestoneDecorativeWall = FindWallBlockId("BLUESTONE_DECORATIVE_WALL");
  ids.bluestoneFrozenWall = FindWallBlockId("BLUESTONE_FROZEN_WALL");
  ids.bluestoneRaisedCornerWall = FindWallBlockId("BLUESTONE_RAISED_CORNER_WALL");
  ids.bluestoneRaisedWall = FindWallBlockId("BLUESTONE_RAISED_WALL");
  ids.bluestoneRaisedWideWall = FindWallBlockId("BLUESTONE_RAISED_WIDE_WALL");
  ids.bluestoneWall = FindWallBlockId("BLUESTONE_WALL");
  ids.cragWall = FindWallBlockId("CRAG_WALL");
  ids.goldWall = FindWallBlockId("GOLD_WALL");
  ids.goldWallDecorative = FindWallBlockId("GOLD_WALL_DECORATIVE");
  ids.redstoneAltWall = FindWallBlockId("REDSTONE_ALT_WALL");
  ids.redstoneWall = FindWallBlockId("REDSTONE_WALL");
  ids.woodHutZigzagWall = FindWallBlockId("WOOD_HUT_ZIGZAG_WALL");
  return ids;
}

// The world objects and templates of the dressing operations.
struct DressingObjects {
  ResourceID painting = GetResourceID("wo/painting");
  ResourceID windowSmallCathedral = GetResourceID("wo/window_small_cathedral");
  ResourceID windowMediumCathedral = GetResourceID("wo/window_medium_cathedral");
  ResourceID windowSmallBluestone = GetResourceID("wo/window_small_bluestone");
  ResourceID windowMediumBluestone = GetResourceID("wo/window_medium_bluestone");
  std::vector<ResourceID> tapestries = {GetResourceID("wo/tapestry_red"), GetResourceID("wo/tapestry_green"),
                                        GetResourceID("wo/tapestry_blue")};
  ResourceID supportLeft = GetResourceID("wo/graystone_support_left");
  ResourceID supportRight = GetResourceID("wo/graystone_support_right");
  ResourceID woodenSupport = GetResourceID("wo/wooden_support_small");
  ResourceID woodenSupportTop = GetResourceID("sprite/wo/wooden_support_top");

  std::vector<ResourceID> tables = {GetResourceID("wo/table_1"), GetResourceID("wo/table_2")};
  ResourceID cathedralTable = GetResourceID("wo/cathedral_table");
  ResourceID plushChairRight = GetResourceID("wo/chair_plush_right");
  ResourceID plushChairLeft = GetResourceID("wo/chair_plush_left");
  ResourceID cathedralChair = GetResourceID("wo/cathedral_chair");
  ResourceID cathedralChair1Right = GetResourceID("sprite/wo/cathedral_chair_1_right");
  ResourceID cathedralChair2Right = GetResourceID("sprite/wo/cathedral_chair_2_right");
  ResourceID cathedralChair1Left = GetResourceID("sprite/wo/cathedral_chair_1_left");
  ResourceID cathedralChair2Left = GetResourceID("sprite/wo/cathedral_chair_2_left");

  // The lists of the furnishing sets.
  std::vector<ResourceID> tableAndChairs = {GetResourceID("wo/table_1"), GetResourceID("wo/chair_left"),
                                            GetResourceID("wo/chair_right")};
  std::vector<ResourceID> cathedralChairs = {GetResourceID("wo/cathedral_chair")};
  std::vector<ResourceID> storage = {GetResourceID("wo/crates"), GetResourceID("wo/misc_jar"),
                                     GetResourceID("wo/misc_jars"), GetResourceID("wo/jar_skeleton"),
                                     GetResourceID("wo/jar_plant")};
  std::vector<ResourceID> sacks = {GetResourceID("wo/sack"), GetResourceID("wo/sack_big")};
  std::vector<ResourceID> beds = {GetResourceID("wo/bed")};
  std::vector<ResourceID> bones = {GetResourceID("wo/bones"), GetResourceID("wo/bones_pile_bg")};
  std::vector<ResourceID> books = {GetResourceID("wo/books")};
  std::vector<ResourceID> clutter = {GetResourceID("wo/chair_left"), GetResourceID("wo/chair_right"),
                                     GetResourceID("wo/stool"),      GetResourceID("wo/crates"),
                                     GetResourceID("wo/misc_jar"),   GetResourceID("wo/misc_jars"),
                                     GetResourceID("wo/books"),      GetResourceID("wo/bones")};
  // Ids only: the templates are looked up where they are stamped, so a
  // reloaded package is never read through a stale pointer.
  std::vector<ResourceID> altars = {GetResourceID("template/cathedral/altar_1"),
                                    GetResourceID("template/cathedral/altar_2"),
                                    GetResourceID("template/cathedral/altar_3")};
  ResourceID gargoyle = GetResourceID("wo/mounted_gargoyle");
  ResourceID candlestick = GetResourceID("wo/cathedral_candlestick");
  ResourceID waxCandleLit = GetResourceID("wo/wax_candle_lit");
  ResourceID waxCandle = GetResourceID("wo/wax_candle");
};

const DressingObjects& Objects() {
  static const DressingObjects objects;
  return objects;
}

// (int)ceil(W * f) times one to three.
int SetCount(RoomContext& room, double share) {
  const int base = CeilToInt(room.W * share);
  return base * room.random.uniformInt(1, 3);
}

// n objects, each of a type picked from the list.
void PlaceSome(RoomContext& room, int n, const std::vector<ResourceID>& types) {
  for (int i = 0; i < n; ++i) {
    const ResourceID type = PickFrom(room.random, types);
    room.placeOnFloor(type);
  }
}

void PlaceAltar(RoomContext& room) {
  const DressingObjects& objects = Objects();
  const ResourceID altar = PickFrom(room.random, objects.altars);
  std::vector<sf::Vector2<int>> candidates = FindPlacementPositions(
      room.blocks, sf::IntRect(room.X, room.Y, room.W, room.H), false, 1, false, false, 0, -1, -2, 2, 4, 2);
  // Nearest the centre column first; equally near ones keep scan order.
  std::stable_sort(candidates.begin(), candidates.end(), [&](const sf::Vector2<int>& a, const sf::Vector2<int>& b) {
    return std::abs(a.x - room.cx) < std::abs(b.x - room.cx);
  });
  if (candidates.size() < 2) return;
  StampOptions options;
  options.flip = room.random.uniform() < 0.5;
  const Template* tmpl = GetTemplate(altar);
  if (tmpl == nullptr) return;
  for (const sf::Vector2<int>& candidate : candidates) {
    StampResult result = StampTemplate(room.blocks, room.random, tmpl, candidate.x, candidate.y, StampMode::Normal,
                                       options);
    if (!result.success) continue;
    for (WorldObjectInfo& object : result.objects) room.output.push_back(std::move(object));
    room.refreshFloorPositions();
    return;
  }
}

void PlaceGargoyles(RoomContext& room) {
  const ResourceID gargoyle = Objects().gargoyle;
  const WorldGeneratorImpl& g = room.generator;
  if (g.canAttach(room.X + 1, room.Y - 3, -1, 0, 0) && g.canAttach(room.X + 1, room.Y - 2, -1, 0, 0)) {
    room.addObject(MakeWorldObject(gargoyle, room.X + 1, room.Y - 3, room.X, room.Y - 3), 1);
  }
  if (g.canAttach(room.right - 1, room.Y - 3, 1, 0, 0) && g.canAttach(room.right - 1, room.Y - 2, 1, 0, 0)) {
    room.addObject(MakeWorldObject(gargoyle, room.right - 1, room.Y - 3, room.right, room.Y - 3), 1);
  }
}

void PlaceCandlesticks(RoomContext& room) {
  for (const int s : {-1, 1}) {
    const int x = room.cx + s * (room.W / 4);
    for (int y = room.bottom; y <= room.bottom + 3; ++y) {
      if (!room.canStand(x, y, 0, -1)) continue;
      room.addObject(MakeWorldObject(Objects().candlestick, x, y, x, y - 1), 0);
      break;
    }
  }
}

void PlaceWaxCandles(RoomContext& room) {
  const int n = CeilToInt(room.random.normal(room.W / 2, room.W / 6));
  const int wanted = room.W < 2 ? 0 : std::max(n, 0);
  std::vector<sf::Vector2<int>> candidates =
      FindFloorPositions(room.blocks, sf::IntRect(room.X, room.Y, room.W, room.H), false);
  room.random.shuffle(candidates);
  int placed = 0;
  for (const sf::Vector2<int>& p : candidates) {
    if (placed >= wanted) break;
    // Candles gather where the noise is high.
    if (room.random.noise(0.2 * p.x, 0.2 * p.y, 0.0) < 0.0) continue;
    const ResourceID type = room.random.uniformInt(0, 1) == 0 ? Objects().waxCandleLit : Objects().waxCandle;
    if (!room.canStand(p.x, p.y, 0, -1)) continue;
    room.addObject(MakeWorldObject(type, p.x, p.y, p.x, p.y - 1), 0);
    ++placed;
  }
}

}  // namespace

const RoomBlockIds& RoomIds() {
  static const RoomBlockIds ids = LookUpRoomIds();
  return ids;
}

RoomContext::RoomContext(const FurnishRequest& req, WorldGeneratorImpl& gen, std::vector<WorldObjectInfo>& out)
    : generator(gen),
      random(*req.random),
      blocks(*req.blocks),
      request(req),
      X(req.rect->left),
      Y(req.rect->top),
      W(req.rect->width),
      H(req.rect->height),
      right(X + W - 1),
      bottom(Y - H + 1),
      cx((X + right) / 2),
      cy((bottom + Y) / 2),
      materialBlock(req.material == 1 ? RoomIds().redstone : RoomIds().graystone),
      materialWall(req.material == 1 ? RoomIds().redstoneWall : RoomIds().bluestoneWall),
      floorRect(X + 2, Y - H / 2, W - 4, H / 2),
      output(out) {
  refreshFloorPositions();
}

void RoomContext::refreshFloorPositions() { floorPositions = FindFloorPositions(blocks, floorRect, false); }

bool RoomContext::isMaterial(int x, int y) const {
  return BlocksMatch(blocks.at(x, y).foreground.type, materialBlock, true);
}

bool RoomContext::isMaterialWall(int x, int y) const {
  return BlocksMatch(blocks.at(x, y).background.type, materialWall, false);
}

Block& RoomContext::writeForeground(int x, int y, std::uint16_t type) {
  if (!inGrid(x, y)) {
    scratch = Block(type);
    return scratch;
  }
  return blocks.at(x, y).writeForeground(Block(type));
}

Block& RoomContext::writeWall(int x, int y, std::uint16_t type) {
  if (!inGrid(x, y)) {
    scratch = Block(type);
    return scratch;
  }
  return blocks.at(x, y).writeBackground(Block(type));
}

void RoomContext::setVariant(Block& block, int variant) {
  block.variant = static_cast<std::uint8_t>(variant);
  block.packedValid = false;
}

void RoomContext::randomVariant(Block& block, bool foreground) { SetRandomVariant(random, block, foreground); }

bool RoomContext::canStand(int x, int y, int dx, int dy) const {
  return generator.canAttach(x, y, dx, dy, 0) && !generator.isLayerOccupied(0, x, y);
}

void RoomContext::addObject(WorldObjectInfo object, int layer) {
  object.layer = layer;
  output.push_back(std::move(object));
}

bool RoomContext::placeOnFloor(ResourceID type) {
  if (floorPositions.empty()) return false;
  for (int attempt = 0; attempt < kFloorTries; ++attempt) {
    const sf::Vector2<int> p = PickFrom(random, floorPositions);
    if (!canStand(p.x, p.y, 0, -1)) continue;
    addObject(MakeWorldObject(type, p.x, p.y, p.x, p.y - 1), 0);
    return true;
  }
  return false;
}

void RoomContext::dressWalls(unsigned flags) {
  const RoomBlockIds& ids = RoomIds();
  const int material = request.material;

  if ((flags & 0x02u) != 0 && material == 0) {
    for (int x = X; x <= right; ++x) {
      for (const int y : {bottom + 4, bottom + 5}) {
        if (!isMaterialWall(x, y)) continue;
        Block& wall = writeWall(x, y, y == bottom + 4 ? ids.bluestoneDecorative2Wall : ids.bluestoneDecorativeWall);
        randomVariant(wall, false);
      }
    }
  }

  if ((flags & 0x40u) != 0 && material == 0) {
    for (int x = X; x <= right; ++x) {
      if (isMaterialWall(x, bottom + 2)) randomVariant(writeWall(x, bottom + 2, ids.bluestoneDecorativeStripWall), false);
    }
  }

  if ((flags & 0x01u) != 0) {
    const std::uint16_t border = material == 1 ? ids.redstoneAltWall : ids.bluestoneRaisedWall;
    const std::uint16_t band = material == 1 ? ids.redstoneAltWall : ids.bluestoneRaisedWideWall;
    for (int x = X; x <= right; ++x) {
      for (int y = bottom; y <= Y; ++y) {
        if (!isMaterialWall(x, y)) continue;
        if (y == bottom + 1) {
          writeWall(x, y, band);
        } else if (x <= X + 1 || x >= right - 1) {
          writeWall(x, y, border);
        }
      }
    }
    if (material == 0) {
      if (isMaterialWall(X + 2, Y - 1)) setVariant(writeWall(X + 2, Y - 1, ids.bluestoneRaisedCornerWall), 0);
      if (isMaterialWall(right - 2, Y - 1)) setVariant(writeWall(right - 2, Y - 1, ids.bluestoneRaisedCornerWall), 1);
    }
  }

  if ((flags & 0x14u) != 0 && H > 8) {
    const DressingObjects& objects = Objects();
    const bool windows = (flags & 0x04u) != 0;
    const bool cathedral = material == 1;
    const ResourceID small =
        !windows ? objects.painting : (cathedral ? objects.windowSmallCathedral : objects.windowSmallBluestone);
    const ResourceID medium =
        !windows ? objects.painting : (cathedral ? objects.windowMediumCathedral : objects.windowMediumBluestone);
    const int row = Y - 4;
    bool centre = true;
    if (W > 10) {
      for (const int s : {-1, 1}) {
        // An odd room has one column more left of its centre.
        const int x = (s == -1 && W % 2 != 0) ? cx - 4 : cx + 3 * s;
        addObject(MakeWorldObject(small, x, row, x, row), 1);
      }
      centre = random.uniform() < 0.5;
    }
    if (centre) addObject(MakeWorldObject(W % 2 != 0 ? medium : small, cx, row, cx, row), 1);
  }

  if ((flags & 0x08u) != 0 && W % 2 == 0) {
    const DressingObjects& objects = Objects();
    const ResourceID type = PickFrom(random, objects.tapestries);
    const int x = X + W / 2 - 1;
    const int y = std::max(Y - H + 3, Y - H / 2);
    WorldObjectInfo tapestry = MakeWorldObject(type, x, y, x, y);
    if (generator.canPlaceWorldObject(1, tapestry).ok) addObject(std::move(tapestry), 1);
  }

  if ((flags & 0x20u) != 0 && W > 8) {
    buildWallColumn(X + 2, bottom, H);
    buildWallColumn(right - 3, bottom, H);
  }

  if ((flags & 0x02u) != 0 && material == 1) {
    for (int x = X; x <= right; ++x) {
      for (int y = bottom; y <= bottom + 3; ++y) {
        if (!isMaterialWall(x, y)) continue;
        if (y == bottom + 2) {
          setVariant(writeWall(x, y, ids.altarWall), x % 2);
        } else if (y == bottom + 1) {
          setVariant(writeWall(x, y, ids.altarWall), x % 2 + 2);
        } else {
          randomVariant(writeWall(x, y, ids.woodHutZigzagWall), false);
        }
      }
    }
  }

  if ((flags & 0x80u) != 0) {
    for (int x = X; x <= right; ++x) {
      for (int y = bottom; y <= Y; ++y) {
        if (!isMaterialWall(x, y)) continue;
        if (y == bottom + 1 || x <= X + 1 || x >= right - 1) writeWall(x, y, ids.bluestoneRaisedWideWall);
      }
    }
  }
}

void RoomContext::buildWallColumn(int x, int y, int height) {
  const int material = request.material;
  if (material != 0 && material != 1) return;
  const RoomBlockIds& ids = RoomIds();
  for (int i = 0; i < 2; ++i) {
    for (int j = 0; j < height; ++j) {
      if (!inGrid(x + i, y + j)) continue;
      if (material == 1) {
        writeWall(x + i, y + j, ids.redstoneAltWall);
        continue;
      }
      // A base, a capital, and the shaft's two alternating pairs between.
      int variant = ((i + 2 * j) % 4) + 2;
      if (j == 0) {
        variant = 6 + i;
      } else if (j == height - 1) {
        variant = i;
      }
      setVariant(writeWall(x + i, y + j, ids.bluestoneColumnWall), variant);
    }
  }
}

void RoomContext::placeCornerSupports(int supportKind) {
  const RoomBlockIds& ids = RoomIds();
  const DressingObjects& objects = Objects();
  const auto solid = [&](int x, int y) { return !isAir(x, y); };

  const bool left = generator.hasBackground(X + 1, Y - 2) && generator.hasBackground(X + 2, Y - 2) &&
                    generator.hasBackground(X + 2, Y - 1) && solid(X, Y - 2) && solid(X, Y - 1) && solid(X + 1, Y) &&
                    solid(X + 2, Y);
  if (left) {
    writeForeground(X + 1, Y - 1, 0);
    if (supportKind == 1) {
      addObject(MakeWorldObject(objects.supportLeft, X + 1, Y - 2, X + 1, Y - 2), 1);
    } else if (supportKind == 2) {
      setVariant(writeForeground(X + 1, Y - 1, ids.graystoneLedge), 1);
    } else if (supportKind == 3) {
      WorldObjectInfo support = MakeWorldObject(objects.woodenSupport, X + 1, Y - 1, X, Y - 1);
      support.sprite = objects.woodenSupportTop;
      addObject(std::move(support), 1);
    }
    supports.push_back(supportKind);
  }

  const bool rightSide = generator.hasBackground(right - 2, Y - 2) && generator.hasBackground(right - 1, Y - 2) &&
                         generator.hasBackground(right - 1, Y - 1) && solid(right, Y - 2) && solid(right, Y - 1) &&
                         solid(right - 2, Y) && solid(right - 1, Y);
  if (rightSide) {
    writeForeground(right - 1, Y - 1, 0);
    if (supportKind == 1) {
      addObject(MakeWorldObject(objects.supportRight, right - 2, Y - 2, right - 2, Y - 2), 1);
    } else if (supportKind == 2) {
      setVariant(writeForeground(right - 1, Y - 1, ids.graystoneLedge), 0);
    } else if (supportKind == 3) {
      WorldObjectInfo support = MakeWorldObject(objects.woodenSupport, right - 1, Y - 1, right, Y - 1);
      support.sprite = objects.woodenSupportTop;
      addObject(std::move(support), 1);
    }
    supports.push_back(supportKind);
  }
}

void RoomContext::setCornerTrim(int x, int y) {
  if (!inGrid(x, y) || !isMaterial(x, y)) return;
  setVariant(writeForeground(x, y, RoomIds().graystoneDecorative), 2);
}

std::vector<WorldObjectInfo> MakeTableSet(Random& random, int x, int y, int style) {
  const DressingObjects& objects = Objects();
  const bool cathedral = style == 1;
  std::vector<WorldObjectInfo> set;
  const auto add = [&](WorldObjectInfo object) {
    object.layer = 0;
    set.push_back(std::move(object));
  };
  const bool firstChairs = random.uniform() < 0.5;
  if (random.uniform() < 0.8) {
    const ResourceID table =
        cathedral ? objects.cathedralTable : PickFrom(random, objects.tables);
    add(MakeWorldObject(table, x, y, x, y - 1));
  }
  if (random.uniform() < 0.8) {
    const int cx = x - random.uniformInt(2, 3);
    WorldObjectInfo chair = MakeWorldObject(cathedral ? objects.cathedralChair : objects.plushChairRight, cx, y, cx, y - 1);
    if (cathedral) chair.sprite = firstChairs ? objects.cathedralChair1Right : objects.cathedralChair2Right;
    add(std::move(chair));
  }
  if (random.uniform() < 0.8) {
    const int cx = x + random.uniformInt(2, 3);
    WorldObjectInfo chair = MakeWorldObject(cathedral ? objects.cathedralChair : objects.plushChairLeft, cx, y, cx, y - 1);
    if (cathedral) chair.sprite = firstChairs ? objects.cathedralChair1Left : objects.cathedralChair2Left;
    add(std::move(chair));
  }
  return set;
}

void RoomContext::furnish(int set) {
  const DressingObjects& objects = Objects();
  switch (set) {
    case 0:
      if (random.uniform() < 0.5) {
        for (WorldObjectInfo& object : MakeTableSet(random, X + W / 2, bottom + 1, request.material)) {
          output.push_back(std::move(object));
        }
      } else if (request.material == 0) {
        PlaceSome(*this, SetCount(*this, 0.125), objects.tableAndChairs);
      } else if (request.material == 1) {
        PlaceSome(*this, SetCount(*this, 0.125), objects.cathedralChairs);
      }
      return;
    case 1:
      PlaceSome(*this, SetCount(*this, 0.125), objects.storage);
      return;
    case 2:
      PlaceSome(*this, SetCount(*this, 0.0625), objects.sacks);
      return;
    case 3:
      PlaceSome(*this, SetCount(*this, 0.0625), objects.beds);
      return;
    case 4:
      PlaceSome(*this, SetCount(*this, 0.125), objects.bones);
      return;
    case 5:
      PlaceSome(*this, SetCount(*this, 0.125), objects.books);
      return;
    case 6:
      PlaceSome(*this, random.uniformInt(1, 3), objects.clutter);
      return;
    case 7:
      PlaceAltar(*this);
      return;
    case 8:
      PlaceGargoyles(*this);
      return;
    case 9:
      PlaceCandlesticks(*this);
      return;
    case 10:
      PlaceWaxCandles(*this);
      return;
    default:
      return;
  }
}

}  // namespace tq

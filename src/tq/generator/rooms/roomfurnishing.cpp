// Furnishing a room by its kind: the kind's wall and block dressing, an
// optional floor feature, then the kind's objects.

#include "tq/generator/rooms/roomfurnishing.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/framework/blockdecoration.h"
#include "tq/generator/toolkit/placementsearch.h"
#include "tq/generator/rooms/roomcontext.h"
#include "tq/generator/toolkit/templatestamp.h"
#include "tq/generator/framework/worldgeneratorimpl.h"
#include "tq/system/resources/templatemanager.h"

namespace tq {

namespace {

struct KindObjects {
  ResourceID portcullisSmall = GetResourceID("wo/portcullis_small");
  ResourceID portcullisRound = GetResourceID("wo/portcullis_round");
  std::vector<ResourceID> portcullisLit = {GetResourceID("wo/portcullis_round_fire"),
                                           GetResourceID("wo/portcullis_round_torch")};
  ResourceID wallFigure = GetResourceID("wo/wall_figure");
  std::vector<ResourceID> figureSprites = {
      GetResourceID("sprite/wo/bluestone_wall_figure_1"), GetResourceID("sprite/wo/bluestone_wall_figure_2"),
      GetResourceID("sprite/wo/bluestone_wall_figure_3"), GetResourceID("sprite/wo/bluestone_wall_figure_4")};
  std::vector<ResourceID> shackles = {GetResourceID("wo/shackles_empty"), GetResourceID("wo/shackles_skeleton")};
  ResourceID wallDecoration = GetResourceID("wo/wall_decoration");
  ResourceID archTall = GetResourceID("sprite/wo/golden_arch_tall");
  ResourceID archShort = GetResourceID("sprite/wo/golden_arch_short");
  std::vector<ResourceID> gravesLeft = {GetResourceID("template/tomb/grave_left_1"),
                                        GetResourceID("template/tomb/grave_left_2")};
  std::vector<ResourceID> gravesRight = {GetResourceID("template/tomb/grave_right_1"),
                                         GetResourceID("template/tomb/grave_right_2")};
  std::vector<ResourceID> graves = {GetResourceID("template/tomb/grave_1"), GetResourceID("template/tomb/grave_2"),
                                    GetResourceID("template/tomb/grave_3"), GetResourceID("template/tomb/grave_4")};
};

const KindObjects& Objects() {
  static const KindObjects objects;
  return objects;
}

// Adds the object on the back wall when it fits there.
void AddOnWall(RoomContext& room, WorldObjectInfo object) {
  if (room.generator.canPlaceWorldObject(1, object).ok) room.addObject(std::move(object), 1);
}

void StampAndKeep(RoomContext& room, ResourceID templateId, int x, int y) {
  const Template* tmpl = GetTemplate(templateId);
  if (tmpl == nullptr) return;
  StampResult result = StampTemplate(room.blocks, room.random, tmpl, x, y, StampMode::Normal, StampOptions());
  if (!result.success) return;
  for (WorldObjectInfo& object : result.objects) room.output.push_back(std::move(object));
}

// ---- Kind stage ----

unsigned StandardFlags(RoomContext& room) {
  Random& random = room.random;
  unsigned flags = 0;
  if (random.uniform() < 0.2) {
    flags = static_cast<unsigned>(random.pick({4, 8, 16})) | 3u;
  } else {
    flags = random.uniform() < 0.8 ? 1u : 0u;
    if (random.uniform() < 0.4) flags |= 2u;
    if (random.uniform() < 0.4) flags |= static_cast<unsigned>(random.pick({4, 8, 16}));
  }
  if (room.request.furnished == 0) flags &= ~0x1Cu;
  if ((flags & 3u) == 0 && room.request.kind == 5) flags |= 0x20u;
  return flags;
}

void Beam(RoomContext& room) {
  for (int x = room.X - 1; x <= room.right + 1; ++x) {
    if (!room.isAir(x, room.Y)) room.writeForeground(x, room.Y, RoomIds().woodBeamDark);
  }
}

void HallDressing(RoomContext& room) {
  room.dressWalls(StandardFlags(room));
  Random& random = room.random;
  if (room.H > 8 && random.uniform() < 0.5) {
    const int y = room.bottom + random.uniformInt(5, 8);
    if (!room.isAir(room.X, y) && room.isAir(room.X + 1, y)) {
      RoomContext::setVariant(room.writeForeground(room.X + 1, y, RoomIds().graystoneLedge), 1);
    }
    if (!room.isAir(room.right, y) && room.isAir(room.right - 1, y)) {
      RoomContext::setVariant(room.writeForeground(room.right - 1, y, RoomIds().graystoneLedge), 0);
    }
  }
  bool beam = false;
  if (room.W >= 6 && random.uniform() < 0.5) {
    const int kind = random.uniformInt(0, 2) + 1;
    room.placeCornerSupports(kind);
    beam = kind == 3;
  } else {
    beam = random.uniform() < 0.2;
  }
  if (beam) Beam(room);
}

void CragDressing(RoomContext& room) {
  const RoomBlockIds& ids = RoomIds();
  for (int x = room.X; x <= room.right; ++x) {
    for (int y = room.bottom; y <= room.Y; ++y) {
      room.writeWall(x, y, ids.cragWall);
      if (!room.isMaterial(x, y)) continue;
      if (y == room.bottom || y == room.Y) {
        room.writeForeground(x, y, ids.graystoneFloor);
      } else {
        SetRandomDecoration(room.random, room.writeForeground(x, y, ids.stoneBrick), true);
      }
    }
  }
}

void PortcullisDressing(RoomContext& room) {
  const KindObjects& objects = Objects();
  Random& random = room.random;
  const bool portcullis = random.uniform() < 0.8;
  unsigned f = random.uniform() < 0.5 ? 1u : 0u;
  if (!portcullis && random.uniform() < 0.5) f |= 2u;
  const bool columns = f == 0 && room.W > 12 && room.request.plainWalls == 0;
  room.dressWalls(columns ? 0x20u : f);

  if (portcullis && f != 0) {
    if (room.W > 6 && random.uniform() < 0.33) {
      AddOnWall(room, MakeWorldObject(objects.portcullisSmall, room.cx, room.bottom + 1, room.cx, room.bottom + 1));
    } else {
      // Drawn even when the room is too narrow for a round one.
      const ResourceID round =
          random.uniform() < 0.5 ? objects.portcullisRound : PickFrom(random, objects.portcullisLit);
      if (room.W % 2 != 0) {
        AddOnWall(room, MakeWorldObject(round, room.cx, room.cy, room.cx, room.cy));
      } else if (room.W >= 6) {
        AddOnWall(room, MakeWorldObject(round, room.cx - 1, room.cy, room.cx - 1, room.cy));
        AddOnWall(room, MakeWorldObject(round, room.cx + 2, room.cy, room.cx + 2, room.cy));
      }
    }
  }

  if (room.W >= 6 && random.uniform() < 0.8) room.placeCornerSupports(random.pick({1, 2, 3}));

  if (random.uniform() < 0.5) {
    // A crumbled strip down one side wall.
    const int side = random.pick({-1, 1});
    const int column = side < 0 ? room.X : room.right;
    const int y0 = random.uniformInt(room.bottom, room.Y);
    const int end = std::min(y0 + random.uniformInt(2, 5), room.Y - 1);
    for (int y = y0; y < end; ++y) {
      if (!room.isMaterial(column, y)) continue;
      RoomContext::setVariant(room.writeForeground(column, y, RoomIds().graystoneSlope4East),
                              random.uniformInt(0, 3));
    }
  }
}

void FigureDressing(RoomContext& room) {
  const KindObjects& objects = Objects();
  Random& random = room.random;
  room.dressWalls(random.uniform() < 0.5 ? 1u : 0u);
  const auto figure = [&](int x, int y, ResourceID sprite) {
    WorldObjectInfo object = MakeWorldObject(objects.wallFigure, x, y, x, y);
    object.sprite = sprite;
    AddOnWall(room, std::move(object));
  };
  if (random.uniform() < 0.3) {
    for (int x = room.X; x <= room.right - 1; x += 2) {
      for (int y = room.bottom; y <= room.Y - 1; y += 2) figure(x, y, PickFrom(random, objects.figureSprites));
    }
    return;
  }
  const ResourceID sprite = PickFrom(random, objects.figureSprites);
  if (room.W % 2 == 0) {
    figure(room.cx, room.cy, sprite);
  } else {
    figure(room.cx - 2, room.cy, sprite);
    figure(room.cx + 1, room.cy, sprite);
  }
  if (room.W >= 6 && random.uniform() < 0.8) room.placeCornerSupports(random.pick({1, 2, 3}));
}

void VaultDressing(RoomContext& room) {
  const RoomBlockIds& ids = RoomIds();
  room.dressWalls(0x41u);
  room.placeCornerSupports(2);
  for (int x = room.X; x <= room.right; ++x) {
    if (!room.isAir(x, room.bottom)) room.writeForeground(x, room.bottom, ids.bluestoneBrick);
  }
  for (int x = room.X + 1; x <= room.right - 1; ++x) {
    for (int y = room.bottom + 1; y <= room.Y - 1; ++y) {
      if (room.isMaterial(x, y)) room.writeForeground(x, y, ids.bluestoneBrick);
    }
  }
  for (const int x : {room.X, room.right}) {
    if (!room.isAir(x, room.bottom + 2)) room.writeForeground(x, room.bottom + 2, ids.bluestoneDecorative);
  }
}

void ShackleDressing(RoomContext& room) {
  Random& random = room.random;
  unsigned flags = 1u;
  if (room.request.plainWalls == 0) flags = random.uniform() < 0.3 ? 9u : 1u;
  room.dressWalls(flags);
  room.setCornerTrim(room.X, room.bottom);
  room.setCornerTrim(room.X, room.Y);
  room.setCornerTrim(room.right, room.bottom);
  room.setCornerTrim(room.right, room.Y);
  // The chance is a single-precision constant.
  if ((flags & 8u) == 0 && room.W > 4 && random.uniform() < static_cast<double>(0.2f)) {
    const int n = random.uniformInt(1, 3);
    for (int i = 0; i < n; ++i) {
      const int x = random.uniformInt(room.X + 1, room.X + room.W - 2);
      const int y = room.bottom + random.uniformInt(4, 6);
      const ResourceID type = PickFrom(random, Objects().shackles);
      AddOnWall(room, MakeWorldObject(type, x, y, x, y));
    }
  }
  if (room.W >= 6) room.placeCornerSupports(2);
}

void GoldDressing(RoomContext& room) {
  const RoomBlockIds& ids = RoomIds();
  const KindObjects& objects = Objects();
  for (int x = room.X; x <= room.right; ++x) {
    for (int y = room.bottom; y <= room.Y; ++y) {
      if (room.isMaterialWall(x, y)) SetRandomDecoration(room.random, room.writeWall(x, y, ids.goldWall), false);
      const bool inner = x != room.X && x != room.right && y != room.bottom && y != room.Y;
      if (inner) {
        room.writeForeground(x, y, 0);
      } else if (!room.isAir(x, y)) {
        if (y == room.bottom) {
          room.writeForeground(x, y, ids.goldFloor);
        } else if (y == room.Y && x == room.X) {
          RoomContext::setVariant(room.writeForeground(x, y, ids.goldDecorative), 0);
        } else if (y == room.Y && x == room.right) {
          RoomContext::setVariant(room.writeForeground(x, y, ids.goldDecorative), 1);
        } else if (y == room.Y) {
          room.writeForeground(x, y, ids.goldRoof);
        } else {
          room.writeForeground(x, y, ids.goldBlock);
        }
      }
    }
  }
  const int mid = room.X + room.W / 2;
  const auto patch = [&](int left, int y0, int rowsUp) {
    for (int i = 0; i < 2; ++i) {
      for (int j = 0; j < 2; ++j) {
        RoomContext::setVariant(room.writeWall(left + i, y0 + j, ids.goldWallDecorative), i + 2 * (rowsUp - j));
      }
    }
  };
  if (room.W >= 10 && room.H >= 6) {
    patch(mid - 2, room.bottom + 4, 1);
    patch(mid + 2, room.bottom + 4, 1);
  }
  if (room.W >= 4 && room.H >= 10) patch(mid, room.bottom + 8, 3);
  const auto arch = [&](int x, ResourceID sprite) {
    WorldObjectInfo object = MakeWorldObject(objects.wallDecoration, x, room.bottom + 1, x, room.bottom + 1);
    object.sprite = sprite;
    room.addObject(std::move(object), 1);
  };
  if (room.H >= 5) arch(mid, objects.archTall);
  if (room.W >= 16 && room.H >= 4) {
    arch(mid - 4, objects.archShort);
    arch(mid + 3, objects.archShort);
  }
}

void TombDressing(RoomContext& room) {
  const RoomBlockIds& ids = RoomIds();
  const KindObjects& objects = Objects();
  Random& random = room.random;
  if (random.uniform() < 0.75) {
    for (int x = room.X; x <= room.right; ++x) {
      if (room.isMaterialWall(x, room.Y - 3)) room.writeWall(x, room.Y - 3, ids.bluestoneRaisedWideWall);
    }
  }
  for (const int side : {-1, 1}) {
    if (random.uniform() < 0.25) continue;
    const int column = side < 0 ? room.X : room.right;
    const std::vector<ResourceID>& graves = side < 0 ? objects.gravesLeft : objects.gravesRight;
    for (int y = room.bottom + 1; y < room.Y; y += 4) {
      if (!room.isMaterial(column, y) || !room.isAir(column - side, y)) continue;
      room.writeForeground(column - side, y, ids.graystone);
      StampAndKeep(room, PickFrom(random, graves), column, y + 1);
    }
  }
  room.setCornerTrim(room.X, room.bottom);
  room.setCornerTrim(room.X, room.Y);
  room.setCornerTrim(room.right, room.bottom);
  room.setCornerTrim(room.right, room.Y);
  for (int x = room.X; x <= room.right; x += 2) room.setCornerTrim(x, room.Y);

  if (room.W >= 8 && random.uniform() < 0.5) {
    for (int x = room.X; x <= room.right; ++x) {
      if (room.isAir(x, room.bottom)) return;
    }
    const ResourceID grave = PickFrom(random, objects.graves);
    const std::vector<sf::Vector2<int>> candidates = FindPlacementPositions(
        room.blocks, sf::IntRect(room.X + 2, room.bottom + 4, room.W - 5, 5), false, 1, false, false, 0, -1, -1, 1,
        3, 2);
    if (candidates.empty()) return;
    const sf::Vector2<int> p = PickFrom(random, candidates);
    StampAndKeep(room, grave, p.x, p.y);
  }
}

void LibraryDressing(RoomContext& room) {
  const RoomBlockIds& ids = RoomIds();
  Random& random = room.random;
  room.dressWalls(0x80u);
  room.setCornerTrim(room.X, room.bottom);
  room.setCornerTrim(room.X, room.Y);
  room.setCornerTrim(room.right, room.bottom);
  room.setCornerTrim(room.right, room.Y);
  for (int x = room.X + 1; x <= room.right - 1; ++x) {
    for (const int y : {room.bottom, room.Y}) {
      if (room.isMaterial(x, y)) room.writeForeground(x, y, ids.woodBeamDark);
    }
  }
  const auto shelf = [&](int x, int y) {
    if (room.isMaterial(x, y) || room.isAir(x, y)) room.randomVariant(room.writeForeground(x, y, ids.bookshelf), true);
  };
  // Shelves cut into both side walls.
  for (const int side : {-1, 1}) {
    const int column = side < 0 ? room.X : room.right;
    const int first = side < 0 ? room.X : room.right - 1;
    for (int y = room.bottom + 1; y <= room.Y - 1; ++y) {
      if (!room.isMaterial(column, y)) continue;
      shelf(first, y);
      shelf(first + 1, y);
    }
  }
  // Free-standing shelves, tall and hanging by turns.
  bool tall = random.uniform() < 0.5;
  for (int x0 = room.X + random.uniformInt(3, 4); x0 < room.right - 3; x0 += 3) {
    if (random.uniform() < 0.33) continue;
    const int h = random.uniformInt(room.H / 8, room.H - 3);
    const int top = tall ? room.bottom + h : room.Y - 1;
    for (int x = x0; x <= x0 + 1; ++x) {
      for (int y = top - h + 1; y <= top; ++y) {
        if (room.isAir(x, y)) room.randomVariant(room.writeForeground(x, y, ids.bookshelf), true);
      }
    }
    tall = !tall;
  }
}

void DressByKind(RoomContext& room) {
  Random& random = room.random;
  const int kind = room.request.kind;
  switch (kind) {
    case 1:
    case 2:
      for (int x = room.X; x <= room.right; ++x) {
        for (int y = room.bottom; y <= room.Y; ++y) {
          if (room.isMaterialWall(x, y)) room.writeWall(x, y, RoomIds().bluestoneFrozenWall);
        }
      }
      return;
    case 3:
    case 5:
      HallDressing(room);
      return;
    case 4:
      CragDressing(room);
      return;
    case 6:
      PortcullisDressing(room);
      return;
    case 7:
      FigureDressing(room);
      return;
    case 8:
      room.dressWalls(0x03u);
      room.placeCornerSupports(3);
      return;
    case 9:
      VaultDressing(room);
      return;
    case 11:
      room.dressWalls(0x0bu);
      room.placeCornerSupports(1);
      return;
    case 12: {
      unsigned flags = random.uniform() < 0.5 ? 1u : 0u;
      if (random.uniform() < 0.5) flags |= 2u;
      if (random.uniform() < 0.1) flags |= 0x10u;
      room.dressWalls(flags);
      if (random.uniform() < 0.5) room.placeCornerSupports(3);
      return;
    }
    case 13: {
      unsigned flags = random.uniform() < 0.5 ? 1u : 0u;
      if (random.uniform() < 0.5) flags |= 2u;
      room.dressWalls(flags);
      room.placeCornerSupports(3);
      for (int x = room.X; x <= room.right; ++x) {
        if (room.isMaterial(x, room.bottom)) room.writeForeground(x, room.bottom, RoomIds().woodPlanks);
      }
      return;
    }
    case 14:
      ShackleDressing(room);
      return;
    case 15:
      GoldDressing(room);
      return;
    case 16:
      TombDressing(room);
      return;
    case 17:
      LibraryDressing(room);
      return;
    case 18:
    case 19:
      room.dressWalls(StandardFlags(room));
      if (kind == 19) room.placeCornerSupports(1);
      return;
    case 20:
    case 21:
    case 22: {
      const bool cathedral = kind == 22;
      unsigned flags = random.uniform() < (cathedral ? 0.8 : 0.85) ? 2u : 0u;
      if (random.uniform() < (cathedral ? 0.2 : 0.5)) flags |= 1u;
      if (random.uniform() < (cathedral ? 0.5 : 0.2)) flags |= 4u;
      if (room.W > 12 && room.request.plainWalls == 0) flags |= 0x20u;
      room.dressWalls(flags);
      if (room.W >= 6 && random.uniform() < 0.5) room.placeCornerSupports(3);
      return;
    }
    default:
      return;
  }
}

}  // namespace

std::vector<WorldObjectInfo> FurnishRoom(FurnishRequest request, WorldGeneratorImpl& generator) {
  std::vector<WorldObjectInfo> output;
  RoomContext room(request, generator, output);
  DressByKind(room);
  int style = 0;
  if (request.floorFeatures) {
    room.refreshFloorPositions();
    style = ChooseFloorStyle(room);
    BuildFloorFeature(room, style);
  }
  room.refreshFloorPositions();
  PlaceKindObjects(room, style);
  return output;
}

}  // namespace tq

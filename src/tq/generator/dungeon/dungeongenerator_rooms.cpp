// Room uses of a laid-out dungeon: Room or Hall by the open passages, the
// side passages above a room's floor (stairs go there), the rooms of the
// region's entrance, treasure and merchant (or tomb chamber and antechamber),
// the extra rooms of the dungeon's kind and the uses that spill over into
// neighbouring rooms.

#include <algorithm>
#include <cstddef>
#include <deque>
#include <set>
#include <span>
#include <utility>
#include <vector>

#include "tq/common/random/random.h"
#include "tq/generator/dungeon/dungeongenerator.h"
#include "tq/generator/shapes/rectangles.h"
#include "tq/world/region.h"

namespace tq {
namespace {

constexpr int kEntranceFeature = 320;
constexpr int kTreasureFeature = 321;
constexpr int kMerchantFeature = 322;

// A region feature waiting for its room.
struct FeatureEntry {
  int kind = 0;
  int record = -1;  // index in mFeatures
  bool placed = false;
  int room = -1;
};

bool IsPlain(RoomType type) { return type == RoomType::Room || type == RoomType::Hall; }

RoomType FeatureRoomType(int kind, bool tomb) {
  switch (kind) {
    case kEntranceFeature:
      return RoomType::Entrance;
    case kTreasureFeature:
      return tomb ? RoomType::TombsChamber : RoomType::Treasure;
    default:
      return tomb ? RoomType::TombsAntechamber : RoomType::Merchant;
  }
}

sf::IntRect WorldRect(const DungeonRoom& room, int dx, int dy) {
  return {room.rect.left + dx, room.rect.top + dy, room.rect.width, room.rect.height};
}


// A use that spills over from a room to its neighbours.
struct SpreadRule {
  RoomType from;
  RoomType to;
  int margin;
  int minSize;
  bool drawn;  // only with a draw below 0.66
};

constexpr SpreadRule kTombSpread[] = {
    {RoomType::TombsChamber, RoomType::TombsAntechamber, 4, 5, false},
    {RoomType::Graves, RoomType::Graves, 4, 5, false},
    {RoomType::Library, RoomType::Library, 4, 5, false},
};

constexpr SpreadRule kHallsSpread[] = {
    {RoomType::Table, RoomType::Table, 4, 5, true},
    {RoomType::Living, RoomType::Living, 4, 5, true},
    {RoomType::Treasure, RoomType::Spikes, 8, 3, true},
};

}  // namespace

bool DungeonGenerator::roomsNear(const RoomInfo& a, const RoomInfo& b, int margin) const {
  return RectsIntersect(GrowRect(a.rect, margin / 2), GrowRect(b.rect, margin / 2));
}

void DungeonGenerator::assignFeatureRooms() {
  Random& random = *mRandom;
  const bool tomb = isTomb();
  const std::vector<DungeonRoom>& rooms = mDungeon.rooms;
  const int roomCount = static_cast<int>(rooms.size());

  mRoomInfos.assign(rooms.size(), RoomInfo{});

  std::vector<FeatureEntry> entries;
  for (std::size_t i = 0; i < mFeatures.size(); ++i) {
    const int kind = mFeatures[i].kind;
    if (kind == kEntranceFeature || kind == kTreasureFeature || kind == kMerchantFeature) {
      entries.push_back({kind, static_cast<int>(i), false, -1});
    }
  }
  random.shuffle(entries);

  const std::vector<int> order = random.shuffledRange(0, roomCount - 1);

  // Uses by the open passages, and the side passages that start above the
  // floor.
  for (const int r : order) {
    const DungeonRoom& room = rooms[static_cast<std::size_t>(r)];
    RoomInfo& info = mRoomInfos[static_cast<std::size_t>(r)];
    info.room = r;
    if (room.kind != kRoomIntact) {
      info.raisedExit = 0;
      continue;
    }
    const RoomSideExits exits = SideExitsOf(room);
    info.type = exits.open >= 2 ? RoomType::Hall : RoomType::Room;
    info.raisedRight = exits.raisedRight;
    info.raisedLeft = exits.raisedLeft;
    info.raisedExit = info.raisedRight || info.raisedLeft;
    if (info.raisedExit) {
      // A side without open passages has no exit row.
      if (exits.right) info.rightExitY = mDungeonY + exits.rightLow;
      if (exits.left) info.leftExitY = mDungeonY + exits.leftLow;
    }
  }

  // First placement: rooms without raised exits, the roomy ones with no
  // passage in the floor first, then any room big enough.
  std::set<int> taken;
  const auto suitsStrictly = [](const DungeonRoom& room) {
    if (room.rect.width < 8 || room.rect.height < 6) return false;
    bool anyOpen = false;
    for (const DungeonRoomLink& link : room.links) {
      if (!link.open) continue;
      if (link.side == kLinkBelow) return false;
      anyOpen = true;
    }
    return anyOpen;
  };
  const auto suitsLoosely = [](const DungeonRoom& room) { return room.rect.width >= 4 && room.rect.height >= 3; };
  for (const bool strict : {true, false}) {
    for (const int r : order) {
      if (entries.empty()) break;
      const DungeonRoom& room = rooms[static_cast<std::size_t>(r)];
      if (room.kind != kRoomIntact || mRoomInfos[static_cast<std::size_t>(r)].raisedExit) continue;
      if (taken.count(r) != 0) continue;
      if (!(strict ? suitsStrictly(room) : suitsLoosely(room))) continue;
      for (FeatureEntry& entry : entries) {
        if (entry.placed) continue;
        taken.insert(r);
        entry.placed = true;
        entry.room = r;
        break;
      }
    }
  }

  // Final placement: whatever is left takes any free plain room.
  for (FeatureEntry& entry : entries) {
    if (!entry.placed) {
      const auto free = std::find_if(order.begin(), order.end(), [&](int r) {
        return rooms[static_cast<std::size_t>(r)].kind == kRoomIntact &&
               IsPlain(mRoomInfos[static_cast<std::size_t>(r)].type) && taken.count(r) == 0;
      });
      if (free == order.end()) throw WorldGeneratorError("Couldn't assign feature room!");
      taken.insert(*free);
      entry.placed = true;
      entry.room = *free;
    }
    RoomInfo& info = mRoomInfos[static_cast<std::size_t>(entry.room)];
    info.type = FeatureRoomType(entry.kind, tomb);
    info.feature = entry.record;
    SerialisedFeature& feature = mFeatures[static_cast<std::size_t>(entry.record)];
    feature.area = WorldRect(rooms[static_cast<std::size_t>(entry.room)], mDungeonX, mDungeonY);
    feature.cell = {0, 0};
    feature.doorCell = {0, 0};
  }

  for (std::size_t i = 0; i < mRoomInfos.size(); ++i) mRoomInfos[i].rect = WorldRect(rooms[i], mDungeonX, mDungeonY);

  // Extra rooms: fewer picks the bigger the dungeon.
  std::deque<RoomType> queue;
  const int sizeClass = region().attributes.styleB;
  if (sizeClass >= 0 && sizeClass <= 2) {
    const int picks = 3 - sizeClass;
    for (int i = 0; i < picks; ++i) {
      const int pick = random.uniformInt(0, 1);
      if (tomb) {
        queue.push_back(pick == 0 ? RoomType::Graves : RoomType::Library);
      } else {
        queue.push_back(pick == 0 ? RoomType::Table : RoomType::Living);
      }
    }
    if (!tomb) queue.insert(queue.end(), 3, RoomType::Spikes);
  }
  const int infoCount = static_cast<int>(mRoomInfos.size());
  for (const int i : random.shuffledRange(0, infoCount - 1)) {
    if (queue.empty()) break;
    RoomInfo& info = mRoomInfos[static_cast<std::size_t>(i)];
    if (!IsPlain(info.type)) continue;
    info.type = queue.front();
    queue.pop_front();
  }

  // Spreading, decided on the uses as they stand and applied afterwards so
  // that a spread use spreads no further.
  const std::vector<int> orderA = random.shuffledRange(0, infoCount - 1);
  const std::vector<int> orderB = random.shuffledRange(0, infoCount - 1);
  std::vector<std::pair<int, RoomType>> spread;
  const auto rules = tomb ? std::span<const SpreadRule>(kTombSpread) : std::span<const SpreadRule>(kHallsSpread);
  for (const int x : orderA) {
    const RoomInfo& from = mRoomInfos[static_cast<std::size_t>(x)];
    const auto rule = std::find_if(rules.begin(), rules.end(), [&](const SpreadRule& r) { return r.from == from.type; });
    if (rule == rules.end()) continue;
    for (const int y : orderB) {
      if (y == x) continue;
      const RoomInfo& to = mRoomInfos[static_cast<std::size_t>(y)];
      if (!roomsNear(from, to, rule->margin) || !IsPlain(to.type)) continue;
      if (to.rect.width < rule->minSize || to.rect.height < rule->minSize) continue;
      if (rule->drawn && random.uniform() >= 0.66) continue;
      spread.emplace_back(y, rule->to);
    }
  }
  for (const auto& [index, type] : spread) mRoomInfos[static_cast<std::size_t>(index)].type = type;
}

}  // namespace tq

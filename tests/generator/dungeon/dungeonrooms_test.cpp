// Room uses of the dungeon generator on small hand-made layouts: Room and
// Hall, raised side passages, the feature rooms, the extra rooms by size
// class and the uses that spill over into neighbouring rooms.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "generator/support/generator_fixture.h"
#include "tq/common/random/random.h"
#include "tq/generator/dungeon/dungeongenerator.h"
#include "tq/generator/framework/worldgenerator.h"
#include "tq/world/region.h"

namespace tq {
namespace {

constexpr int kDx = 100;  // where the dungeon's cell (0, 0) lies in the grid
constexpr int kDy = 50;
constexpr int kNoExtras = 7;  // a size class that queues no extra rooms

DungeonRoomLink Link(int side, bool open, sf::IntRect opening = {0, 0, 0, 0}) {
  DungeonRoomLink link;
  link.side = side;
  link.open = open;
  link.opening = opening;
  return link;
}

DungeonRoom Room(sf::IntRect rect, std::vector<DungeonRoomLink> links = {}, int kind = kRoomIntact) {
  DungeonRoom room;
  room.rect = rect;
  room.kind = kind;
  room.links = std::move(links);
  return room;
}

// A strict feature room: roomy, one open passage, none in its floor.
DungeonRoom Roomy(int left, int top) { return Room({left, top, 10, 8}, {Link(kLinkAbove, true)}); }

// A row of w x h rooms along row `top`, `gap` columns apart.
std::vector<DungeonRoom> Row(int count, int w, int h, int gap, int left = 0, int top = 20) {
  std::vector<DungeonRoom> rooms;
  for (int i = 0; i < count; ++i) rooms.push_back(Room({left + i * (w + gap), top, w, h}));
  return rooms;
}

SerialisedFeature Feature(int kind) {
  SerialisedFeature feature;
  feature.kind = kind;
  feature.cell = {7, 7};
  feature.doorCell = {8, 8};
  feature.area = {1, 2, 3, 4};
  return feature;
}

sf::IntRect World(const DungeonRoom& room) {
  return {room.rect.left + kDx, room.rect.top + kDy, room.rect.width, room.rect.height};
}

class DungeonRoomsTest : public testing::Test {
 protected:
  DungeonGenerator& make(RegionType type, int sizeClass, std::vector<DungeonRoom> rooms,
                         std::vector<int> featureKinds = {}, std::uint32_t seed = 1) {
    mGenerator.reset();
    mFront.reset();
    mRegion = test::MakeRegion(type, seed);
    mRegion.attributes.styleB = sizeClass;
    mFront = std::make_unique<WorldGenerator>(mRegion);
    mFront->random().seed(seed);
    mGenerator = std::make_unique<DungeonGenerator>(mFront.get(), &mFront->random());
    mGenerator->mDungeonX = kDx;
    mGenerator->mDungeonY = kDy;
    mGenerator->mDungeon.rooms = std::move(rooms);
    for (int kind : featureKinds) mGenerator->mFeatures.push_back(Feature(kind));
    return *mGenerator;
  }

  // Tomb cases need the kind predicates.
  bool tombKnown() {
    make(RegionType::SubTomb, kNoExtras, {});
    return mGenerator->isTomb();
  }

  std::vector<RoomType> types() const {
    std::vector<RoomType> out;
    for (const auto& info : mGenerator->mRoomInfos) out.push_back(info.type);
    return out;
  }

  Region mRegion;
  std::unique_ptr<WorldGenerator> mFront;
  std::unique_ptr<DungeonGenerator> mGenerator;
};

TEST_F(DungeonRoomsTest, UsesRaisedExitsAndRectsComeFromTheRoomsAndTheirOpenPassages) {
  // Rooms 10 wide and 6 high, floor on row 4 (the room rows are 4 .. 9).
  std::vector<DungeonRoom> rooms = {
      // A raised right passage beside one at the floor on the left.
      Room({0, 9, 10, 6}, {Link(kLinkRight, true, {10, 7, 1, 3}), Link(kLinkLeft, true, {-1, 6, 1, 3})}),
      // A closed raised passage counts for nothing: one open passage is a Room.
      Room({0, 9, 10, 6}, {Link(kLinkRight, false, {10, 9, 1, 2}), Link(kLinkAbove, true, {2, 10, 3, 1})}),
      // Two raised left passages: the lowest opening row counts.
      Room({0, 9, 10, 6}, {Link(kLinkLeft, true, {-1, 9, 1, 2}), Link(kLinkLeft, true, {-1, 7, 1, 2})}),
      // A ruined room gets no use and no exits, only its index and rect.
      Room({20, 9, 6, 5}, {Link(kLinkRight, true, {26, 8, 1, 2})}, kRoomRuined),
      // Passages from the floor on both sides and one in the floor: a Hall.
      Room({0, 9, 10, 6},
           {Link(kLinkRight, true, {10, 6, 1, 3}), Link(kLinkLeft, true, {-1, 4, 1, 1}), Link(kLinkBelow, true)}),
  };
  struct Expected {
    RoomType type;
    int raised, right, left, rightY, leftY;
  };
  const Expected expected[] = {
      {RoomType::Hall, 1, 1, 0, kDy + 5, kDy + 4},
      {RoomType::Room, 0, 0, 0, 0, 0},
      {RoomType::Hall, 1, 0, 1, 0, kDy + 6},
      {RoomType::None, 0, 0, 0, 0, 0},
      {RoomType::Hall, 0, 0, 0, 0, 0},
  };
  DungeonGenerator& g = make(RegionType::SubRuins, kNoExtras, rooms);
  g.assignFeatureRooms();
  ASSERT_EQ(g.mRoomInfos.size(), rooms.size());
  for (std::size_t i = 0; i < rooms.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& info = g.mRoomInfos[i];
    EXPECT_EQ(info.room, static_cast<int>(i));
    EXPECT_EQ(info.feature, -1);
    EXPECT_EQ(info.type, expected[i].type);
    EXPECT_EQ(info.raisedExit, expected[i].raised);
    EXPECT_EQ(info.raisedRight, expected[i].right);
    EXPECT_EQ(info.raisedLeft, expected[i].left);
    EXPECT_EQ(info.rightExitY, expected[i].rightY);
    EXPECT_EQ(info.leftExitY, expected[i].leftY);
    EXPECT_EQ(info.rect, World(rooms[i]));
  }

  // A second run rebuilds the list rather than adding to it.
  g.mDungeon.rooms.resize(2);
  g.assignFeatureRooms();
  EXPECT_EQ(g.mRoomInfos.size(), 2u);
}

TEST_F(DungeonRoomsTest, FeaturesTakeSeparateRoomsAndTheirRecordsTakeTheRoom) {
  // One strict room, one roomy room with a passage in its floor, a small
  // one, a raised one and one too small for anything but the last resort.
  const std::vector<DungeonRoom> rooms = {
      Roomy(0, 20),
      Room({20, 20, 10, 8}, {Link(kLinkBelow, true)}),
      Room({40, 20, 4, 3}),
      Room({60, 20, 10, 8}, {Link(kLinkRight, true, {70, 18, 1, 2})}),
      Room({80, 20, 3, 3}),
  };
  struct Kind {
    RegionType type;
    RoomType entrance, treasure, merchant;  // the uses of kinds 320, 321 and 322
  };
  const Kind kinds[] = {{RegionType::SubRuins, RoomType::Entrance, RoomType::Treasure, RoomType::Merchant},
                        {RegionType::SubTomb, RoomType::Entrance, RoomType::TombsChamber, RoomType::TombsAntechamber}};
  const bool tombs = tombKnown();
  for (const Kind& k : kinds) {
    if (k.type == RegionType::SubTomb && !tombs) continue;
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
      SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(k.type) << ", seed " << seed);
      // Kind 7 needs no room.
      DungeonGenerator& g = make(k.type, kNoExtras, rooms, {320, 7, 321, 322}, seed);
      g.assignFeatureRooms();
      std::set<int> used;
      for (const auto& info : g.mRoomInfos) {
        if (info.feature < 0) continue;
        EXPECT_TRUE(used.insert(info.room).second);
        const SerialisedFeature& feature = g.mFeatures[static_cast<std::size_t>(info.feature)];
        EXPECT_EQ(info.type, feature.kind == 320 ? k.entrance : feature.kind == 321 ? k.treasure : k.merchant);
        EXPECT_EQ(feature.area, info.rect);
        EXPECT_EQ(feature.cell, sf::Vector2i(0, 0));
        EXPECT_EQ(feature.doorCell, sf::Vector2i(0, 0));
      }
      // The three go to the rooms that suit in the first placement.
      EXPECT_EQ(used, (std::set<int>{0, 1, 2}));
      EXPECT_EQ(g.mFeatures[1].area, sf::IntRect(1, 2, 3, 4));
      EXPECT_EQ(g.mFeatures[1].cell, sf::Vector2i(7, 7));
    }
  }
}

TEST_F(DungeonRoomsTest, TheStrictRoomsComeFirstAndRaisedExitsOnlyAsTheLastResort) {
  struct Case {
    const char* name;
    std::vector<DungeonRoom> rooms;
    std::set<int> allowed;  // where the one feature may go
  };
  const Case cases[] = {
      {"strict before loose", {Room({0, 20, 4, 3}), Room({10, 20, 12, 9}), Roomy(30, 20), Room({50, 20, 5, 5})}, {2}},
      {"a raised room never in the first placement",
       {Room({0, 20, 10, 8}, {Link(kLinkLeft, true, {-1, 19, 1, 2})}), Room({20, 20, 4, 3})},
       {1}},
      {"the last resort takes a raised or tiny plain room",
       {Room({0, 20, 10, 8}, {Link(kLinkLeft, true, {-1, 19, 1, 2})}), Room({20, 20, 2, 2}),
        Room({40, 20, 10, 8}, {}, kRoomRuined)},
       {0, 1}},
  };
  for (const Case& c : cases) {
    std::set<int> seen;
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
      SCOPED_TRACE(testing::Message() << c.name << ", seed " << seed);
      DungeonGenerator& g = make(RegionType::SubRuins, kNoExtras, c.rooms, {320}, seed);
      g.assignFeatureRooms();
      const auto it = std::find_if(g.mRoomInfos.begin(), g.mRoomInfos.end(),
                                   [](const auto& info) { return info.feature == 0; });
      ASSERT_NE(it, g.mRoomInfos.end());
      EXPECT_EQ(it->type, RoomType::Entrance);
      EXPECT_TRUE(c.allowed.count(it->room)) << it->room;
      seen.insert(it->room);
    }
    EXPECT_EQ(seen, c.allowed) << c.name;
  }
}

TEST_F(DungeonRoomsTest, AFeatureWithoutAFreePlainRoomAbandonsTheAttempt) {
  const std::vector<std::vector<DungeonRoom>> layouts = {
      {},
      {Roomy(0, 20), Room({20, 20, 10, 8}, {}, kRoomRuined), Room({40, 20, 10, 8}, {}, kRoomFilled)},
  };
  for (const auto& rooms : layouts) {
    DungeonGenerator& g = make(RegionType::SubRuins, 0, rooms, {320, 321});
    try {
      g.assignFeatureRooms();
      ADD_FAILURE() << "no error with " << rooms.size() << " rooms";
    } catch (const WorldGeneratorError& error) {
      EXPECT_STREQ(error.what(), "Couldn't assign feature room!");
    }
  }
}

// Far-apart rooms, so nothing spreads but what the queue gave.
std::vector<DungeonRoom> Scattered(int count) { return Row(count, 6, 6, 10); }

TEST_F(DungeonRoomsTest, ExtraRoomsAreQueuedBySizeClassAndKind) {
  struct Case {
    RegionType type;
    int sizeClass;
    int picks;   // Table or Living (Graves or Library in a tomb)
    int spikes;
  };
  const Case cases[] = {
      {RegionType::SubRuins, 0, 3, 3}, {RegionType::SubRuins, 1, 2, 3},  {RegionType::SubRuins, 2, 1, 3},
      {RegionType::SubRuins, 3, 0, 0}, {RegionType::SubRuins, -1, 0, 0}, {RegionType::SubTomb, 0, 3, 0},
      {RegionType::SubTomb, 2, 1, 0},
  };
  const bool tombs = tombKnown();
  for (const Case& c : cases) {
    if (c.type == RegionType::SubTomb && !tombs) continue;
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
      SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << ", size " << c.sizeClass << ", seed "
                                      << seed);
      DungeonGenerator& g = make(c.type, c.sizeClass, Scattered(12), {}, seed);
      g.assignFeatureRooms();
      const std::vector<RoomType> got = types();
      const auto count = [&](RoomType t) { return static_cast<int>(std::count(got.begin(), got.end(), t)); };
      const bool tomb = c.type == RegionType::SubTomb;
      EXPECT_EQ(tomb ? count(RoomType::Graves) + count(RoomType::Library) : count(RoomType::Table) + count(RoomType::Living),
                c.picks);
      EXPECT_EQ(count(RoomType::Spikes), c.spikes);
      EXPECT_EQ(count(RoomType::Room), 12 - c.picks - c.spikes);
    }
  }
}

TEST_F(DungeonRoomsTest, TheQueueGoesToPlainRoomsInItsOrderAndWhatIsLeftIsDropped) {
  // Replays the draws: the room order, three picks, the order of the extras.
  for (std::uint32_t seed = 1; seed <= 10; ++seed) {
    SCOPED_TRACE(seed);
    std::vector<DungeonRoom> rooms = Scattered(8);
    rooms[3].kind = kRoomRuined;
    DungeonGenerator& g = make(RegionType::SubRuins, 0, rooms, {}, seed);
    g.assignFeatureRooms();

    Random replay(seed);
    replay.shuffledRange(0, 7);
    std::vector<RoomType> queue;
    for (int i = 0; i < 3; ++i) queue.push_back(replay.uniformInt(0, 1) == 0 ? RoomType::Table : RoomType::Living);
    queue.insert(queue.end(), 3, RoomType::Spikes);
    std::vector<RoomType> expected(8, RoomType::Room);
    expected[3] = RoomType::None;
    std::size_t next = 0;
    for (int i : replay.shuffledRange(0, 7)) {
      if (i != 3 && next < queue.size()) expected[static_cast<std::size_t>(i)] = queue[next++];
    }
    EXPECT_EQ(types(), expected);
  }
  // Two plain rooms take the first two picks; the spikes are dropped.
  for (std::uint32_t seed = 1; seed <= 10; ++seed) {
    DungeonGenerator& g = make(RegionType::SubRuins, 0, Scattered(2), {}, seed);
    g.assignFeatureRooms();
    for (RoomType t : types()) EXPECT_TRUE(t == RoomType::Table || t == RoomType::Living) << seed;
  }
}

TEST_F(DungeonRoomsTest, RoomsAreNearWhenTheirRectsGrownByHalfTheMarginShareACell) {
  DungeonGenerator::RoomInfo a;
  a.rect = {10, 20, 10, 5};  // columns 10 .. 19, rows 16 .. 20
  struct Case {
    sf::IntRect b;
    int margin;
    bool near;
  };
  const Case cases[] = {
      {{23, 20, 5, 5}, 4, true},    // three columns apart
      {{24, 20, 5, 5}, 4, false},   // four
      {{24, 20, 5, 5}, 5, false},   // an odd margin rounds down
      {{27, 20, 5, 5}, 8, true},    // seven
      {{28, 20, 5, 5}, 8, false},   // eight
      {{20, 20, 5, 5}, 0, false},   // side by side, no margin
      {{19, 20, 5, 5}, 0, true},    // overlapping
      {{12, 12, 3, 3}, 4, true},    // three rows below
      {{12, 11, 3, 3}, 4, false},   // four rows below
      {{21, 23, 3, 1}, 4, true},    // diagonally off, the grown corners overlap
  };
  DungeonGenerator& g = make(RegionType::SubRuins, kNoExtras, {});
  for (const Case& c : cases) {
    DungeonGenerator::RoomInfo b;
    b.rect = c.b;
    EXPECT_EQ(g.roomsNear(a, b, c.margin), c.near) << c.b.left << "," << c.b.top << " margin " << c.margin;
    EXPECT_EQ(g.roomsNear(b, a, c.margin), c.near);
  }
}

TEST_F(DungeonRoomsTest, TreasureSpreadsSpikesByChanceToNearRoomsBigEnough) {
  // The treasure room (the only strict one), then: 3 x 3 seven columns off,
  // 3 x 3 eight off, 2 x 5 beside it.
  const std::vector<DungeonRoom> rooms = {Roomy(0, 20), Room({17, 20, 3, 3}), Room({-11, 20, 3, 3}),
                                          Room({3, 29, 2, 5})};
  int spiked = 0;
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    DungeonGenerator& g = make(RegionType::SubRuins, kNoExtras, rooms, {321}, seed);
    g.assignFeatureRooms();
    const std::vector<RoomType> got = types();
    ASSERT_EQ(got[0], RoomType::Treasure);
    spiked += got[1] == RoomType::Spikes;
    EXPECT_EQ(got[2], RoomType::Room);
    EXPECT_EQ(got[3], RoomType::Room);
  }
  // A draw below 0.66 decides, so some seeds but not all.
  EXPECT_GT(spiked, 10);
  EXPECT_LT(spiked, 40);
}

TEST_F(DungeonRoomsTest, InATombTheChamberMakesEveryNearRoomAnAntechamber) {
  if (!tombKnown()) GTEST_SKIP() << "the tomb predicate is not there yet";
  // The chamber, a 5 x 5 three columns off, a 4 x 6 beside it, a 5 x 5 four
  // columns off, and one beyond a near one (spreading goes one step only).
  const std::vector<DungeonRoom> rooms = {Roomy(0, 20), Room({13, 20, 5, 5}), Room({-6, 20, 4, 6}),
                                          Room({-9, 12, 5, 5}), Room({21, 20, 5, 5})};
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    DungeonGenerator& g = make(RegionType::SubTomb, kNoExtras, rooms, {321}, seed);
    g.assignFeatureRooms();
    EXPECT_EQ(types(), (std::vector<RoomType>{RoomType::TombsChamber, RoomType::TombsAntechamber, RoomType::Room,
                                              RoomType::Room, RoomType::Room}));
  }
}

TEST_F(DungeonRoomsTest, ATombsExtraRoomSpreadsToItsNeighboursOnly) {
  if (!tombKnown()) GTEST_SKIP() << "the tomb predicate is not there yet";
  // Five 5 x 5 rooms two columns apart; one extra room.
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    DungeonGenerator& g = make(RegionType::SubTomb, 2, Row(5, 5, 5, 2), {}, seed);
    g.assignFeatureRooms();
    const std::vector<RoomType> got = types();
    const auto first = std::find_if(got.begin(), got.end(), [](RoomType t) { return t != RoomType::Room; });
    ASSERT_NE(first, got.end());
    const RoomType extra = *first;
    EXPECT_TRUE(extra == RoomType::Graves || extra == RoomType::Library);
    const auto last = std::find_if(first, got.end(), [&](RoomType t) { return t != extra; });
    // A run of two (from an end room) or three, and nothing after it.
    const auto run = last - first;
    EXPECT_TRUE(run == 2 || run == 3) << run;
    EXPECT_TRUE(std::all_of(last, got.end(), [](RoomType t) { return t == RoomType::Room; }));
  }
}

}  // namespace
}  // namespace tq

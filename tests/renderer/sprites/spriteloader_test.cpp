#include "tq/renderer/sprites/spriteloader.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "renderer/sprite_fixtures.h"
#include "support/capture_logger.h"
#include "system/support/package_fixture.h"
#include "tq/common/log.h"
#include "tq/common/data/resourceid.h"

namespace {

using namespace tq::test;
using tq::SpriteDbFile;
using tq::SpriteDbRect;

class SpriteLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tq::gSpritePolygons.clear();
    loader.setFileSource(&files);
    tq::SetActiveSpriteLoader(&loader);
  }
  void TearDown() override {
    tq::SetActiveSpriteLoader(nullptr);
    tq::gSpritePolygons.clear();
  }

  bool load(const SpriteDbFile& file) {
    files.setDatabase(SpriteDbBytes(file));
    return loader.load();
  }

  const tq::SpriteMap& map(const char* name) {
    const tq::SpriteMap* found = loader.findSpriteMap(tq::GetResourceID(name));
    EXPECT_NE(found, nullptr) << name;
    static const tq::SpriteMap none;
    return found ? *found : none;
  }

  FakeSpriteFiles files;
  tq::SpriteLoader loader;
};

// One map that touches every decoding rule.
SpriteDbFile DecodingSample() {
  auto arrow = Map("sprite/item/arrow");
  auto& h = arrow.header;
  h.colours[0] = 0xFF00FFFFu;
  h.colours[1] = 0x11223344u;
  h.colours[2] = 0xFF00FFFFu;
  h.colours[3] = 0x000000FFu;
  h.platformRects[0] = {1, 2, 3, 4};
  h.platformRects[1] = {5, 6, 0, 9};
  h.platformRects[2] = {-5, 6, 7, 8};
  h.sensorRect = {9, 10, 11, 12};
  h.colRect = {5, 6, 0, 9};
  h.keyColours[0] = 0x01020304u;
  h.keyColours[15] = 0xFFFFFFFFu;
  h.emitKeyColours[3] = 0x05060708u;
  h.emitStrength = 0.75f;

  auto first = Frame(0, 0, 10, 4, 3, 2);
  const std::int16_t pivots[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  std::copy(std::begin(pivots), std::end(pivots), first.header.pivots);
  tq::SpriteDbPolygon polygon;
  polygon.pointCount = 3;
  for (int i = 0; i < 16; ++i) polygon.points[i] = 0.5f + static_cast<float>(i);
  polygon.centreX = 2.0f;
  polygon.centreY = -1.0f;
  first.polygons.push_back(polygon);
  arrow.modes.push_back(Mode("walk", {first, Frame(10, 0, 0, 5)}, 8, 2));
  arrow.modes.push_back(Mode("icon", {Frame(20, 0, 16, 16, 8, 8)}, 0));

  auto bow = Map("sprite/item/bow", {Mode("held", {Frame(0, 16, 8, 8)})});
  bow.header.defaultAnimation = Code("jump");

  SpriteDbFile file;
  file.maps = {arrow, bow, Map("sprite/empty")};
  return file;
}

TEST_F(SpriteLoaderTest, LoadsTheRecordsAsTheWriterWroteThem) {
  LogCapture log;
  ASSERT_TRUE(load(DecodingSample()));
  EXPECT_EQ(files.reads, 1);
  EXPECT_EQ(log.count("SpriteLoader: Loading Sprites"), 1);
  EXPECT_EQ(log.count("Loaded 3 sprites"), 1);
  EXPECT_EQ(log.count("WARN"), 0);
  EXPECT_EQ(loader.spriteMapCount(), 3u);
  EXPECT_EQ(loader.spriteCount(), 3u);

  const tq::SpriteMap& arrow = map("sprite/item/arrow");
  ASSERT_EQ(arrow.colours.size(), 2u);
  EXPECT_EQ(arrow.colours[0], sf::Color(0x11, 0x22, 0x33, 0x44));
  EXPECT_EQ(arrow.colours[1], sf::Color(0, 0, 0, 255));
  ASSERT_EQ(arrow.platformRects.size(), 2u);
  EXPECT_EQ(arrow.platformRects[0], sf::FloatRect(1, 2, 3, 4));
  EXPECT_EQ(arrow.platformRects[1], sf::FloatRect(-5, 6, 7, 8));
  ASSERT_EQ(arrow.sensorRects.size(), 1u);
  EXPECT_EQ(arrow.sensorRects[0], sf::FloatRect(9, 10, 11, 12));
  EXPECT_TRUE(arrow.hasColRect);  // the file's (5, 6, 0, 9) is absent: derived from "walk"
  EXPECT_EQ(arrow.colRect, sf::IntRect(-3, -2, 10, 4));
  EXPECT_EQ(arrow.firstMode, Code("walk"));
  EXPECT_EQ(arrow.defaultAnimation, Code("walk"));
  ASSERT_EQ(arrow.modeList.size(), 2u);
  EXPECT_EQ(arrow.modeList[1], Code("icon"));

  const tq::SpriteResource& walk = arrow.getSprite(Code("walk"));
  EXPECT_EQ(&walk, &loader.sprite(static_cast<std::size_t>(arrow.modes.find(Code("walk")))));
  EXPECT_TRUE(walk.valid());
  EXPECT_EQ(walk.texture, tq::GetResourceID("png/spritesheet"));
  EXPECT_EQ(walk.frameCount, 2);
  ASSERT_EQ(walk.frames.size(), 2u);
  EXPECT_EQ(walk.pivotCount, 2);
  EXPECT_FLOAT_EQ(walk.frameTime, 0.125f);
  EXPECT_FLOAT_EQ(walk.duration, 0.25f);
  EXPECT_TRUE(walk.hasBounds);
  EXPECT_EQ(walk.bounds, sf::IntRect(-3, -2, 10, 4));

  const tq::SpriteFrame& frame = walk.frames[0];
  EXPECT_EQ(sf::IntRect(frame.left, frame.top, frame.width, frame.height), sf::IntRect(0, 0, 10, 4));
  EXPECT_EQ(frame.originX, 3);
  EXPECT_EQ(frame.originY, 2);
  const int expectedPivots[4][2] = {{1, 2}, {3, 4}, {0, 0}, {0, 0}};  // only P = 2 pairs are taken
  for (int p = 0; p < 4; ++p) {
    EXPECT_EQ(frame.pivots[p].x, expectedPivots[p][0]) << p;
    EXPECT_EQ(frame.pivots[p].y, expectedPivots[p][1]) << p;
  }
  ASSERT_EQ(frame.polygons.size(), 1u);
  const tq::SpritePolygon& polygon = tq::gSpritePolygons[frame.polygons[0]];
  ASSERT_EQ(polygon.points.size(), 3u);
  EXPECT_EQ(polygon.points[0], sf::Vector2<double>(0.5, 1.5));
  EXPECT_EQ(polygon.points[2], sf::Vector2<double>(4.5, 5.5));
  EXPECT_EQ(polygon.centre, sf::Vector2<double>(2.0, -1.0));
  EXPECT_TRUE(walk.frames[1].polygons.empty());

  // The colour map reaches every mode of the map.
  for (const FourCC mode : {Code("walk"), Code("icon")}) {
    const tq::SpriteResource& sprite = arrow.getSprite(mode);
    EXPECT_EQ(sprite.keyColourEnabled[0], 1);
    EXPECT_EQ(sprite.keyColours[0], sf::Color(1, 2, 3, 4));
    EXPECT_FLOAT_EQ(sprite.keyColourVectors[0].z, 3.0f / 255.0f);
    EXPECT_EQ(sprite.keyColourEnabled[1], 0);
    EXPECT_EQ(sprite.keyColours[1], sf::Color(0, 0, 0, 0));
    EXPECT_EQ(sprite.keyColourEnabled[15], 1);
    EXPECT_FLOAT_EQ(sprite.keyColourVectors[15].w, 1.0f);
    EXPECT_EQ(sprite.emitKeyColours[0], sf::Color(0, 0, 0, 0));
    EXPECT_EQ(sprite.emitKeyColours[3], sf::Color(5, 6, 7, 8));
    EXPECT_FLOAT_EQ(sprite.emitKeyColourVectors[3].x, 5.0f / 255.0f);
    EXPECT_EQ(sprite.emitKeyColours[4], sf::Color(0, 0, 0, 0));
    EXPECT_FLOAT_EQ(sprite.emitStrength, 0.75f);
  }
  const tq::SpriteResource& icon = arrow.getSprite(Code("icon"));
  EXPECT_EQ(icon.frameTime, 0.0f);  // a rate of 0
  EXPECT_EQ(icon.duration, 0.0f);
  EXPECT_EQ(icon.bounds, sf::IntRect(-8, -8, 16, 16));

  const tq::SpriteMap& bow = map("sprite/item/bow");
  EXPECT_EQ(bow.defaultAnimation, Code("jump"));  // as the file names it
  EXPECT_EQ(bow.firstMode, Code("held"));

  const tq::SpriteMap& empty = map("sprite/empty");
  EXPECT_EQ(empty.firstMode, FourCC());
  EXPECT_EQ(empty.defaultAnimation, FourCC());
  EXPECT_TRUE(empty.modeList.empty());
  EXPECT_FALSE(empty.hasHitRect || empty.hasColRect);
  EXPECT_TRUE(empty.colours.empty());
}

TEST_F(SpriteLoaderTest, HitAndCollisionRectanglesComeFromTheBodyModes) {
  const sf::IntRect none(0, 0, 0, 0);
  const struct {
    const char* what;
    std::vector<SpriteDbFile::Mode> modes;
    SpriteDbRect fileColRect;
    bool hasHit;
    sf::IntRect hit, facing;
    bool hasCol;
    sf::IntRect col;
  } cases[] = {
      {"width 10, origin x 3: mirrored about the origin",
       {Mode("walk", {Frame(0, 0, 10, 4, 3, 2)})}, {},
       true, {-7, -2, 14, 4}, {-3, -2, 10, 4}, true, {-3, -2, 10, 4}},
      {"only icon and held",
       {Mode("icon", {Frame(0, 0, 16, 16, 8, 8)}), Mode("held", {Frame(0, 0, 8, 8)})}, {},
       false, none, none, false, none},
      {"only unsized frames",
       {Mode("walk", {Frame(0, 0, 0, 5), Frame(0, 0, 7, 0)})}, {},
       false, none, none, false, none},
      {"width 0 skipped, width -3 counts as 1",
       {Mode("walk", {Frame(0, 0, 0, 5, 1, 1), Frame(0, 0, -3, 4, 2, 1)})}, {},
       true, {-2, -1, 4, 4}, {-2, -1, 1, 4}, true, {-2, -1, 1, 4}},
      {"collision from the first body mode with a sized frame",
       {Mode("icon", {Frame(0, 0, 16, 16, 8, 8)}), Mode("walk", {Frame(0, 0, 0, 0)}),
        Mode("jump", {Frame(0, 0, 6, 6, 1, 1), Frame(0, 0, 20, 20)})}, {},
       true, {-20, -1, 40, 21}, {-1, -1, 21, 21}, true, {-1, -1, 6, 6}},
      {"the file's collision rectangle wins",
       {Mode("walk", {Frame(0, 0, 10, 4, 3, 2)})}, {-4, -8, 8, 8},
       true, {-7, -2, 14, 4}, {-3, -2, 10, 4}, true, {-4, -8, 8, 8}},
  };
  SpriteDbFile file;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    file.maps.push_back(Map("case/" + std::to_string(i), cases[i].modes));
    file.maps.back().header.colRect = cases[i].fileColRect;
  }
  ASSERT_TRUE(load(file));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    const tq::SpriteMap& m = map(("case/" + std::to_string(i)).c_str());
    EXPECT_EQ(m.hasHitRect, c.hasHit) << c.what;
    EXPECT_EQ(m.hitRect, c.hit) << c.what;
    EXPECT_EQ(m.facingHitRect, c.facing) << c.what;
    EXPECT_EQ(m.hasColRect, c.hasCol) << c.what;
    EXPECT_EQ(m.colRect, c.col) << c.what;
  }
  // No sized frame, no bounds.
  EXPECT_FALSE(map("case/2").getSprite(Code("walk")).hasBounds);
  EXPECT_EQ(map("case/3").getSprite(Code("walk")).bounds, sf::IntRect(-2, -1, 1, 4));
}

TEST_F(SpriteLoaderTest, LookupsOfUnknownNamesAndModes) {
  ASSERT_TRUE(load(DecodingSample()));
  EXPECT_EQ(loader.findSpriteMap(tq::GetResourceID("sprite/item/none")), nullptr);
  EXPECT_EQ(loader.findSpriteMap(tq::ResourceID{}), nullptr);
  const tq::SpriteMap& arrow = map("sprite/item/arrow");
  EXPECT_FALSE(arrow.getSprite(Code("swim")).valid());
  EXPECT_FALSE(arrow.modes.contains(Code("swim")));
  EXPECT_TRUE(arrow.modes.contains(Code("icon")));
}

TEST_F(SpriteLoaderTest, ModesNamedTwiceKeepBothResourcesAndFindTheFirst) {
  SpriteDbFile file;
  file.maps.push_back(Map("twice", {Mode("walk", {Frame(0, 0, 4, 4)}), Mode("walk", {Frame(0, 0, 8, 8)})}));
  ASSERT_TRUE(load(file));
  const tq::SpriteMap& m = map("twice");
  EXPECT_EQ(loader.spriteCount(), 2u);
  EXPECT_EQ(m.modeList.size(), 2u);
  EXPECT_EQ(m.getSprite(Code("walk")).frames[0].width, 4);
}

TEST_F(SpriteLoaderTest, ACountOfNoneLoadsNothing) {
  for (const char* bytes : {"\0\0\0\0", "\xFF\xFF\xFF\xFF"}) {
    tq::SpriteLoader fresh;
    fresh.setFileSource(&files);
    files.setDatabase(std::string(bytes, 4));
    LogCapture log;
    EXPECT_TRUE(fresh.load());
    EXPECT_EQ(log.count("Loaded 0 sprites"), 1);
    EXPECT_EQ(fresh.spriteMapCount(), 0u);
  }
}

// Overflows inside a record are logged and the element skipped; loading goes on.
TEST_F(SpriteLoaderTest, OverflowsInsideARecordOnlyWarn) {
  const auto polygons = [](int count, std::uint8_t points = 3) {
    auto frame = Frame(0, 0, 4, 4);
    frame.polygons.resize(static_cast<std::size_t>(count));
    for (auto& p : frame.polygons) p.pointCount = points;
    return frame;
  };
  std::vector<SpriteDbFile::Mode> manyModes;
  for (int i = 0; i < 49; ++i) manyModes.push_back(Mode(i < 48 ? "walk" : "jump", {}));

  const struct {
    const char* what;
    SpriteDbFile::Map map;
    int storedBefore;
    const char* warning;
    int warnings;
    std::function<void(const tq::SpriteLoader&)> check;
  } cases[] = {
      {"polygon store full", Map("a", {Mode("walk", {polygons(3)})}), tq::MaxSpritePolygons - 1,
       "Exceed polygon capacity! 6000", 2,
       [](const tq::SpriteLoader& l) {
         const auto& frame = l.sprite(0).frames[0];
         ASSERT_EQ(frame.polygons.size(), 1u);
         EXPECT_EQ(frame.polygons[0], tq::MaxSpritePolygons - 1);
         EXPECT_EQ(tq::gSpritePolygons.size(), static_cast<std::size_t>(tq::MaxSpritePolygons));
       }},
      {"nine polygons in a frame", Map("a", {Mode("walk", {polygons(9)})}), 0,
       "inlined_vector::push_back exceeded capacity", 1,
       [](const tq::SpriteLoader& l) {
         EXPECT_EQ(l.sprite(0).frames[0].polygons.size(), 8u);
         EXPECT_EQ(tq::gSpritePolygons.size(), 9u);  // the ninth stays in the store
       }},
      {"ten points in a polygon", Map("a", {Mode("walk", {polygons(1, 10)})}), 0,
       "inlined_vector::emplace_back exceeded capacity", 2,
       [](const tq::SpriteLoader&) { EXPECT_EQ(tq::gSpritePolygons[0].points.size(), 8u); }},
      {"forty-nine modes", Map("a", manyModes), 0, "Maximum modes exceeded for sprite!", 1,
       [](const tq::SpriteLoader& l) {
         EXPECT_EQ(l.spriteCount(), 49u);  // the resource stays, unnamed
         EXPECT_EQ(l.spriteMap(0).modeList.size(), 48u);
         EXPECT_FALSE(l.spriteMap(0).modes.contains(FourCC(std::string("jump"))));
       }},
      {"six pivots", Map("a", {Mode("walk", {Frame(0, 0, 4, 4)}, 10, 6)}), 0, "WARN", 0,
       [](const tq::SpriteLoader& l) { EXPECT_EQ(l.sprite(0).pivotCount, 4); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tq::gSpritePolygons.clear();
    for (int i = 0; i < c.storedBefore; ++i) tq::gSpritePolygons.push_back(tq::SpritePolygon());
    tq::SpriteLoader fresh;
    fresh.setFileSource(&files);
    SpriteDbFile file;
    file.maps.push_back(c.map);
    files.setDatabase(SpriteDbBytes(file));
    LogCapture log;
    EXPECT_TRUE(fresh.load());
    EXPECT_EQ(log.count(c.warning), c.warnings);
    EXPECT_EQ(log.count("Loaded 1 sprites"), 1);
    c.check(fresh);
  }
}

// --- Faults (FATAL, in child processes) ----------------------------------------------

std::string WithByteFlipped(std::string bytes, std::size_t offset) {
  bytes[offset] = static_cast<char>(bytes[offset] ^ 0x01);
  return bytes;
}

SpriteDbFile ManyMaps(int count, int modesEach) {
  SpriteDbFile file;
  for (int i = 0; i < count; ++i) {
    file.maps.push_back(Map("many/" + std::to_string(i)));
    file.maps.back().modes.assign(static_cast<std::size_t>(modesEach), Mode("idle", {}));
  }
  return file;
}

TEST(SpriteLoaderDeathTest, EveryFaultOfThePackageOrTheFileIsFatal) {
  const std::string good = SpriteDbBytes(DecodingSample());
  const struct {
    const char* what;
    std::function<void(FakeSpriteFiles&, tq::SpriteLoader&)> setUp;
    const char* message;
  } cases[] = {
      {"no package", [](FakeSpriteFiles&, tq::SpriteLoader& l) { l.setFileSource(nullptr); },
       "Check failed: \\(tq::gCore->resourcePackage != nullptr\\): "},
      {"no file", [](FakeSpriteFiles& f, tq::SpriteLoader&) { f.files.clear(); },
       "Check failed: \\(gCore->resourcePackage->hasFile\\(allSpritesBinaryFilename\\)\\): Couldn't load "
       "all_sprites.bin"},
      {"read fails", [](FakeSpriteFiles& f, tq::SpriteLoader&) { f.failReads = true; },
       "Couldn't load sprites file: all_sprites.bin"},
      {"bad marker", [&](FakeSpriteFiles& f, tq::SpriteLoader&) { f.setDatabase(WithByteFlipped(good, 4)); },
       "FATAL spriteloader.cpp.*Bad marker found in sprites file"},
      {"bad padding", [&](FakeSpriteFiles& f, tq::SpriteLoader&) { f.setDatabase(WithByteFlipped(good, 227)); },
       "FATAL spriteloader.cpp.*Bad padding found in sprites file"},
      {"file ends early", [&](FakeSpriteFiles& f, tq::SpriteLoader&) { f.setDatabase(good.substr(0, 300)); },
       "Sprites file ends inside a record"},
      {"a name given twice",
       [](FakeSpriteFiles& f, tq::SpriteLoader&) {
         SpriteDbFile file;
         file.maps = {Map("same"), Map("other"), Map("same")};
         f.setDatabase(SpriteDbBytes(file));
       },
       "Check failed: \\(pImpl->resourceToSpriteMap.count\\(spriteNameResourceID\\) == 0\\): "},
      {"seventeen frames",
       [](FakeSpriteFiles& f, tq::SpriteLoader&) {
         SpriteDbFile file;
         file.maps.push_back(Map("long", {Mode("walk", std::vector(17, Frame(0, 0, 1, 1)))}));
         f.setDatabase(SpriteDbBytes(file));
       },
       "Check failed: \\(sprite.frames.size\\(\\) < MaxSpriteFrames\\): "},
      {"2001 sprite maps", [](FakeSpriteFiles& f, tq::SpriteLoader&) { f.setDatabase(SpriteDbBytes(ManyMaps(2001, 0))); },
       "Not enough capacity for sprites. Capacity = 2000"},
      {"4301 modes", [](FakeSpriteFiles& f, tq::SpriteLoader&) { f.setDatabase(SpriteDbBytes(ManyMaps(17, 255))); },
       "Check failed: \\(!pImpl->sprites.full\\(\\)\\): Not enough sprite storage!"},
  };
  for (const auto& c : cases) {
    EXPECT_DEATH(DiesByFatal([&] {
                   FakeSpriteFiles files;
                   files.setDatabase(good);
                   tq::SpriteLoader loader;
                   loader.setFileSource(&files);
                   c.setUp(files, loader);
                   loader.load();
                 }),
                 c.message)
        << c.what;
  }
}

// Run in a child: exits 0 when both loads behave.
[[noreturn]] void LoadTwiceAfterAFault() {
  FakeSpriteFiles files;
  SpriteDbFile twice;
  twice.maps = {Map("same", {Mode("walk", {Frame(0, 0, 2, 2)})}), Map("same")};
  files.setDatabase(SpriteDbBytes(twice));
  tq::SpriteLoader first;
  first.setFileSource(&files);
  try {
    first.load();
    std::exit(10);  // the first FATAL throws
  } catch (const std::runtime_error&) {
  }
  if (first.spriteMapCount() != 2 || first.findSpriteMap(tq::GetResourceID("same")) != &first.spriteMap(0)) {
    std::exit(11);
  }

  // Later faults no longer throw: the loader stops by itself.
  SpriteDbFile longMode;
  longMode.maps = {Map("ok", {Mode("walk", {Frame(0, 0, 1, 1)})}),
                   Map("long", {Mode("idle", {}), Mode("walk", std::vector(17, Frame(0, 0, 1, 1)))})};
  files.setDatabase(SpriteDbBytes(longMode));
  tq::SpriteLoader second;
  second.setFileSource(&files);
  const bool loaded = second.load();
  std::exit(!loaded && second.spriteMapCount() == 1 && second.spriteCount() == 2 ? 0 : 12);
}

TEST(SpriteLoaderDeathTest, AFaultKeepsWhatWasLoadedAndStopsEvenOnceFatalsNoLongerThrow) {
  EXPECT_EXIT(LoadTwiceAfterAFault(), testing::ExitedWithCode(0), "MaxSpriteFrames");
}

}  // namespace

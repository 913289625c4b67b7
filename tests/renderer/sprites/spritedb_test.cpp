#include "tq/renderer/sprites/spritedb.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sstream>
#include <stdexcept>

#include "renderer/sprite_fixtures.h"
#include "support/capture_logger.h"
#include "system/support/package_fixture.h"

namespace {

using namespace tq::test;
using tq::SpriteDbFile;
namespace spritedb = tq::spritedb;

// "0D F0 ..." as bytes.
std::string Hex(const std::string& text) {
  std::istringstream in(text);
  std::string out;
  unsigned value = 0;
  while (in >> std::hex >> value) out.push_back(static_cast<char>(value));
  return out;
}

std::string AsHex(const std::string& bytes) {
  std::string out;
  char buffer[4];
  for (const char c : bytes) {
    std::snprintf(buffer, sizeof(buffer), "%02X ", static_cast<unsigned char>(c));
    out += buffer;
  }
  return out;
}

// One map with every field set to a value of its own.
SpriteDbFile Sample() {
  SpriteDbFile file;
  auto map = Map("sprite/item/arrow");
  auto& h = map.header;
  h.colours[0] = 0x11223344u;
  h.colours[2] = 0xAABBCCDDu;
  h.defaultAnimation = Code("walk");
  h.platformRects[0] = {1, 2, 3, 4};
  h.platformRects[1] = {-5, 6, 7, 8};
  h.sensorRect = {9, 10, 11, 12};
  h.colRect = {-1, -2, 3, 4};
  h.keyColours[0] = 0x01020304u;
  h.emitKeyColours[3] = 0x05060708u;
  h.emitStrength = 1.5f;

  auto frame = Frame(100, 200, 16, -3, 8, 4);
  const std::int16_t pivots[8] = {1, -2, 3, 4, 5, 6, 7, 8};
  std::copy(std::begin(pivots), std::end(pivots), frame.header.pivots);
  tq::SpriteDbPolygon polygon;
  polygon.pointCount = 3;
  for (int i = 0; i < 16; ++i) polygon.points[i] = 0.5f + static_cast<float>(i);
  polygon.centreX = 2.0f;
  polygon.centreY = -1.0f;
  frame.polygons.push_back(polygon);
  map.modes.push_back(Mode("walk", {frame}, 12, 2));
  file.maps.push_back(map);
  return file;
}

TEST(SpriteDatabaseTest, RecordsLieAtTheirOffsetsInLittleEndianOrder) {
  const std::string bytes = SpriteDbBytes(Sample());
  ASSERT_EQ(bytes.size(), 4u + 216u + 8u + 32u + 76u);
  const struct {
    std::size_t offset;
    const char* expected;
    const char* field;
  } cases[] = {
      {0, "01 00 00 00", "map count"},
      {4, "0D F0 0D F0", "marker"},
      {8, "73 70 72 69 74 65", "name"},
      {25, "00", "name end"},
      {71, "00", "last name byte"},
      {72, "44 33 22 11 FF FF 00 FF DD CC BB AA FF FF 00 FF", "colours"},
      {88, "01 00 00 00", "mode count and padding"},
      {92, "77 61 6C 6B", "default animation"},
      {96, "01 00 02 00 03 00 04 00 FB FF 06 00 07 00 08 00 00 00 00 00 00 00 00 00", "platform rectangles"},
      {120, "09 00 0A 00 0B 00 0C 00", "sensor rectangle"},
      {128, "FF FF FE FF 03 00 04 00", "collision rectangle"},
      {136, "04 03 02 01 FF FF 00 FF", "key colours"},
      {196, "FF FF 00 FF", "last key colour"},
      {200, "FF FF 00 FF", "first emit key colour"},
      {212, "08 07 06 05", "fourth emit key colour"},
      {216, "00 00 C0 3F", "emit strength"},
      {220, "77 61 6C 6B 02 0C 01 00", "mode: name, pivots, rate, frames, padding"},
      {228, "64 00 C8 00 10 00 FD FF 08 00 04 00", "frame rectangle and origin"},
      {240, "01 00 FE FF 03 00 04 00 05 00 06 00 07 00 08 00", "pivots"},
      {256, "01 00 00 00", "polygon count and padding"},
      {260, "03 00 00 00 00 00 00 3F", "point count, padding, first x"},
      {324, "00 00 78 41", "last point value"},
      {328, "00 00 00 40 00 00 80 BF", "centre"},
  };
  for (const auto& c : cases) {
    const std::string expected = Hex(c.expected);
    EXPECT_EQ(AsHex(bytes.substr(c.offset, expected.size())), AsHex(expected)) << c.field << " at " << c.offset;
  }
}

TEST(SpriteDatabaseTest, WhatTheWriterWritesReadsBackIdentical) {
  SpriteDbFile file = Sample();
  auto second = Map("sprite/mob/bat", {Mode("idle", {Frame(0, 0, 8, 8), Frame(8, 0, 8, 8)}, 0),
                                       Mode("fly_", {}, 255, 4)});
  second.modes[0].frames[1].polygons.resize(9);
  second.modes[0].frames[1].polygons[8].pointCount = 200;
  file.maps.push_back(second);
  file.maps.push_back(Map("sprite/empty"));

  const std::string bytes = SpriteDbBytes(file);
  SpriteDbFile back;
  ASSERT_TRUE(ReadSpriteDatabase(bytes, back));
  EXPECT_TRUE(back == file);
  EXPECT_EQ(SpriteDbBytes(back), bytes);
  EXPECT_EQ(back.maps[0].header.nameText(), "sprite/item/arrow");
}

TEST(SpriteDatabaseTest, CountsOfNoneAndBytesAfterTheLastRecord) {
  const struct {
    std::string bytes;
    std::size_t maps;
  } cases[] = {
      {Hex("00 00 00 00"), 0},
      {Hex("FF FF FF FF 0D F0"), 0},  // a negative count means none
      {SpriteDbBytes(Sample()) + "trailing bytes", 1},
  };
  for (const auto& c : cases) {
    SpriteDbFile file;
    EXPECT_TRUE(ReadSpriteDatabase(c.bytes, file));
    EXPECT_EQ(file.maps.size(), c.maps);
  }
}

TEST(SpriteDatabaseTest, NamesHoldAtMostSixtyThreeCharacters) {
  tq::SpriteDbMapHeader header;
  EXPECT_TRUE(header.setName(std::string(63, 'a')));
  EXPECT_EQ(header.nameText().size(), 63u);
  EXPECT_FALSE(header.setName(std::string(64, 'b')));
  EXPECT_FALSE(header.setName(std::string("a\0b", 3)));
  EXPECT_EQ(header.nameText(), std::string(63, 'a'));

  // A stored name without a zero byte ends at the field's last character.
  std::string bytes = SpriteDbBytes(Sample());
  for (int i = 0; i < 64; ++i) bytes[8 + i] = 'z';
  SpriteDbFile file;
  ASSERT_TRUE(ReadSpriteDatabase(bytes, file));
  EXPECT_EQ(file.maps[0].header.nameText(), std::string(63, 'z'));
}

TEST(SpriteDatabaseTest, CountsThatDoNotFitTheirByteAreRefused) {
  const std::function<void(SpriteDbFile&)> cases[] = {
      [](SpriteDbFile& f) { f.maps[0].modes.resize(256); },
      [](SpriteDbFile& f) { f.maps[0].modes[0].frames.resize(256); },
      [](SpriteDbFile& f) { f.maps[0].modes[0].frames[0].polygons.resize(256); },
  };
  for (const auto& grow : cases) {
    SpriteDbFile file = Sample();
    grow(file);
    std::string out = "untouched";
    std::string error;
    EXPECT_FALSE(WriteSpriteDatabase(file, out, &error));
    EXPECT_NE(error.find("more than 255"), std::string::npos) << error;
    EXPECT_EQ(out, "untouched");
  }
}

TEST(SpriteDatabaseTest, TheGamesLimitsAreReportedOneByOne) {
  const struct {
    std::function<void(SpriteDbFile&)> change;
    const char* problem;
  } cases[] = {
      {[](SpriteDbFile&) {}, nullptr},
      {[](SpriteDbFile& f) { for (int i = 0; i < 2000; ++i) f.maps.push_back(Map("m" + std::to_string(i))); },
       "more than 2000 sprite maps"},
      {[](SpriteDbFile& f) { f.maps.push_back(f.maps[0]); }, "sprite map sprite/item/arrow is given twice"},
      {[](SpriteDbFile& f) { f.maps[0].modes.resize(49); }, "more than 48 modes in sprite map sprite/item/arrow"},
      {[](SpriteDbFile& f) {
         for (int i = 0; i < 100; ++i) f.maps.push_back(Map("m" + std::to_string(i), std::vector(43, Mode("idle", {}))));
       },
       "more than 4300 modes in all"},
      {[](SpriteDbFile& f) { f.maps[0].modes[0].header.pivotCount = 5; }, "more than 4 pivots"},
      {[](SpriteDbFile& f) { f.maps[0].modes[0].frames.resize(17); }, "more than 16 frames"},
      {[](SpriteDbFile& f) { f.maps[0].modes[0].frames[0].polygons.resize(9); }, "more than 8 polygons in a frame"},
      {[](SpriteDbFile& f) { f.maps[0].modes[0].frames[0].polygons[0].pointCount = 9; }, "more than 8 points"},
      {[](SpriteDbFile& f) { f.maps[0].modes[0].frames.resize(16, Frame(0, 0, 1, 1));
                             for (auto& fr : f.maps[0].modes[0].frames) fr.polygons.resize(8);
                             f.maps[0].modes.resize(47, f.maps[0].modes[0]); },
       "more than 6000 polygons in all"},
  };
  for (const auto& c : cases) {
    SpriteDbFile file = Sample();
    c.change(file);
    const auto problems = CheckSpriteDatabaseLimits(file);
    if (c.problem == nullptr) {
      EXPECT_TRUE(problems.empty());
      continue;
    }
    ASSERT_EQ(problems.size(), 1u) << c.problem << ": " << (problems.empty() ? "" : problems[0]);
    EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
  }
}

// --- Bad files (FATAL, in child processes) --------------------------------------------

TEST(SpriteDatabaseDeathTest, ABadMarkerOrPaddingByteEndsTheRead) {
  const struct {
    std::size_t offset;
    const char* message;
  } cases[] = {
      {4, "Bad marker found in sprites file"},    {7, "Bad marker found in sprites file"},
      {89, "Bad padding found in sprites file"},  {91, "Bad padding found in sprites file"},
      {227, "Bad padding found in sprites file"}, {257, "Bad padding found in sprites file"},
      {259, "Bad padding found in sprites file"}, {261, "Bad padding found in sprites file"},
      {263, "Bad padding found in sprites file"},
  };
  const std::string good = SpriteDbBytes(Sample());
  for (const auto& c : cases) {
    std::string bytes = good;
    bytes[c.offset] = static_cast<char>(bytes[c.offset] ^ 0x10);
    EXPECT_DEATH(DiesByFatal([&] {
                   SpriteDbFile file;
                   ReadSpriteDatabase(bytes, file);
                 }),
                 std::string("FATAL spriteloader.cpp.*") + c.message)
        << "byte " << c.offset;
  }
}

TEST(SpriteDatabaseDeathTest, AFileThatEndsInsideARecordEndsTheRead) {
  const std::string good = SpriteDbBytes(Sample());
  // Cut inside the count, the marker, the map, the mode, the frame and the polygon.
  for (const std::size_t length : {0, 3, 6, 219, 227, 259, 335}) {
    EXPECT_DEATH(DiesByFatal([&] {
                   SpriteDbFile file;
                   ReadSpriteDatabase(good.substr(0, length), file);
                 }),
                 "Sprites file ends inside a record")
        << length << " bytes";
  }
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/bytes.h"
#include "support/capture_logger.h"
#include "tq/common/data/archive.h"
#include "tq/common/log.h"
#include "tq/world/blockdatabase.h"
#include "tq/world/world.h"

namespace {

using tq::test::Bytes;
using tq::test::ReadAt;

constexpr std::size_t kChunkBytes = 1048576;

struct Header {
  std::uint32_t version = 4;
  std::int32_t w = 3;
  std::int32_t h = 3;
  double horizon = 300.5;
  std::uint32_t spawnX = 290;
  std::uint32_t spawnY = 410;
  std::int32_t bounds[4] = {260, 500, 240, 230};
  std::int64_t saveTime = 1700000000;
  double fogHeight = 333.25;
  std::size_t extraBytes = 0;  // appended by a newer writer
};

std::string HeaderBytes(const Header& h) {
  Bytes fields;
  fields.i32(h.w).i32(h.h).f64(h.horizon).u32(h.spawnX).u32(h.spawnY);
  for (std::int32_t v : h.bounds) fields.i32(v);
  if (h.version >= 3) fields.i64(h.saveTime);
  if (h.version >= 4) fields.f64(h.fogHeight);
  fields.zeros(h.extraBytes);
  Bytes out;
  out.u32(h.version);
  if (h.version != 0) out.u32(static_cast<std::uint32_t>(fields.size()));
  return out.raw(fields.str()).str();
}

// A database with this build's names under another version stamp.
std::string DatabaseWithStamp(std::uint32_t stamp) {
  std::string bytes = tq::test::ThisBuildDatabase();
  std::memcpy(bytes.data(), &stamp, 4);
  return bytes;
}

std::string DatabaseOf(std::uint32_t stamp, const std::vector<std::string>& foreground,
                       const std::vector<std::string>& walls) {
  Bytes b;
  b.u32(stamp).u32(static_cast<std::uint32_t>(foreground.size())).u32(static_cast<std::uint32_t>(walls.size()));
  for (const auto& n : foreground) b.text(n);
  for (const auto& n : walls) b.text(n);
  return b.str();
}

std::vector<std::string> NamesOf(std::span<const char* const> names) { return {names.begin(), names.end()}; }

// One layer of the cell (lx, ly) inside a chunk's records (column by column).
void PutLayer(std::string& chunk, std::uint32_t lx, std::uint32_t ly, bool background, const Bytes& eight) {
  ASSERT_EQ(eight.size(), 8u);
  chunk.replace((lx * 256 + ly) * 16 + (background ? 8 : 0), 8, eight.str());
}

// The nine present bytes in file order with the centre chunk's records.
std::string CentreChunk(const std::string& cells) {
  return Bytes().zeros(4).u8(1).raw(cells).zeros(4).str();
}

std::string WorldFile(const Header& header, const std::string& database, const std::string& chunks) {
  return Bytes().marker().raw(HeaderBytes(header)).raw(database).marker().raw(chunks).marker().str();
}

class WorldSave : public ::testing::Test {
 protected:
  void SetUp() override { tq::AllocateWorldChunks(); }
  void TearDown() override { tq::FreeWorldChunks(); }

  static bool Load(const std::string& bytes, tq::BlockDatabase& database, tq::World& world) {
    std::istringstream in(bytes);
    return world.load(in, database);
  }
};

TEST_F(WorldSave, ByteLayout) {
  tq::World world(3, 3);
  world.horizon = 123.5;
  world.fogHeight = 77.0;
  world.spawnX = 300;
  world.spawnY = 301;
  world.bounds = sf::IntRect(257, 510, 250, 240);
  tq::Block stone(214);
  stone.variant = 2;
  stone.flipH = true;
  world.setBlock(256 + 3, 256 + 5, stone);
  world.setBackgroundBlock(256 + 3, 256 + 5, tq::Block(56));
  // A stale cache is what is written, and writing does not refresh cells.
  tq::Block stale(7);
  stale.packedValid = true;
  stale.packedCache = 0x05000000u;
  world.setBlock(511, 256, stale);
  tq::Block unpacked(8);
  unpacked.aux1 = 1;
  world.setBlock(256, 511, unpacked);

  std::ostringstream out;
  const auto before = std::chrono::system_clock::now();
  world.save(out);
  const std::string bytes = out.str();
  const std::string database = tq::test::ThisBuildDatabase();

  ASSERT_EQ(bytes.size(), 4u + 4 + 4 + 56 + database.size() + 4 + 9 + kChunkBytes + 4);
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x0D\xF0\x0D\xF0", 4));
  EXPECT_EQ(ReadAt<std::uint32_t>(bytes, 4), 4u);
  EXPECT_EQ(ReadAt<std::uint32_t>(bytes, 8), 56u);
  EXPECT_EQ(ReadAt<std::int32_t>(bytes, 12), 3);
  EXPECT_EQ(ReadAt<std::int32_t>(bytes, 16), 3);
  EXPECT_EQ(ReadAt<double>(bytes, 20), 123.5);
  EXPECT_EQ(ReadAt<std::uint32_t>(bytes, 28), 300u);
  EXPECT_EQ(ReadAt<std::uint32_t>(bytes, 32), 301u);
  EXPECT_EQ(ReadAt<std::int32_t>(bytes, 36), 257);
  EXPECT_EQ(ReadAt<std::int32_t>(bytes, 40), 510);
  EXPECT_EQ(ReadAt<std::int32_t>(bytes, 44), 250);
  EXPECT_EQ(ReadAt<std::int32_t>(bytes, 48), 240);
  const std::int64_t saveTime = ReadAt<std::int64_t>(bytes, 52);
  const std::int64_t now =
      std::chrono::duration_cast<std::chrono::seconds>(before.time_since_epoch()).count();
  EXPECT_GE(saveTime, now);
  EXPECT_LE(saveTime, now + 5);
  EXPECT_EQ(ReadAt<double>(bytes, 60), 77.0);
  EXPECT_EQ(bytes.substr(68, database.size()), database);

  std::size_t at = 68 + database.size();
  EXPECT_EQ(ReadAt<std::uint32_t>(bytes, at), tq::kStreamMarker);
  at += 4;
  EXPECT_EQ(bytes.substr(at, 4), std::string(4, '\0'));
  EXPECT_EQ(bytes[at + 4], 1);
  EXPECT_EQ(bytes.substr(at + 5, 4), std::string(4, '\0'));
  const std::size_t cells = at + 5;
  auto layer = [&](std::uint32_t lx, std::uint32_t ly, bool background) {
    return cells + (lx * 256 + ly) * 16 + (background ? 8 : 0);
  };
  EXPECT_EQ(ReadAt<std::uint16_t>(bytes, layer(3, 5, false)), 214);
  EXPECT_EQ(ReadAt<std::uint32_t>(bytes, layer(3, 5, false) + 2), 0x82000000u);
  EXPECT_EQ(ReadAt<std::uint16_t>(bytes, layer(3, 5, false) + 6), 0);
  EXPECT_EQ(ReadAt<std::uint16_t>(bytes, layer(3, 5, true)), 56);
  EXPECT_EQ(ReadAt<std::uint32_t>(bytes, layer(255, 0, false) + 2), 0x05000000u);
  EXPECT_EQ(ReadAt<std::uint32_t>(bytes, layer(0, 255, false) + 2), 0x00100000u);
  EXPECT_FALSE(world.getBlock(256, 511).packedValid);
  EXPECT_EQ(ReadAt<std::uint32_t>(bytes, bytes.size() - 4), tq::kStreamMarker);
}

TEST_F(WorldSave, RoundTripKeepsCellsHeaderAndRegion) {
  tq::World world(3, 3);
  world.horizon = 420.0;
  world.fogHeight = 380.5;
  world.spawnX = 333;
  world.spawnY = 444;
  world.bounds = sf::IntRect(260, 505, 200, 210);
  for (std::uint32_t x = 256; x < 512; ++x) {
    for (std::uint32_t y = 256; y < 512; ++y) {
      tq::Block fg(static_cast<std::uint16_t>((x * 7 + y) % 267));
      fg.variant = x % 16;
      fg.aux1 = y % 16;
      fg.aux2 = (x + y) % 16;
      fg.aux3 = (x * y) % 16;
      fg.aux4 = (x ^ y) % 16;
      fg.flipH = x % 2;
      fg.flipV = y % 3 == 0;
      fg.locked = x % 5 == 0;
      fg.auxFlag = y % 7 == 0;
      world.setBlock(x, y, fg);
      world.setBackgroundBlock(x, y, tq::Block(static_cast<std::uint16_t>((x + 3 * y) % 73)));
    }
  }
  std::ostringstream out;
  world.save(out);

  tq::FreeWorldChunks();
  tq::AllocateWorldChunks();
  tq::World loaded(3, 3);
  int regionMarker = 0;
  loaded.region = reinterpret_cast<tq::Region*>(&regionMarker);
  tq::BlockDatabase database;
  database.remap = true;
  database.foregroundMap[1] = 2;  // replaced by what the save carries
  ASSERT_TRUE(Load(out.str(), database, loaded));

  EXPECT_FALSE(database.remap);
  EXPECT_TRUE(database.foregroundMap.empty());
  EXPECT_EQ(database.foregroundCount, 266u);
  EXPECT_EQ(database.backgroundCount, 72u);
  EXPECT_EQ(loaded.horizon, 420.0);
  EXPECT_EQ(loaded.fogHeight, 380.5);
  EXPECT_EQ(loaded.spawnX, 333u);
  EXPECT_EQ(loaded.spawnY, 444u);
  EXPECT_EQ(loaded.bounds, sf::IntRect(260, 505, 200, 210));
  EXPECT_EQ(loaded.region, reinterpret_cast<tq::Region*>(&regionMarker));
  for (std::uint32_t x = 256; x < 512; ++x) {
    for (std::uint32_t y = 256; y < 512; ++y) {
      tq::Block fg = loaded.getBlock(x, y);
      ASSERT_EQ(fg, world.getBlock(x, y)) << x << "," << y;
      ASSERT_TRUE(fg.packedValid);
      ASSERT_EQ(loaded.getBackgroundBlock(x, y), world.getBackgroundBlock(x, y)) << x << "," << y;
    }
  }
  for (std::uint8_t flag : tq::gWorldChunks[4]->dirty) ASSERT_EQ(flag, 1);
}

TEST_F(WorldSave, LoadingClearsCellsTheSaveDoesNotHold) {
  // A save written without storage holds no chunk at all.
  tq::FreeWorldChunks();
  std::ostringstream out;
  tq::World(3, 3).save(out);
  tq::AllocateWorldChunks();

  tq::World world(3, 3);
  world.setBlock(300, 300, tq::Block(5));
  tq::BlockDatabase database;
  ASSERT_TRUE(Load(out.str(), database, world));
  EXPECT_EQ(world.getBlock(300, 300), tq::Block());
}

TEST_F(WorldSave, OlderHeaderVersionsLoad) {
  std::string chunk(kChunkBytes, '\0');
  tq::Block expected(214);
  expected.aux2 = 6;
  PutLayer(chunk, 10, 20, false, Bytes().u16(214).u32(expected.getPackedState()).u16(0));
  const std::string chunks = CentreChunk(chunk);

  struct Case {
    std::uint32_t version;
    double fogHeight;
  };
  for (const Case c : {Case{2, 0.0}, Case{3, 0.0}, Case{4, 333.25}}) {
    Header header;
    header.version = c.version;
    tq::World world(3, 3);
    world.fogHeight = 99.0;
    tq::BlockDatabase database;
    tq::test::LogCapture log;
    ASSERT_TRUE(Load(WorldFile(header, tq::test::ThisBuildDatabase(), chunks), database, world)) << c.version;
    EXPECT_EQ(world.fogHeight, c.fogHeight) << c.version;
    EXPECT_EQ(world.horizon, 300.5);
    EXPECT_EQ(world.spawnY, 410u);
    EXPECT_EQ(world.bounds, sf::IntRect(260, 500, 240, 230));
    EXPECT_EQ(world.getBlock(266, 276), expected) << c.version;
    EXPECT_EQ(log.count("World v" + std::to_string(c.version) + " is older than v4"), c.version < 4 ? 1 : 0);
  }
}

TEST_F(WorldSave, NewerHeaderVersionWarnsAndSkipsWhatItDoesNotKnow) {
  std::string chunk(kChunkBytes, '\0');
  PutLayer(chunk, 0, 0, true, Bytes().u16(12).u32(0x01000000u).u16(0));
  Header header;
  header.version = 5;
  header.extraBytes = 12;
  tq::World world(3, 3);
  tq::BlockDatabase database;
  tq::test::LogCapture log;
  ASSERT_TRUE(Load(WorldFile(header, tq::test::ThisBuildDatabase(), CentreChunk(chunk)), database, world));
  EXPECT_EQ(log.count("Unknown world header version: 5"), 1);
  EXPECT_EQ(world.fogHeight, 333.25);
  tq::Block wall(12);
  wall.variant = 1;
  EXPECT_EQ(world.getBackgroundBlock(256, 256), wall);
}

// The low byte of a stored state belongs to no field: a loaded cell keeps only
// the bits its fields hold, and saving it again writes just those.
TEST_F(WorldSave, LowBitsOfAStoredStateAreNotWrittenBack) {
  const struct {
    std::uint32_t stored, kept;
  } cases[] = {{0x820000FFu, 0x82000000u}, {0x000000ABu, 0u}, {0x00100001u, 0x00100000u}};
  std::string chunk(kChunkBytes, '\0');
  for (std::uint32_t i = 0; i < std::size(cases); ++i) {
    PutLayer(chunk, i, 0, false, Bytes().u16(214).u32(cases[i].stored).u16(0));
    PutLayer(chunk, i, 0, true, Bytes().u16(12).u32(cases[i].stored).u16(0));
  }
  tq::World world(3, 3);
  tq::BlockDatabase database;
  ASSERT_TRUE(Load(WorldFile(Header(), tq::test::ThisBuildDatabase(), CentreChunk(chunk)), database, world));

  std::ostringstream out;
  world.save(out);
  const std::string bytes = out.str();
  const std::size_t cells = bytes.size() - 4 - 4 - kChunkBytes;  // before four chunk bytes and the marker
  for (std::uint32_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(world.getBlock(256 + i, 256).packedCache, cases[i].kept);
    EXPECT_EQ(ReadAt<std::uint32_t>(bytes, cells + i * 256 * 16 + 2), cases[i].kept);
    EXPECT_EQ(ReadAt<std::uint32_t>(bytes, cells + i * 256 * 16 + 8 + 2), cases[i].kept);
  }
}

TEST_F(WorldSave, OldBlockFormatsConvert) {
  // v1 (database stamp newer than 0x599100F3): flips and variant from b4.
  {
    std::string chunk(kChunkBytes, '\0');
    PutLayer(chunk, 1, 2, false, Bytes().u16(33).zeros(2).u8(0x07).u8(0xFF).u8(0xFF).u8(0xFF));
    PutLayer(chunk, 1, 2, true, Bytes().u16(4).zeros(2).u8(0x3C).zeros(3));
    Header header;
    header.version = 1;
    tq::World world(3, 3);
    tq::BlockDatabase database;
    tq::test::LogCapture log;
    ASSERT_TRUE(Load(WorldFile(header, DatabaseWithStamp(0x599100F4u), CentreChunk(chunk)), database, world));
    EXPECT_EQ(log.count("World uses old block format (v1). This world may need manual patching. Converting..."), 1);
    const tq::Block fg = world.getBlock(257, 258);
    EXPECT_EQ(fg.type, 33);
    EXPECT_TRUE(fg.flipH);
    EXPECT_TRUE(fg.flipV);
    EXPECT_EQ(fg.variant, 1);
    EXPECT_FALSE(fg.locked);
    EXPECT_EQ(fg.aux1, 0);
    EXPECT_FALSE(fg.packedValid);
    const tq::Block bg = world.getBackgroundBlock(257, 258);
    EXPECT_EQ(bg.type, 4);
    EXPECT_EQ(bg.variant, 15);
    EXPECT_FALSE(bg.flipH);
  }
  // v0 (stamp not newer; header version 0 has no size): state bits.
  {
    std::string chunk(kChunkBytes, '\0');
    // flipV, variant 9, aux1 5, locked, aux2 3, aux3 14
    const std::uint32_t s = (1u << 1) | (9u << 2) | (5u << 6) | (1u << 10) | (3u << 11) | (14u << 15);
    PutLayer(chunk, 255, 255, false, Bytes().u16(150).zeros(2).u32(s));
    Header header;
    header.version = 0;
    tq::World world(3, 3);
    tq::BlockDatabase database;
    tq::test::LogCapture log;
    ASSERT_TRUE(Load(WorldFile(header, DatabaseWithStamp(0x599100F3u), CentreChunk(chunk)), database, world));
    EXPECT_EQ(log.count("World uses old block format (v0). Converting..."), 1);
    tq::Block expected(150);
    expected.flipV = true;
    expected.variant = 9;
    expected.aux1 = 5;
    expected.locked = true;
    expected.aux2 = 3;
    expected.aux3 = 14;
    EXPECT_EQ(world.getBlock(511, 511), expected);
    EXPECT_EQ(world.fogHeight, 0.0);
  }
}

TEST_F(WorldSave, CellsOfAnotherBuildAreMappedByName) {
  std::vector<std::string> foreground = NamesOf(tq::ForegroundBlockNames());
  foreground.erase(foreground.begin() + 1);  // without ALTAR: BASALT is stored as 2
  foreground.push_back("OLD_BLOCK");         // stored id 266, unknown here
  std::vector<std::string> walls = NamesOf(tq::WallBlockNames());
  walls[0] = "PYRESTONE_WALL";

  std::string chunk(kChunkBytes, '\0');
  PutLayer(chunk, 0, 0, false, Bytes().u16(2).u32(0).u16(0));
  PutLayer(chunk, 0, 0, true, Bytes().u16(1).u32(0).u16(0));
  PutLayer(chunk, 0, 1, false, Bytes().u16(266).u32(0x01000000u).u16(0));
  PutLayer(chunk, 0, 2, false, Bytes().u16(1).u32(0).u16(0));    // INDESTRUCTIUM stays 1
  PutLayer(chunk, 0, 3, false, Bytes().u16(900).u32(0).u16(0));  // beyond the stored list: unchanged
  tq::World world(3, 3);
  tq::BlockDatabase database;
  tq::test::LogCapture log;
  ASSERT_TRUE(Load(WorldFile(Header(), DatabaseOf(1234u, foreground, walls), CentreChunk(chunk)), database, world));
  EXPECT_TRUE(database.remap);
  EXPECT_EQ(log.count("World contains unknown block OLD_BLOCK"), 1);
  EXPECT_EQ(log.count("unknown block"), 1);
  EXPECT_EQ(world.getBlock(256, 256).type, 3);
  EXPECT_EQ(world.getBackgroundBlock(256, 256).type, tq::FindWallBlockId("REDSTONE_WALL"));
  EXPECT_EQ(world.getBlock(256, 257).type, 0);
  EXPECT_EQ(world.getBlock(256, 257).variant, 1);
  EXPECT_EQ(world.getBlock(256, 258).type, 1);
  EXPECT_EQ(world.getBlock(256, 259).type, 900);
}

// --- corrupt saves ----------------------------------------------------------

std::string ValidSave() {
  tq::World world(3, 3);
  world.setBlock(300, 300, tq::Block(214));
  std::ostringstream out;
  world.save(out);
  return out.str();
}

TEST_F(WorldSave, CorruptSavesFailWithWarningsWhileArchiveErrorsAreTolerated) {
  const std::string good = ValidSave();
  const std::size_t databaseEnd = 68 + tq::test::ThisBuildDatabase().size();
  struct Case {
    const char* what;
    std::string bytes;
    const char* message;
  };
  std::string badFirst = good;
  badFirst[0] = 'X';
  std::string badMiddle = good;
  badMiddle[databaseEnd + 1] = 'X';
  std::string badLast = good;
  badLast[good.size() - 2] = 'X';
  std::string hugeName = good;
  const std::uint32_t huge = 0x7FFFFFF0u;
  std::memcpy(hugeName.data() + 68 + 12, &huge, 4);  // the first name's length
  std::string hugeCount = good;
  std::memcpy(hugeCount.data() + 68 + 4, &huge, 4);  // the foreground name count
  const Case cases[] = {
      {"empty", std::string(), "moon marker"},
      {"bad first marker", badFirst, "moon marker"},
      {"inside the header", good.substr(0, 30), "Read fail! Reached end of file."},
      {"inside the database", good.substr(0, 500), "Read fail! Reached end of file."},
      {"name longer than the file", hugeName, "Couldn't allocate buffer of size"},
      // the names run on into the marker, read as a length beyond the file
      {"count beyond the names", hugeCount, "Couldn't allocate buffer of size"},
      {"bad middle marker", badMiddle, "moon marker"},
      {"before the chunk bytes", good.substr(0, databaseEnd + 6), "Read fail! Reached end of file."},
      {"inside the chunk", good.substr(0, good.size() - 1000), "Read fail! Reached end of file."},
      {"final marker missing", good.substr(0, good.size() - 4), "moon marker"},
      {"bad final marker", badLast, "moon marker"},
  };
  const tq::ScopedArchiveErrorsAreFatal tolerant(false);
  for (const Case& c : cases) {
    tq::test::LogCapture log;
    tq::World world(3, 3);
    tq::BlockDatabase database;
    EXPECT_FALSE(Load(c.bytes, database, world)) << c.what;
    EXPECT_TRUE(log.contains(c.message)) << c.what;
    EXPECT_EQ(log.count("!FATAL"), 0) << c.what;
  }
}

// The spawn and the bounds are summed in int where the player is put down
// and the camera held: a save whose spawn or bounds leave the frame of cells
// is refused with a warning and changes nothing; the frame's own edges load.
TEST_F(WorldSave, ASpawnOrBoundsOutsideTheFrameAreRefused) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  struct Case {
    const char* what;
    std::uint32_t spawnX;
    std::uint32_t spawnY;
    std::int32_t bounds[4];
    bool loads;
  };
  const Case cases[] = {
      {"the frame's edges", 767, 0, {0, 767, 768, 768}, true},
      {"empty bounds", 300, 300, {300, 300, 0, 0}, true},
      {"a spawn right of the frame", 768, 300, {260, 500, 240, 230}, false},
      {"a spawn at the end of its range", 300, 0xFFFFFFFFu, {260, 500, 240, 230}, false},
      {"bounds left of the frame", 300, 300, {-1, 500, 240, 230}, false},
      {"bounds past the right", 300, 300, {600, 500, 169, 230}, false},
      {"bounds below the frame", 300, 300, {260, 100, 240, 102}, false},
      {"bounds above the frame", 300, 300, {260, 768, 240, 230}, false},
      {"a negative width", 300, 300, {260, 500, -1, 230}, false},
      {"a negative height", 300, 300, {260, 500, 240, -1}, false},
      {"bounds at the ends of int", 300, 300, {kMax, kMin, kMax, kMax}, false},
  };
  const std::string good = ValidSave();
  const std::size_t headerSize = HeaderBytes(Header()).size();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Header header;
    header.spawnX = c.spawnX;
    header.spawnY = c.spawnY;
    std::copy(std::begin(c.bounds), std::end(c.bounds), std::begin(header.bounds));
    const std::string bytes = std::string(good).replace(4, headerSize, HeaderBytes(header));
    tq::test::LogCapture log;
    tq::World world(3, 3);
    tq::BlockDatabase database;
    const tq::World fresh(3, 3);
    EXPECT_EQ(Load(bytes, database, world), c.loads);
    EXPECT_EQ(log.contains("lie outside the world"), !c.loads);
    const sf::IntRect saved(c.bounds[0], c.bounds[1], c.bounds[2], c.bounds[3]);
    EXPECT_EQ(world.spawnY, c.loads ? c.spawnY : fresh.spawnY);
    EXPECT_EQ(world.bounds, c.loads ? saved : fresh.bounds);
  }
}

TEST(WorldSaveDeathTest, CorruptSavesAreFatal) {
  struct Case {
    std::string (*bytes)();
    const char* message;
  };
  const Case cases[] = {
      {[] { return ValidSave().substr(0, 2000); }, "Read fail! Reached end of file\\."},
      {[] {
         std::string bad = ValidSave();
         bad[bad.size() - 1] = 0;
         return bad;
       },
       "Couldn't verify moon marker"},
      {[] { return WorldFile([] { Header h; h.w = 2; return h; }(), tq::test::ThisBuildDatabase(), ""); },
       "Check failed: \\(header\\.chunksWide == WorldWidth && header\\.chunksHigh == WorldHeight\\): Save file "
       "corrupt! World dimensions are: 2, 3"},
      {[] { return WorldFile([] { Header h; h.h = 128; return h; }(), tq::test::ThisBuildDatabase(), ""); },
       "World dimensions are: 3, 128"},
      {[] {
         return WorldFile(Header(), tq::test::ThisBuildDatabase(), Bytes().u8(1).raw(std::string(kChunkBytes, 0)).str());
       },
       "Found a populated chunk in the invalid chunk zone!"},
  };
  for (const Case& c : cases) {
    EXPECT_DEATH(
        {
          tq::AllocateWorldChunks();
          const std::string bytes = c.bytes();
          std::istringstream in(bytes);
          tq::World world(3, 3);
          tq::BlockDatabase database;
          try {
            world.load(in, database);
          } catch (const std::runtime_error&) {
            std::abort();  // the first FATAL throws
          }
        },
        c.message);
  }
}

// Once the first FATAL has been raised nothing throws any more: the checks
// must stop the load by themselves.
int CorruptLoadsAfterTheFirstFatal() {
  try {
    TQ_LOG(FATAL) << "first";
  } catch (const std::runtime_error&) {
  }
  tq::AllocateWorldChunks();
  auto load = [](const std::string& bytes, tq::World& world) {
    std::istringstream in(bytes);
    tq::BlockDatabase database;
    return world.load(in, database);
  };
  bool ok = true;
  // Bad dimensions: nothing is copied into the world.
  for (auto [w, h] : {std::pair{2, 3}, std::pair{1000, 3}, std::pair{3, -5}, std::pair{128, 128}}) {
    Header header;
    header.w = w;
    header.h = h;
    tq::World world(3, 3);
    ok = ok && !load(WorldFile(header, tq::test::ThisBuildDatabase(), ""), world);
    ok = ok && world.chunksWide() == 3 && world.chunksHigh() == 3 && world.horizon == 3 * 128 - 10;
    world.setBlock(700, 700, tq::Block(1));
    ok = ok && world.getBlock(700, 700) == tq::Block();
  }
  // A populated outer chunk stops before anything is read into it.
  for (int slot = 0; slot < 9; ++slot) {
    if (slot == 4) continue;
    Bytes chunks;
    for (int i = 0; i < 9; ++i) chunks.u8(i == slot ? 1 : 0);
    chunks.raw(std::string(kChunkBytes, '\x11'));
    tq::World world(3, 3);
    ok = ok && !load(WorldFile(Header(), tq::test::ThisBuildDatabase(), chunks.str()), world);
  }
  // Markers and short data.
  std::string good = ValidSave();
  tq::World world(3, 3);
  ok = ok && load(good, world) && world.getBlock(300, 300) == tq::Block(214);
  ok = ok && !load(good.substr(0, good.size() - 10), world);
  good[0] = 1;
  ok = ok && !load(good, world);
  tq::FreeWorldChunks();
  return ok ? 0 : 1;
}

TEST(WorldSaveDeathTest, AfterTheFirstFatalCorruptSavesStillStop) {
  EXPECT_EXIT(std::exit(CorruptLoadsAfterTheFirstFatal()), testing::ExitedWithCode(0), "");
}

}  // namespace

// The built block sheet carries the fixed tiles the renderers cut by
// position (the fog and the solid fill, the slope masks, the crack stages, the fog edge
// pieces), paints every wall darker and duller than the block it is named
// after, and the block ids the tile, fog and collision rules single out
// name the blocks the rules mean.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <filesystem>
#include <string>

#include <SFML/Graphics/Image.hpp>
#include <json/json.h>

#include "content/support/package_files.h"
#include "support/temp_folder.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/world/blockdatabase.h"

namespace tq {
namespace {

namespace fs = std::filesystem;
using test::kPackage;

class BlockSheetTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sheet = new sf::Image();
    loaded = sheet->loadFromFile((kPackage / "texture" / "blocks.png").string());
  }
  static void TearDownTestSuite() {
    delete sheet;
    sheet = nullptr;
  }
  static int alpha(int x, int y) { return sheet->getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)).a; }

  static inline sf::Image* sheet = nullptr;
  static inline bool loaded = false;
};

// The image tile renderer paints hidden cells with the fog tile in white, so
// the tile is the fog's colour; the fill under it is tinted by its users.
TEST_F(BlockSheetTest, TheFogTileIsOpaqueBlackAndTheFillTileOpaqueWhite) {
  ASSERT_TRUE(loaded);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      ASSERT_EQ(sheet->getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)),
                y < 8 ? sf::Color::Black : sf::Color::White)
          << x << "," << y;
    }
  }
}

TEST_F(BlockSheetTest, SlopeMasksAreHalfTilesMirroredByTheirFlips) {
  ASSERT_TRUE(loaded);
  // Orientation o = flip x + 2 flip y at (16, 0), (24, 0), (16, 8), (24, 8).
  const int origins[4][2] = {{16, 0}, {24, 0}, {16, 8}, {24, 8}};
  int solid = 0;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool base = alpha(16 + x, y) == 255;
      solid += base;
      EXPECT_TRUE(alpha(16 + x, y) == 0 || base);
      for (int o = 1; o < 4; ++o) {
        const int mx = (o & 1) ? 7 - x : x;
        const int my = (o & 2) ? 7 - y : y;
        EXPECT_EQ(alpha(origins[o][0] + mx, origins[o][1] + my) == 255, base) << "orientation " << o;
      }
    }
  }
  // A diagonal half: more than the triangle below the diagonal, less than the whole.
  EXPECT_GE(solid, 28);
  EXPECT_LE(solid, 36);
  EXPECT_NE(alpha(16, 7) == 255, alpha(23, 0) == 255);
}

TEST_F(BlockSheetTest, FogEdgePiecesFadeTowardsTheirOpenSide) {
  ASSERT_TRUE(loaded);
  // Piece (e, f) at (984 + 16 e, 672 - 16 f); (0, 0) is solid.
  for (int e = -1; e <= 1; ++e) {
    for (int f = -1; f <= 1; ++f) {
      const int left = 984 + 16 * e;
      const int top = 672 - 16 * f;
      SCOPED_TRACE("piece " + std::to_string(e) + "," + std::to_string(f));
      EXPECT_GT(alpha(left + 3, top + 3), 0);
      const sf::Color middle = sheet->getPixel(static_cast<unsigned>(left + 3), static_cast<unsigned>(top + 3));
      EXPECT_EQ(sf::Color(middle.r, middle.g, middle.b), sf::Color::Black) << "the fog's colour";
      if (e == 0 && f == 0) {
        for (int y = 0; y < 8; ++y) {
          for (int x = 0; x < 8; ++x) EXPECT_EQ(alpha(left + x, top + y), 255);
        }
      }
      const int westToEast = alpha(left + 7, top + 4) - alpha(left, top + 4);
      const int topToBottom = alpha(left + 4, top + 7) - alpha(left + 4, top);
      EXPECT_EQ(westToEast > 0, e < 0);
      EXPECT_EQ(westToEast < 0, e > 0);
      EXPECT_EQ(topToBottom > 0, f > 0);
      EXPECT_EQ(topToBottom < 0, f < 0);
    }
  }
}

TEST_F(BlockSheetTest, CrackStagesHoldOnlyCracksAndThinOutToStageThree) {
  ASSERT_TRUE(loaded);
  // Stage i at (32 + 8 i, 32); stage 0 is shown when a block is nearly mined.
  int previous = 64;
  for (int i = 0; i < 4; ++i) {
    int cracked = 0;
    for (int y = 32; y < 40; ++y) {
      for (int x = 32 + 8 * i; x < 40 + 8 * i; ++x) {
        const sf::Color p = sheet->getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
        // Dark ink on clear: anything else would be a block laid over them.
        ASSERT_TRUE(p.a == 0 || (p.a == 255 && p.r < 64 && p.g < 64 && p.b < 64)) << x << "," << y;
        cracked += p.a == 255;
      }
    }
    EXPECT_GT(cracked, 0) << "stage " << i;
    EXPECT_LT(cracked, previous) << "stage " << i;
    previous = cracked;
  }
}

// The mean luminance and chroma (max - min channel) of the opaque pixels of
// a block's first tile, read from its definition in the package.
struct TileLook {
  double luminance = 0.0;
  double chroma = 0.0;
};

bool FirstTileLook(const sf::Image& sheet, const fs::path& definition, TileLook& look) {
  Json::Value root;
  std::string errors;
  const std::string text = ReadFileBytes(definition);
  std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
  if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors)) return false;
  const Json::Value& tile = root.isMember("tiles") ? root["tiles"][0] : root["tile"];
  if (!tile.isObject()) return false;
  const unsigned left = tile["x"].asUInt();
  const unsigned top = tile["y"].asUInt();
  int opaque = 0;
  for (unsigned y = top; y < top + 8; ++y) {
    for (unsigned x = left; x < left + 8; ++x) {
      const sf::Color c = sheet.getPixel(x, y);
      if (c.a == 0) continue;
      look.luminance += 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
      look.chroma += std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
      ++opaque;
    }
  }
  if (opaque == 0) return false;
  look.luminance /= opaque;
  look.chroma /= opaque;
  return true;
}

// A player tells the ground from the wall behind it: "moss_wall" against
// "moss", "clay_wall_slope" against "clay_slope".
TEST_F(BlockSheetTest, EveryWallNamedAfterABlockIsDarkerAndDullerThanIt) {
  ASSERT_TRUE(loaded);
  int pairs = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(kPackage / "block")) {
    const std::string wall = entry.path().stem().string();
    const std::size_t at = wall.find("_wall");
    if (at == std::string::npos) continue;
    const std::string block = wall.substr(0, at) + wall.substr(at + 5);
    const fs::path blockFile = kPackage / "block" / (block + ".block");
    if (!fs::exists(blockFile)) continue;
    SCOPED_TRACE(wall);
    TileLook wallLook;
    TileLook blockLook;
    ASSERT_TRUE(FirstTileLook(*sheet, entry.path(), wallLook));
    ASSERT_TRUE(FirstTileLook(*sheet, blockFile, blockLook));
    EXPECT_LE(wallLook.luminance, 0.6 * blockLook.luminance) << wallLook.luminance << " vs " << blockLook.luminance;
    EXPECT_LT(wallLook.chroma, blockLook.chroma + 0.5) << wallLook.chroma << " vs " << blockLook.chroma;
    ++pairs;
  }
  EXPECT_GE(pairs, 19);
}

// Ids the rules compare directly, by this build's list and the package's index.
TEST(BlockIdsTest, RuleIdsNameTheirBlocks) {
  struct Case {
    std::uint16_t id;
    const char* name;
  };
  const Case cases[] = {
      {1, "INDESTRUCTIUM"},          // never edged, joins nothing solid, fog edges
      {38, "COBWEB"},                // cobweb sensor
      {105, "ICE"},                  // kept out of merged collision groups
      {106, "ICE_SOLID"},
      {109, "ICE_WEAK"},
      {164, "REDSTONE_ROOF_TILES"},  // raise a cover one pixel more
      {227, "STONE_ROOF_TILES"},
  };
  Dictionary index;
  ASSERT_TRUE(JsonTools::Load(&index, (kPackage / "blocks.json").c_str()));
  const auto list = index.getArray("block_list");
  for (const Case& c : cases) {
    EXPECT_EQ(FindForegroundBlockId(c.name), c.id) << c.name;
    ASSERT_LT(static_cast<unsigned>(c.id - 1), list.size());
    std::string lower = c.name;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(list[static_cast<Json::ArrayIndex>(c.id - 1)].asString(), "(block/" + lower + ", block)") << c.name;
  }
}

}  // namespace
}  // namespace tq

// The built pieces of a surface path: ladder columns and their lean, bridges
// with their supports, object and hanging ladders, signposts and the choice
// of post by the door's sprite, on small hand-made templates.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "generator/support/generator_fixture.h"
#include "generator/support/template_builder.h"
#include "generator/support/toolkit_fixture.h"
#include "support/capture_logger.h"
#include "system/support/package_fixture.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/connector/connectorgenerator.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/world/region.h"

namespace tq {
namespace {

constexpr std::uint32_t kSurfacePathSeed = 2605;
constexpr int kGround = 10;  // rows 0..9 are ground

class SurfacePiecesTest : public test::ToolkitTest {
 protected:
  // A surface connector's generator over an empty grid with soil-free
  // ground in rows 0 .. kGround - 1.
  ConnectorGenerator& make(std::uint32_t seed = kSurfacePathSeed) {
    mRegion = test::MakeRegion(RegionType::ConnectorSurface, seed);
    ConnectorGenerator& g = test::MakeFrontGenerator<ConnectorGenerator>(mFront, mRegion);
    g.resetForAttempt();
    g.mRandom->seed(seed);
    for (int x = 0; x < g.mBlocks.width(); ++x) {
      for (int y = 0; y < kGround; ++y) g.mBlocks.at(x, y).foreground = FgBlock("STONE");
    }
    return g;
  }

  // The picture under the name, anchored at its bottom-left cell.
  static void install(const std::string& name, test::TemplatePicture picture,
                      const std::vector<Template::Element>& elements = {}) {
    picture.name = name;
    picture.anchorX = 0;
    picture.anchorY = static_cast<int>(picture.foreground.size()) - 1;
    Template t = test::BuildTemplate(picture);
    t.elements = elements;
    test::InstallTemplate(std::move(t));
  }

  std::uint16_t at(const ConnectorGenerator& g, int x, int y) const { return g.mBlocks.at(x, y).foreground.type; }

  Region mRegion;
  std::unique_ptr<WorldGenerator> mFront;
};

// ---- Ladders ----

const char* const kPlainMarkers[] = {"GRANITE", "GRAYSTONE", "CLAY", "COAL"};
const char* const kCrossedMarkers[] = {"GLASS", "ICE", "BASALT", "CRAG"};

class LadderTest : public SurfacePiecesTest {
 protected:
  // Pieces two wide and three tall (each adds two rows): a marker naming the
  // piece at the anchor, the ladder above it, and soil beside them.
  void SetUp() override {
    SurfacePiecesTest::SetUp();
    for (int i = 0; i < 4; ++i) {
      for (const bool crossed : {false, true}) {
        test::TemplatePicture piece;
        piece.foreground = {"L.", "Ls", "Mr"};
        piece.blocks = {{'L', crossed ? "LADDER_STONE" : "LADDER"},
                        {'s', "SOIL"},
                        {'r', "SOIL_SLOPE"},
                        {'M', crossed ? kCrossedMarkers[i] : kPlainMarkers[i]}};
        install("template/surface_connector/ladd_" + std::to_string(i + 1) + (crossed ? "_x" : ""), piece);
      }
    }
  }
};

TEST_F(LadderTest, PiecesClimbFromTheLeaningFootToTheWallInTheirDrawOrder) {
  struct Case {
    bool facesRight;
    bool plainAllowed;
    int maxOffset;
  };
  constexpr int kX = 100;
  constexpr int kY0 = 20;
  constexpr int kY1 = 40;
  int laterPlain = 0;
  int laterCrossed = 0;
  for (const Case& c : {Case{true, false, 6}, Case{false, true, 4}, Case{true, true, 2}, Case{false, false, 0}}) {
    for (std::uint32_t seed = 1; seed <= 3; ++seed) {
      SCOPED_TRACE(testing::Message() << "facesRight " << c.facesRight << " plainAllowed " << c.plainAllowed
                                      << " seed " << seed);
      ConnectorGenerator& g = make(seed);
      g.buildLadder(kX, kY0, kY1, c.facesRight, Fg("STONE"), Fg("STONE_SLOPE"), c.plainAllowed, c.maxOffset);

      Random draws(seed);
      int pieces = 0;
      for (int y = kY0; y < kY1 - 4; y += 2, ++pieces) {
        bool plain = false;
        if (c.plainAllowed) {
          plain = y == kY0 || draws.uniform() < 0.33;
          if (y != kY0) (plain ? laterPlain : laterCrossed) += 1;
        }
        const int index = draws.uniformInt(0, 3);
        const int off = static_cast<int>((1.0 - (y - kY0) / 20.0) * c.maxOffset);
        const int column = c.facesRight ? kX - off + 1 : kX + off;
        const int beside = c.facesRight ? column + 1 : column - 1;  // mirrored when facing left
        EXPECT_EQ(at(g, column, y), Fg(plain ? kPlainMarkers[index] : kCrossedMarkers[index])) << y;
        EXPECT_EQ(at(g, beside, y), Fg("STONE_SLOPE")) << y;
        EXPECT_EQ(at(g, beside, y + 1), Fg("STONE")) << y;
        EXPECT_EQ(at(g, column, y + 1), Fg(plain ? "LADDER" : "LADDER_STONE")) << y;
      }
      EXPECT_EQ(pieces, 8);
      EXPECT_EQ(g.mRandom->state, draws.state);
      // The soil of the pieces was all replaced.
      for (int x = kX - 10; x <= kX + 10; ++x) {
        for (int y = kY0; y <= kY1; ++y) {
          ASSERT_NE(at(g, x, y), Fg("SOIL"));
          ASSERT_NE(at(g, x, y), Fg("SOIL_SLOPE"));
        }
      }
    }
  }
  // Later pieces are plain only sometimes.
  EXPECT_GT(laterPlain, 0);
  EXPECT_GT(laterCrossed, 0);
}

TEST_F(LadderTest, ShortRisesGetNoLadderAndAFailedPieceEndsIt) {
  struct Case {
    const char* what;
    int y0, y1;
    int pieces;
  };
  for (const Case& c : {Case{"four rows", 20, 24, 0}, Case{"three rows", 20, 23, 0}, Case{"downwards", 30, 20, 0},
                        Case{"five rows: one piece", 20, 25, 1}}) {
    SCOPED_TRACE(c.what);
    ConnectorGenerator& g = make();
    const Array2D<BlockData> before = g.mBlocks;
    g.buildLadder(100, c.y0, c.y1, true, Fg("STONE"), Fg("STONE_SLOPE"), false, 3);
    EXPECT_EQ(test::DrawsBetween(Random(kSurfacePathSeed), *g.mRandom), c.pieces);
    EXPECT_EQ(test::SameCells(g.mBlocks, before), c.pieces == 0);
  }

  // A piece that cannot be stamped (off the grid) ends the column.
  ConnectorGenerator& g = make();
  const Array2D<BlockData> before = g.mBlocks;
  g.buildLadder(-50, 20, 60, true, Fg("STONE"), Fg("STONE_SLOPE"), false, 0);
  EXPECT_TRUE(test::SameCells(g.mBlocks, before));
  EXPECT_EQ(test::DrawsBetween(Random(kSurfacePathSeed), *g.mRandom), 1);
}

TEST_F(SurfacePiecesTest, ALadderPieceWithoutHeightEndsTheColumn) {
  // One row: the piece covers no height, so the climb could never progress.
  test::TemplatePicture flat;
  flat.foreground = {"L"};
  flat.blocks = {{'L', "LADDER"}};
  for (int i = 1; i <= 4; ++i) install("template/surface_connector/ladd_" + std::to_string(i), flat);
  ConnectorGenerator& g = make();
  g.buildLadder(100, 20, 60, true, Fg("STONE"), Fg("STONE_SLOPE"), true, 0);
  EXPECT_EQ(at(g, 101, 20), Fg("LADDER"));
  EXPECT_EQ(at(g, 101, 21), 0);
  EXPECT_EQ(test::DrawsBetween(Random(kSurfacePathSeed), *g.mRandom), 1);
}

// ---- Bridges ----

const char* const kSupportNames[] = {
    "template/surface_connector/bridge_wood_1_left", "template/surface_connector/bridge_wood_2_left",
    "template/surface_connector/bridge_stone_1_left", "template/surface_connector/bridge_stone_2_left",
    "template/surface_connector/bridge_wood_3_right"};
const char* const kSupportMarkers[] = {"GRANITE", "GRAYSTONE", "CLAY", "COAL", "GLASS"};

class BridgeTest : public SurfacePiecesTest {
 protected:
  static constexpr int kLeftX = 90;
  static constexpr int kRightX = 150;

  // Supports three wide: a marker over the anchor, soil along the bottom;
  // the bridge starts over the far end, the ladder hangs under the middle.
  void SetUp() override {
    SurfacePiecesTest::SetUp();
    for (int i = 0; i < 5; ++i) {
      test::TemplatePicture support;
      support.foreground = {"M..", "ssr"};
      support.blocks = {{'M', kSupportMarkers[i]}, {'s', "SOIL"}, {'r', "SOIL_SLOPE"}};
      install(kSupportNames[i], support, {test::TemplateElement("bridge", 2.0, 1.0), test::TemplateElement("ladder", 1.0, -1.0)});
    }
  }

  int ladderLength(const ConnectorGenerator& g, int x, int top, std::uint16_t ladder) const {
    int length = 0;
    for (int y = top; y >= 0 && at(g, x, y) == ladder; --y) ++length;
    return length;
  }
};

TEST_F(BridgeTest, SupportsObjectAndHangingLaddersFollowTheChoices) {
  struct Case {
    bool wooden;
    bool noObject;
    bool ladders;
  };
  constexpr int kRow = 40;
  int ownRight = 0;
  int mirroredRight = 0;
  for (const Case& c : {Case{true, false, true}, Case{false, false, true}, Case{true, true, false},
                        Case{false, true, false}}) {
    for (std::uint32_t seed = 100003; seed <= 1200036; seed += 100003) {
      SCOPED_TRACE(testing::Message() << "wooden " << c.wooden << " noObject " << c.noObject << " seed " << seed);
      ConnectorGenerator& g = make(seed);
      g.buildBridge(kLeftX, kRightX, kRow, Fg("GRANITE"), Fg("GRANITE_SLOPE"), Fg("STONE"), Fg("STONE_SLOPE"),
                    c.wooden, c.noObject, c.ladders);

      Random draws(seed);
      const int left = (c.wooden ? 0 : 2) + draws.uniformInt(0, 1);
      const bool own = c.wooden && draws.uniform() < 0.5;
      (own ? ownRight : mirroredRight) += c.wooden ? 1 : 0;
      EXPECT_EQ(at(g, kLeftX, kRow + 1), Fg(kSupportMarkers[left]));
      EXPECT_EQ(at(g, kLeftX + 1, kRow), Fg("GRANITE"));
      EXPECT_EQ(at(g, kLeftX + 2, kRow), Fg("GRANITE_SLOPE"));
      // A stone bridge always mirrors its left support.
      EXPECT_EQ(at(g, kRightX, kRow + 1), Fg(kSupportMarkers[own ? 4 : left]));
      const int rightEnd = own ? kRightX + 2 : kRightX - 2;
      EXPECT_EQ(at(g, rightEnd, kRow), Fg("STONE_SLOPE"));
      EXPECT_EQ(at(g, own ? kRightX - 2 : kRightX + 2, kRow), 0);

      const auto& objects = g.mObjects[0];
      if (c.noObject) {
        EXPECT_TRUE(objects.empty());
      } else {
        ASSERT_EQ(objects.size(), 1u);
        EXPECT_EQ(objects[0].kind, WorldObjectType::Bridge);
        EXPECT_EQ(objects[0].x, kLeftX + 2);
        EXPECT_EQ(objects[0].y, kRow + 1);
        EXPECT_EQ(objects[0].bridgeValue, (draws.uniform() >= 0.5 ? 1 : 0) + (c.wooden ? 0 : 2));
      }
      EXPECT_EQ(g.mRandom->state, draws.state);

      const std::uint16_t ladder = Fg(c.wooden ? "LADDER" : "LADDER_STONE");
      EXPECT_EQ(ladderLength(g, kLeftX + 1, kRow - 1, ladder), c.ladders ? 20 : 0);
      EXPECT_EQ(ladderLength(g, (own ? kRightX + 1 : kRightX - 1), kRow - 1, ladder), c.ladders ? 20 : 0);
    }
  }
  EXPECT_GT(ownRight, 0);
  EXPECT_GT(mirroredRight, 0);
}

TEST_F(BridgeTest, HangingLaddersStopAtTheFirstCellThatIsNotEmpty) {
  struct Case {
    const char* what;
    int row;
    int obstacle;  // row of a block under the left ladder, or -1
    int leftLength;
    int rightLength;
  };
  for (const Case& c : {Case{"down to the ground", 25, -1, 15, 15}, Case{"at most twenty", 60, -1, 20, 20},
                        Case{"a block in the way", 40, 33, 6, 20}}) {
    SCOPED_TRACE(c.what);
    ConnectorGenerator& g = make(7);
    if (c.obstacle >= 0) g.mBlocks.at(kLeftX + 1, c.obstacle).foreground = FgBlock("GRANITE");
    // A stone bridge: the right support is mirrored.
    g.buildBridge(kLeftX, kRightX, c.row, Fg("STONE"), Fg("STONE_SLOPE"), Fg("STONE"), Fg("STONE_SLOPE"), false,
                  true, true);
    const std::uint16_t ladder = Fg("LADDER_STONE");
    EXPECT_EQ(ladderLength(g, kLeftX + 1, c.row - 1, ladder), c.leftLength);
    EXPECT_EQ(ladderLength(g, kRightX - 1, c.row - 1, ladder), c.rightLength);
    EXPECT_NE(at(g, kLeftX + 1, c.row - 1 - c.leftLength), ladder);
  }
}

TEST_F(BridgeTest, AFailedSupportWarnsAndEndsTheBridge) {
  struct Case {
    const char* what;
    int leftX, rightX;
    bool leftStands;
  };
  for (const Case& c : {Case{"left support off the grid", -60, kRightX, false},
                        Case{"right support off the grid", kLeftX, 2000, true}}) {
    SCOPED_TRACE(c.what);
    ConnectorGenerator& g = make();
    test::LogCapture log;
    g.buildBridge(c.leftX, c.rightX, 40, Fg("STONE"), Fg("STONE_SLOPE"), Fg("STONE"), Fg("STONE_SLOPE"), false,
                  false, true);
    EXPECT_EQ(log.count("Couldn't stamp bridge support"), 1);
    EXPECT_EQ(at(g, kLeftX, 41) != 0, c.leftStands);
    EXPECT_EQ(at(g, kRightX, 41), 0);
    EXPECT_TRUE(g.mObjects[0].empty());
    EXPECT_EQ(at(g, kLeftX + 1, 39), 0);
    // The support draw only: no bridge value was drawn.
    EXPECT_EQ(test::DrawsBetween(Random(kSurfacePathSeed), *g.mRandom), 1);
  }
}

TEST_F(SurfacePiecesTest, SetBlockIfEmptyFillsOnlyEmptyCellsInTheGrid) {
  ConnectorGenerator& g = make();
  g.mBlocks.at(50, 50).foregroundExtra = 1;
  EXPECT_TRUE(g.setBlockIfEmpty(50, 50, Fg("LADDER")));
  EXPECT_EQ(at(g, 50, 50), Fg("LADDER"));
  EXPECT_EQ(g.mBlocks.at(50, 50).foregroundExtra, 0);

  const Array2D<BlockData> before = g.mBlocks;
  for (const auto& [x, y] : {std::pair{50, 50}, std::pair{20, 5}, std::pair{-1, 50}, std::pair{256, 50},
                             std::pair{50, -1}, std::pair{50, 256}}) {
    EXPECT_FALSE(g.setBlockIfEmpty(x, y, Fg("LADDER_STONE"))) << x << "," << y;
  }
  EXPECT_TRUE(test::SameCells(g.mBlocks, before));
}

// ---- Signposts ----

TEST_F(SurfacePiecesTest, ASignpostReportsItsSignUnderTheDrawnMirror) {
  test::TemplatePicture post;
  post.foreground = {"P...", "P...", "Pxxx"};
  post.blocks = {{'P', "LUMBER"}, {'x', "SOIL"}};
  install("template/connectors/test_post", post, {test::TemplateElement("signpost", 2.7, 3.2)});
  install("template/connectors/bare_post", post);
  const Template* withSign = GetTemplateByName("template/connectors/test_post");
  const Template* bare = GetTemplateByName("template/connectors/bare_post");

  const sf::Vector2i cell(120, kGround);
  bool seen[2] = {false, false};
  for (std::uint32_t seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE(seed);
    const bool mirrored = Random(seed).uniform() < 0.5;
    seen[mirrored ? 1 : 0] = true;
    ConnectorGenerator& g = make(seed);
    const sf::Vector2i sign = mirrored ? sf::Vector2i(118, kGround + 3) : sf::Vector2i(122, kGround + 3);
    EXPECT_EQ(g.placeSignpost(withSign, cell), sign);
    EXPECT_EQ(test::DrawsBetween(Random(seed), *g.mRandom), 1);
    EXPECT_EQ(at(g, cell.x, cell.y + 2), Fg("LUMBER"));
    EXPECT_EQ(at(g, mirrored ? cell.x - 3 : cell.x + 3, cell.y), Fg("SOIL"));

    // Without the element: a warning, and the stamp's origin.
    test::LogCapture log;
    ConnectorGenerator& h = make(seed);
    EXPECT_EQ(h.placeSignpost(bare, cell), mirrored ? sf::Vector2i(117, kGround) : cell);
    EXPECT_TRUE(log.contains("Warning template template/connectors/bare_post doesn't have a signpost!"));
  }
  EXPECT_TRUE(seen[0] && seen[1]);
}

TEST_F(SurfacePiecesTest, ASignpostFailsAsZeroOrThrowsWithoutATemplate) {
  test::TemplatePicture post;
  post.foreground = {"P"};
  post.blocks = {{'P', "LUMBER"}};
  install("template/connectors/test_post", post, {test::TemplateElement("signpost", 0.0, 1.0)});

  ConnectorGenerator& g = make();
  EXPECT_EQ(g.placeSignpost(GetTemplateByName("template/connectors/test_post"), {-40, -40}), sf::Vector2i(0, 0));
  EXPECT_TRUE(g.mObjects[0].empty());

  ConnectorGenerator& h = make();
  try {
    h.placeSignpost(nullptr, {100, kGround});
    ADD_FAILURE() << "no error";
  } catch (const WorldGeneratorError& error) {
    EXPECT_STREQ(error.what(), "Bad surface signpost template");
  }
  EXPECT_EQ(h.mRandom->state, Random(kSurfacePathSeed).state);
}

// ---- Choosing the post ----

RegionDoor SignpostDoor(const char* sprite, const char* wo = "wo/signpost") {
  RegionDoor door;
  door.wo = GetResourceID(wo);
  if (sprite != nullptr) door.woSprite = GetResourceID(sprite);
  return door;
}

struct PostCase {
  const char* sprite;
  SignpostStyle style;
  std::vector<std::string> templates;
};

const std::vector<PostCase>& PostCases() {
  static const std::vector<PostCase> cases{
      {"sprite/wo/signpost",
       SignpostStyle::Town,
       {"template/connectors/town_post", "template/connectors/town_post_2", "template/connectors/town_post_3"}},
      {"sprite/wo/signpost_pale",
       SignpostStyle::Pale,
       {"template/connectors/forest_post", "template/connectors/forest_post_2", "template/connectors/forest_post_3"}},
      {"sprite/wo/signpost_mesa",
       SignpostStyle::Mesa,
       {"template/connectors/mesa_post", "template/connectors/mesa_post_2", "template/connectors/mesa_post_3"}},
      {"sprite/wo/signpost_pyre",
       SignpostStyle::Pyre,
       {"template/connectors_new/lava_post_1", "template/connectors_new/lava_post_2",
        "template/connectors_new/lava_post_3"}},
      {"sprite/wo/signpost_veil", SignpostStyle::Veil, {"template/connectors/veil_post"}},
      {"sprite/wo/signpost_unknown", SignpostStyle::Pale, {}},
      {nullptr, SignpostStyle::Pale, {}},
  };
  return cases;
}

class SignpostChoiceTest : public SurfacePiecesTest {
 protected:
  void installPosts() {
    test::TemplatePicture post;
    post.foreground = {"P"};
    post.blocks = {{'P', "LUMBER"}};
    for (const PostCase& c : PostCases()) {
      for (const std::string& name : c.templates) install(name, post);
    }
  }
};

TEST_F(SignpostChoiceTest, TheSpriteChoosesTheStyleAndOneOfItsPosts) {
  installPosts();
  for (const PostCase& c : PostCases()) {
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
      SCOPED_TRACE(testing::Message() << (c.sprite ? c.sprite : "no sprite") << " seed " << seed);
      Random random(seed);
      const SignpostChoice choice = ChooseSignpostTemplate(random, SignpostDoor(c.sprite));
      EXPECT_EQ(choice.style, c.style);
      Random draws(seed);
      if (c.templates.empty()) {
        EXPECT_EQ(choice.postTemplate, nullptr);
      } else {
        // One draw among three posts; a single post takes none.
        const int index = c.templates.size() == 3 ? draws.uniformInt(0, 2) : 0;
        ASSERT_NE(choice.postTemplate, nullptr);
        EXPECT_EQ(choice.postTemplate->name, c.templates[static_cast<std::size_t>(index)]);
      }
      EXPECT_EQ(random.state, draws.state);
    }
  }
}

using SignpostChoiceDeathTest = SignpostChoiceTest;

TEST_F(SignpostChoiceDeathTest, AnotherObjectOrAMissingPostIsAFailedCheck) {
  // No posts in the package.
  EXPECT_DEATH(test::DiesByFatal([] {
                 Random random(1);
                 ChooseSignpostTemplate(random, SignpostDoor("sprite/wo/signpost", "wo/door_wooden"));
               }),
               "Check failed: \\(door.wo == RES\\(\"wo/signpost\"\\)\\): ");
  EXPECT_DEATH(test::DiesByFatal([] {
                 Random random(1);
                 ChooseSignpostTemplate(random, SignpostDoor("sprite/wo/signpost_veil"));
               }),
               "Check failed: \\(tmpl != nullptr\\): ");
}

}  // namespace
}  // namespace tq

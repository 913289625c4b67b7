#include "templatesource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "tq/common/data/resourceid.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/world/blockdatabase.h"

namespace tq::tools {
namespace {

namespace fs = std::filesystem;

const char* const kHut = R"(# a hut
anchor 1 2
base 0 3
fg L LUMBER
fg / LUMBER_SLOPE flipH variant=2
bg W MOSS_WALL flipV

foreground
/L.
...
LLL
end
background
.W.
WWW
...
end
object wo/branch 2 1 -1 0
plant sprite/wo/plant_fern 0 1
fluid lava 1 1
fluid water 0 0
element door 1.5 0 the front door
)";

TEST(TemplateSource, ReadsCellsPointsAndDefaults) {
  Template t;
  std::string error;
  ASSERT_TRUE(ParseTemplateSource(kHut, "x/hut.tpl", t, error)) << error;
  EXPECT_EQ(t.name, "hut");
  EXPECT_EQ(t.version, 1);
  EXPECT_EQ(t.blockDbVersion, kTemplateBlockDbVersion);
  EXPECT_EQ(t.w, 3);
  EXPECT_EQ(t.h, 3);
  EXPECT_EQ(t.anchorX, 1);
  EXPECT_EQ(t.anchorY, 2);
  EXPECT_EQ(t.baseX, 0);
  EXPECT_EQ(t.baseW, 3);
  // The box of the foreground blocks: bottom-left cell, then the size.
  EXPECT_EQ(t.hardBounds, sf::IntRect(0, 2, 3, 3));

  const std::uint16_t lumber = FindForegroundBlockId("LUMBER");
  const std::uint16_t slope = FindForegroundBlockId("LUMBER_SLOPE");
  const std::uint16_t moss = FindWallBlockId("MOSS_WALL");
  ASSERT_EQ(t.foreground.size(), 9u);
  EXPECT_EQ(t.foreground[0].type, slope);
  EXPECT_TRUE(t.foreground[0].flipH);
  EXPECT_FALSE(t.foreground[0].flipV);
  EXPECT_EQ(t.foreground[0].variant, 2);
  EXPECT_EQ(t.foreground[1].type, lumber);
  EXPECT_EQ(t.foreground[2].type, 0);
  EXPECT_EQ(t.foreground[8].type, lumber);
  EXPECT_EQ(t.background[1].type, moss);
  EXPECT_TRUE(t.background[1].flipV);
  EXPECT_EQ(t.background[8].type, 0);
  EXPECT_EQ(t.foregroundNames[lumber].name.str(), "LUMBER");
  EXPECT_TRUE(t.backgroundNames[moss].wall);

  ASSERT_EQ(t.objects.size(), 2u);
  EXPECT_EQ(t.objects[0].kind, Template::WorldObject);
  EXPECT_EQ(t.objects[0].id, GetResourceID("wo/branch"));
  EXPECT_EQ(t.objects[0].x, 2);
  EXPECT_EQ(t.objects[0].y, 1);
  EXPECT_EQ(t.objects[0].offsetX, -1);
  EXPECT_EQ(t.objects[1].kind, Template::Plant);
  EXPECT_EQ(t.objects[1].sprite, GetResourceID("sprite/wo/plant_fern"));
  // Fluids in cell order, as the reader gives them back.
  ASSERT_EQ(t.fluids.size(), 2u);
  EXPECT_EQ(t.fluids[0].kind, 0);
  EXPECT_EQ(t.fluids[1].kind, 2);
  EXPECT_EQ(t.fluids[1].x, 1);
  ASSERT_EQ(t.elements.size(), 1u);
  EXPECT_EQ(t.elements[0].x, 1.5);
  EXPECT_EQ(t.elements[0].note, "the front door");
}

TEST(TemplateSource, FaultsNameTheFileAndLine) {
  struct Case {
    std::string source;
    const char* where;
    const char* message;
  };
  const Case cases[] = {
      {"fg L LUMBERR\nforeground\nL\nend\n", "t.tpl:1:", "unknown block LUMBERR"},
      {"bg W LUMBER\nforeground\n.\nend\n", "t.tpl:1:", "unknown wall LUMBER"},
      {"fg L LUMBER\nfg L LEAVES\n", "t.tpl:2:", "already given on line 1"},
      {"fg . LUMBER\n", "t.tpl:1:", "'.' is air"},
      {"fg L LUMBER flipX\n", "t.tpl:1:", "unknown cell setting"},
      {"fg L LUMBER\nforeground\nLL\nL\nend\n", "t.tpl:4:", "row of 1 cells in a grid 2 wide"},
      {"foreground\n.\nX.\n", "t.tpl:3:", "row of 2 cells"},
      {"fg L LUMBER\nforeground\nL\n", "t.tpl:2:", "grid without \"end\""},
      {"fg L LUMBER\nforeground\nL\nend\n\nforeground\nL\nend\n", "t.tpl:6:", "second foreground grid"},
      {"foreground\nLx\nend\n", "t.tpl:2:", "'L' has no legend entry"},
      {"anchor 1\n", "t.tpl:1:", "usage: anchor"},
      {"base 0 two\n", "t.tpl:1:", "\"two\" is not a whole number"},
      {"anchor 3 0\nforeground\n..\nend\n", "t.tpl:1:", "anchor outside"},
      {"foreground\n..\nend\nobject wo/branch 0 1\n", "t.tpl:4:", "object outside"},
      {"foreground\n..\nend\nobject wo/branch 0 0 -1 0\n", "t.tpl:4:", "attach point outside"},
      {"object branch 0 0\n", "t.tpl:1:", "starts with \"wo/\""},
      {"foreground\n..\nend\nfluid water 1 0\nfluid lava 1 0\n", "t.tpl:5:", "second fluid"},
      {"fluid tar 0 0\n", "t.tpl:1:", "fluid kind"},
      {"fluid 3 0 0\n", "t.tpl:1:", "fluid kind"},
      // Offsets at the ends of the int range (the sums used to overflow).
      {"base 1 2147483647\nforeground\n..\nend\n", "t.tpl:1:", "base columns outside"},
      {"bounds 1 0 2147483647 1\nforeground\n..\nend\n", "t.tpl:1:", "bounds outside"},
      {"foreground\n..\nend\nobject wo/branch 1 0 2147483647 0\n", "t.tpl:4:", "attach point outside"},
      {"foreground\n..\nend\nobject wo/branch 1 0 0 -2147483648\n", "t.tpl:4:", "attach point outside"},
      // A name with a NUL used to be written whole and read back cut.
      {std::string("foreground\n.\nend\nplant sprite/wo/plant_fern") + '\0' + "x 0 0\n", "t.tpl:4:", "control byte 0"},
      {"name hut\x1b\n", "t.tpl:1:", "control byte 27"},
      {"foreground\n.\nend\nobject wo/door\xff\xff 0 0\n", "t.tpl:4:", "not UTF-8"},
      {"bg W MOSS_WALL\nforeground\n..\nend\nbackground\nW\nend\n", "t.tpl:5:", "not the foreground's size"},
      {"colour red\n", "t.tpl:1:", "unknown directive \"colour\""},
      {"name tree\n", "t.tpl:1:", "no foreground grid"},
  };
  for (const Case& c : cases) {
    Template t;
    std::string error;
    EXPECT_FALSE(ParseTemplateSource(c.source, "t.tpl", t, error)) << c.source;
    EXPECT_EQ(error.rfind(c.where, 0), 0u) << c.source << " -> " << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.source << " -> " << error;
  }
}

void Put(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  test::WriteFileBytes(path, bytes);
}

TEST(TemplateBuild, WritesReadableFilesAndDropsStaleOnes) {
  test::TempFolder folder;
  const fs::path sources = folder.file("src");
  const fs::path package = folder.file("pkg");
  Put(sources / "tree" / "hut.tpl", kHut);
  Put(package / "template" / "old.template", "{}");
  Put(package / "template" / "keep.txt", "x");

  std::vector<std::string> written;
  std::string error;
  ASSERT_TRUE(BuildTemplates(sources.string(), package.string(), written, error)) << error;
  EXPECT_EQ(written, std::vector<std::string>{"tree/hut.template"});
  EXPECT_FALSE(fs::exists(package / "template" / "old.template"));
  EXPECT_TRUE(fs::exists(package / "template" / "keep.txt"));

  TemplateManager manager;
  TemplateHolder t = manager.loadTemplate((package / "template" / "tree" / "hut.template").string(), true);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->name, "hut");
  EXPECT_EQ(t->objects.size(), 2u);

  // A broken source stops the build with its path and line.
  Put(sources / "bad.tpl", "fg L NOPE\n");
  EXPECT_FALSE(BuildTemplates(sources.string(), package.string(), written, error));
  EXPECT_NE(error.find("bad.tpl:1: unknown block NOPE"), std::string::npos) << error;
}

}  // namespace
}  // namespace tq::tools

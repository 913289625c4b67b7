// The HTML dump of a planned region, written into the test's user folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "generator/support/print_fixture.h"
#include "support/capture_logger.h"
#include "support/temp_folder.h"
#include "tq/common/random/crandom.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/framework/worldprint.h"
#include "tq/main/folders.h"
#include "tq/world/region.h"

namespace tq {
namespace {

namespace fs = std::filesystem;

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

class WorldHtml : public test::PrintWorldTest {
 protected:
  // The dumps in the debug folder: world.html and the uniquely named ones.
  std::vector<std::string> dumps() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(GetDebugPath())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(WorldHtml, ASmallRegion) {
  Region region;
  region.name = "Cave <1> & \"co\"";
  region.type = RegionType::Test;
  region.seed = 1234;

  Array2D<BlockData> blocks(10, 20, BlockData());
  auto& graystone = blocks.at(2, 3);
  graystone.foreground = Block(Fg("GRAYSTONE"));
  graystone.background = Block(Wall("BLUESTONE_WALL"));
  blocks.at(3, 3).foreground = Block(Fg("STONE_SLOPE"));
  blocks.at(3, 3).foreground.flipH = true;
  blocks.at(4, 3).foreground = Block(Fg("PLATFORM"));
  blocks.at(2, 2).fluid = true;
  blocks.at(2, 2).fluidKind = 2;
  blocks.at(3, 2).background = Block(Wall("BLUESTONE_WALL"));
  blocks.at(3, 2).fluid = true;

  WorldObjectInfo chest = Object("wo/test_chest", 4, 2);
  chest.text = "say \"hi\" <b>";
  chest.items[0] = RegionWOItem(GetResourceID("item/key_iron"), 2);
  chest.items[3] = RegionWOItem(GetResourceID("item/rope"));
  const std::vector<WorldObjectInfo> objects = {chest, Object("wo/door_internal", 5, 2),
                                                Plant(test::kBluecapPlant, 5, 1), Object("wo/test_plain", 20, 20)};
  const std::vector<DebugLabel> labels = {{4, 1, "#ff0000", "Hi"}, {6, 1, "#00ff00", "<"}, {9, 1, "#fff", "cut"}};

  test::LogCapture log;
  CSrand(77);
  const std::uint32_t cosmetic = CRandState();
  WriteWorldHtml(sf::IntRect(3, 19, 3, 20), region, blocks, objects, labels);
  EXPECT_EQ(CRandState(), cosmetic);

  // A uniquely named dump and its copy under the fixed name.
  const std::vector<std::string> names = dumps();
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], "world.html");
  EXPECT_TRUE(std::regex_match(names[1], std::regex("world_[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}\\.html")))
      << names[1];
  const fs::path folder = GetDebugPath();
  const std::string html = test::ReadFileBytes(folder / names[1]);
  EXPECT_EQ(test::ReadFileBytes(folder / "world.html"), html);
  EXPECT_TRUE(log.contains("Debug world output to " + (folder / "world.html").string()));

  EXPECT_NE(html.find("<p>Region: Cave &lt;1&gt; &amp; &quot;co&quot;&nbsp;&nbsp;&nbsp;Type: RT_TEST&nbsp;&nbsp;&nbsp;"
                      "Seed: 1234&nbsp;&nbsp;&nbsp;Mode: Everything&nbsp;&nbsp;&nbsp;</p>"),
            std::string::npos);
  EXPECT_EQ(html.rfind("</table></div>\n</body></html>\n"), html.size() - 30);

  // Crop: content reaches row 3, so rows 10 down to 0; columns 1 .. 7.
  EXPECT_EQ(Count(html, "<col width = \"10px\"/>"), 7);
  EXPECT_EQ(Count(html, "<tr>"), 11);
  EXPECT_EQ(Count(html, "</tr>\n"), 11);
  EXPECT_EQ(html.find("(0,"), std::string::npos);
  EXPECT_EQ(html.find("(8,"), std::string::npos);
  EXPECT_EQ(html.find(",11)"), std::string::npos);
  EXPECT_NE(html.find("<tr><td class=\"air \"><span class=\"cell-contents \" title=\"(1,10) \">&nbsp;</span></td>"),
            std::string::npos);

  const std::string cells[] = {
      "<td class=\"graystone wall bluestone_wall \"><span class=\"cell-contents \" "
      "title=\"(2,3) graystone bluestone_wall\">&#9608;</span></td>",
      "<td class=\"stone \"><span class=\"cell-contents cell-slope \" title=\"(3,3) stone \">&#9699;</span></td>",
      "<td class=\"platform \"><span class=\"cell-contents \" title=\"(4,3) platform \">-</span></td>",
      "<td class=\"air lava \"><span class=\"cell-contents \" title=\"(2,2) fluid_Fluid_2 \">&#9618;</span></td>",
      "<td class=\"wall bluestone_wall water \"><span class=\"cell-contents \" "
      "title=\"(3,2) bluestone_wall fluid_Fluid_0 \">&#9618;</span></td>",
      "<td class=\"air \"><span class=\"cell-contents\" style=\"color: #f7e26b\" title=\"(4,2)  wo/test_chest "
      "{say &quot;hi&quot; &lt;b&gt;} (item/key_iron(2), item/rope)\">$</span></td>",
      "<td class=\"air \"><span class=\"cell-contents\" style=\"color: #f7e26b\" "
      "title=\"(5,2)  wo/door_internal\">&diams;</span></td>",
      // Labels: over the bluecap plant, escaped, and cut at the crop.
      "<td class=\"air \"><span class=\"cell-contents\" style=\"color: #ff0000\">H</span></td>"
      "<td class=\"air \"><span class=\"cell-contents\" style=\"color: #ff0000\">i</span></td>"
      "<td class=\"air \"><span class=\"cell-contents\" style=\"color: #00ff00\">&lt;</span></td>",
  };
  for (const std::string& cell : cells) EXPECT_NE(html.find(cell), std::string::npos) << cell;
  EXPECT_EQ(html.find("bluecap"), std::string::npos);
  EXPECT_EQ(html.find("cut"), std::string::npos);

  // A second dump gets a name of its own.
  WriteWorldHtml(sf::IntRect(3, 19, 3, 20), region, blocks, objects, labels);
  EXPECT_EQ(dumps().size(), 3u);
}

TEST_F(WorldHtml, ObjectGlyphs) {
  WorldObjectInfo removed = Object("wo/test_plain", 0, 0);
  removed.kind = WorldObjectType::Bridge;
  struct Case {
    WorldObjectInfo object;
    const char* colour;
    const char* glyph;
  };
  const Case cases[] = {
      {Object("wo/door_internal_moss_cave", 0, 0), "#f7e26b", "&diams;"},
      {Object("wo/signpost", 0, 0), "#f7e26b", "&diams;"},
      {Object("wo/glow_wyrm", 0, 0), "#31a2f2", "g"},
      {Object("wo/plant_bluecap_side", 0, 0), "#31a2f2", "v"},
      {Object("wo/stone", 0, 0), "#cccccc", "."},
      {Object("wo/torch", 0, 0), "#f7e26b", "*"},
      {Object("wo/torch_wall", 0, 0), "#f7e26b", "*"},
      {Object("wo/crag_spike", 0, 0), "#cccccc", "^"},
      {Object("wo/spike_bone", 0, 0), "#cccccc", "^"},
      {Object("wo/brass_spikes_small", 0, 0), "#cccccc", "^"},
      {Object("wo/test_deco", 0, 0), "#44891a", "o"},
      {Object("wo/test_idoor", 0, 0), "#44891a", "o"},
      {Object("wo/test_plain", 0, 0), "#697175", "+"},
      {Object("wo/test_moonstone", 0, 0), "#697175", "+"},
      {Object("wo/test_door", 0, 0), "#697175", "|"},
      {Object("wo/test_chest", 0, 0), "#f7e26b", "$"},
      {Object("wo/not_in_the_table", 0, 0), "#f7e26b", "?"},
      {Plant(test::kLunarbudsPlant, 0, 0), "#cccccc", "&clubs;"},
      {Plant(test::kBluecapPlant, 0, 0), "#31a2f2", "&clubs;"},
      {Plant(test::kOtherPlant, 0, 0), "#44891a", "&clubs;"},
      {removed, "#ff00ff", "&#9632;"},
  };
  for (const Case& c : cases) {
    const auto [colour, glyph] = WorldObjectHtmlGlyph(c.object);
    EXPECT_EQ(colour, c.colour) << GetResourceName(c.object.type);
    EXPECT_EQ(glyph, c.glyph) << GetResourceName(c.object.type);
  }
}

TEST_F(WorldHtml, FailuresToWriteAreWarnings) {
  // A file where the debug folder should be.
  test::WriteFileBytes(fs::path(GetDebugPath()), "in the way");
  Region region;
  region.type = RegionType::Test;
  Array2D<BlockData> blocks(2, 2, BlockData());
  test::LogCapture log;
  EXPECT_NO_THROW(WriteWorldHtml(sf::IntRect(0, 1, 2, 2), region, blocks, {}, {}));
  EXPECT_GE(log.count("!WARN"), 2) << ::testing::PrintToString(log.lines());
  EXPECT_TRUE(log.contains("Debug world output to"));
}

}  // namespace
}  // namespace tq

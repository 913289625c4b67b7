// The HTML dump of a generated region: one table cell per block, with a title
// naming its blocks and objects, written to the user folder's debug folder.

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "tq/common/log.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/framework/worldprint.h"
#include "tq/generator/framework/worldprint_objects.h"
#include "tq/main/folders.h"
#include "tq/platform/atomicfile.h"
#include "tq/system/resources/plantmanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/region.h"
#include "tq/world/regiontype.h"

namespace tq {

namespace {

constexpr const char* kStyleSheet = R"css(
table, caption, tbody, tfoot, thead, tr, th, td, col, colgroup {
  display: block; margin: 0; padding: 0; border: 0; text-align: left; font-size: 18px; white-space: nowrap;
}
html { box-sizing: border-box; }
*, *:before, *:after { box-sizing: inherit; }
body { background: black; color: white; font-size: 16px; font-family: "Consolas", monospace; }
table { table-layout: fixed; margin: 0 auto; }
tr { height: 10px; }
td { display: inline-block; width: 10px; height: 10px; color: #697175; overflow: hidden; }
.cell-contents { position: relative; top: -7px; }
.cell-slope { position: relative; left: -2px; }
.air { background-color: black; }
.wall { background-color: #1b2632; }
.indestructium { color: #39485b; }
.water { color: #245aef; }
.lava { color: #fff700; }
.cobweb { color: #cccccc; }
.weaver_egg, .weaver_egg_big { color: #e06f8b; }
.leaves, .vine, .hanging_moss { color: #123119; }
.lumber, .roots, .roots_end, .branch, .soil { color: #475120; }
.husk, .snow_grass { color: #27c1a7; }
.stone, .stone_w_lichen, .stalactite, .snake_stone, .snake_stone_platform { color: #495155; }
.granite, .dun_ore { color: #443c36; }
.sand, .gold_block, .gold_block_2, .gold_decorative, .gold_floor, .gold_roof { color: #f7b080; }
.mudstone, .clay { color: #59685b; }
.moss, .moss_platform { color: #44891a; }
.snow, .snow_cover { color: #ffffff; }
.vulcanite { color: #a99b96; }
.hearth { color: #da4200; }
.warp { color: #ce5994; }
.iron_ore, .gold_ore, .coal, .silver_ore, .jade_ore, .salt_ore { color: #f7e26b; }
.ice, .ice_solid, .ice_stalactite, .ice_stalagmite, .glass { color: #31a2f2; }
.wyrmroot { color: #586526; }
.tangledroot { color: #826c38; }
.ladder, .platform, .wood_beam, .wood_beam_dark, .wood_lattice, .wood_railing, .wood_planks,
.wood_planks_decorative, .wood_planks_decorative_2 { color: #9a7f3d; }
.graystone, .graystone_big_1, .graystone_big_2, .graystone_big_3, .graystone_big_4, .graystone_arch { color: #697175; }
.graystone_decorative { color: #596195; }
.graystone_step, .graystone_floor, .graystone_floor_edge { color: #606060; }
.graystone_slope4_east { color: #787983; }
.stone_brick, .stone_brick_big, .stone_floor, .stone_block_1, .stone_block_2, .stone_block_3,
.stone_block_4 { color: #9d9d9d; }
.bluestone_decorative, .bluestone_gold_decorative, .bluestone_brick, .bluestone_brick_big,
.bluestone_big_1 { color: #245aef; }
.clay_wall { background-color: #2d2926; }
.clay_wall_patchy { background-color: #25221f; }
.clay_wall_really_patchy { background-color: #1f1d1b; }
.clay_vine_wall { background-color: #201826; }
.bluestone_wall, .bluestone_wide_wall { background-color: #0b192f; }
.gold_wall { background-color: #6d4830; }
.gold_wall_decorative { background-color: #693a2d; }
.vine_wall, .clay_vine_wall_dense { background-color: #2b2632; }
.vulcanite_wall { background-color: #5f5c5b; }
.hearth_wall { background-color: #963206; }
.warp_wall { background-color: #862456; }
.moss_wall { background-color: #0b2042; }
)css";

std::string EscapeHtml(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

// "xxxx-xxxx-xxxx-xxxx" in hexadecimal digits. Drawn from the system's
// entropy source: the game's own random sources must stay untouched.
std::string UniqueName() {
  static const char kDigits[] = "0123456789abcdef";
  std::random_device device;
  std::string name;
  for (int group = 0; group < 4; ++group) {
    if (group > 0) name += '-';
    const unsigned bits = device();
    for (int k = 0; k < 4; ++k) name += kDigits[(bits >> (4 * k)) & 15u];
  }
  return name;
}

// The part of a block's list name after the last '/'.
std::string BlockName(std::uint16_t type, bool foreground) {
  const std::string& name = GetBlockInfo(type, foreground).specName;
  return name.substr(name.rfind('/') + 1);
}

void AddFluid(const BlockData& cell, bool leadingSpace, std::string& classes, std::string& title,
              std::string& glyph) {
  if (!cell.fluid) return;
  classes += cell.fluidKind == 2 ? "lava " : "water ";
  title += leadingSpace ? " fluid_" : "fluid_";
  title += "Fluid_" + std::to_string(cell.fluidKind) + " ";
  glyph = "&#9618;";
}

std::string ObjectTitle(const WorldObjectInfo& object) {
  std::string title;
  switch (object.kind) {
    case WorldObjectType::WorldObject: {
      title += " " + GetResourceName(object.type);
      if (!object.text.empty()) title += " {" + object.text + "}";
      std::string items;
      for (const RegionWOItem& item : object.items) {
        if (item.kind == 0) continue;
        if (!items.empty()) items += ", ";
        items += DescribeRegionWOItem(item);
      }
      if (!items.empty()) title += " (" + items + ")";
      break;
    }
    case WorldObjectType::Plant: {
      const PlantInfo* plant = GetPlantInfo(static_cast<int>(object.plant.value));
      title += " " + (plant != nullptr ? plant->desc : GetResourceName(object.plant));
      break;
    }
    default:
      title += "Unknown wo.type=" + std::to_string(static_cast<int>(object.kind));
  }
  return title;
}

struct LabelCell {
  int label = -1;
  int character = 0;
};

void WriteCell(int x, int y, const BlockData& cell, const WorldObjectInfo* object, const DebugLabel* label,
               char labelCharacter, std::string& out) {
  std::string classes;
  std::string slopeClasses;
  std::string title = "(" + std::to_string(x) + "," + std::to_string(y) + ") ";
  std::string glyph = "&nbsp;";

  const Block& foreground = cell.foreground;
  if (foreground != Block()) {
    const std::string name = BlockName(ResolveSlopedBlock(foreground.type), true);
    classes += name + " ";
    title += name + " ";
    const BlockInfo& info = GetBlockInfo(foreground.type, true);
    if (info.isSloped()) {
      if (!foreground.flipH) glyph = foreground.flipV ? "&#9701;" : "&#9698;";
      else glyph = foreground.flipV ? "&#9700;" : "&#9699;";
      slopeClasses += "cell-slope ";
    } else if (info.collision == COLLISION_TYPE_PLATFORM || info.collision == COLLISION_TYPE_LADDER || info.isCover) {
      glyph = "-";
    } else {
      glyph = "&#9608;";
    }
  }
  if (cell.background != Block()) {
    const std::string name = BlockName(cell.background.type, false);
    classes += "wall " + name + " ";
    title += name;
    AddFluid(cell, true, classes, title, glyph);
  } else if (foreground == Block()) {
    classes += "air ";
    AddFluid(cell, false, classes, title, glyph);
  }

  out += "<td class=\"" + EscapeHtml(classes) + "\">";
  if (label != nullptr) {
    out += "<span class=\"cell-contents\" style=\"color: " + EscapeHtml(label->colour) + "\">";
    out += EscapeHtml(std::string(1, labelCharacter));
    out += "</span>";
  } else if (object != nullptr) {
    if (object->kind != WorldObjectType::Removed) {
      const auto [colour, objectGlyph] = WorldObjectHtmlGlyph(*object);
      out += "<span class=\"cell-contents\" style=\"color: " + colour + "\" title=\"" +
             EscapeHtml(title + ObjectTitle(*object)) + "\">" + objectGlyph + "</span>";
    }
  } else {
    out += "<span class=\"cell-contents " + EscapeHtml(slopeClasses) + "\" title=\"" + EscapeHtml(title) + "\">" +
           glyph + "</span>";
  }
  out += "</td>";
}

// The first row (from the top) that holds a block, a wall or an object, plus
// one; the grid's height when there is none.
int ContentTop(const Array2D<BlockData>& blocks, const Array2D<int>& objectAt) {
  for (int y = blocks.height() - 1; y >= 0; --y) {
    for (int x = 0; x < blocks.width(); ++x) {
      const BlockData& cell = blocks.at(x, y);
      if (cell.foreground != Block() || cell.background != Block() || objectAt.at(x, y) != -1) return y + 1;
    }
  }
  return blocks.height();
}

std::string BuildHtml(const sf::IntRect& view, const Region& region, const Array2D<BlockData>& blocks,
                      const std::vector<WorldObjectInfo>& objects, const std::vector<DebugLabel>& labels) {
  const int width = blocks.width();
  const int height = blocks.height();

  std::string out = "<html>\n<style>";
  out += kStyleSheet;
  out += "</style>\n<body>\n<div id=\"outer\">\n<p>";
  const std::pair<const char*, std::string> entries[] = {
      {"Region", region.name},
      {"Type", RegionTypeToString(region.type)},
      {"Seed", std::to_string(region.seed)},
      {"Mode", "Everything"},
  };
  for (const auto& [key, value] : entries) out += std::string(key) + ": " + EscapeHtml(value) + "&nbsp;&nbsp;&nbsp;";
  out += "</p>\n";

  Array2D<int> objectAt(width, height, -1);
  for (std::size_t i = 0; i < objects.size(); ++i) {
    if (objectAt.inBounds(objects[i].x, objects[i].y)) objectAt.at(objects[i].x, objects[i].y) = static_cast<int>(i);
  }
  Array2D<LabelCell> labelAt(width, height, LabelCell());
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const DebugLabel& label = labels[i];
    for (std::size_t k = 0; k < label.text.size(); ++k) {
      const int x = label.x + static_cast<int>(k);
      if (labelAt.inBounds(x, label.y)) labelAt.at(x, label.y) = LabelCell{static_cast<int>(i), static_cast<int>(k)};
    }
  }

  const int top = ContentTop(blocks, objectAt);
  const int firstColumn = std::clamp(std::max(view.left, 0) - 2, 0, width);
  const int endColumn = std::clamp(std::min(view.left + view.width, width) + 2, 0, width);
  const int endRow = std::clamp(std::min({top + 5, view.top, height}) + 2, 0, height);
  const int lastRow = std::clamp(std::max(view.top - view.height, 0) - 2, 0, height);

  out += "<table>";
  for (int x = firstColumn; x < endColumn; ++x) out += "<col width = \"10px\"/>";
  for (int y = endRow - 1; y >= lastRow; --y) {
    out += "<tr>";
    for (int x = firstColumn; x < endColumn; ++x) {
      const LabelCell labelCell = labelAt.at(x, y);
      const DebugLabel* label = labelCell.label >= 0 ? &labels[static_cast<std::size_t>(labelCell.label)] : nullptr;
      const char character = label != nullptr ? label->text[static_cast<std::size_t>(labelCell.character)] : ' ';
      const int index = objectAt.at(x, y);
      const WorldObjectInfo* object = index >= 0 ? &objects[static_cast<std::size_t>(index)] : nullptr;
      WriteCell(x, y, blocks.at(x, y), object, label, character, out);
    }
    out += "</tr>\n";
  }
  out += "</table></div>\n";
  out += "</body></html>\n";
  return out;
}

}  // namespace

std::pair<std::string, std::string> WorldObjectHtmlGlyph(const WorldObjectInfo& object) {
  switch (object.kind) {
    case WorldObjectType::WorldObject:
      break;
    case WorldObjectType::Plant:
      switch (ClassifyPlant(static_cast<int>(object.plant.value))) {
        case PlantSpecies::Lunarbuds: return {"#cccccc", "&clubs;"};
        case PlantSpecies::Bluecap: return {"#31a2f2", "&clubs;"};
        case PlantSpecies::Other: break;
      }
      return {"#44891a", "&clubs;"};
    default:
      return {"#ff00ff", "&#9632;"};
  }
  switch (FindNamedObject(object.type)) {
    case NamedObject::DoorOrSign: return {"#f7e26b", "&diams;"};
    case NamedObject::GlowWyrm: return {"#31a2f2", "g"};
    case NamedObject::BluecapSide: return {"#31a2f2", "v"};
    case NamedObject::Stone: return {"#cccccc", "."};
    case NamedObject::Torch:
    case NamedObject::TorchWall: return {"#f7e26b", "*"};
    case NamedObject::Spike: return {"#cccccc", "^"};
    case NamedObject::None: break;
  }
  int doorSize = 1;
  switch (ClassifyByTable(object.type, doorSize)) {
    case TableObject::WallAttached: return {"#44891a", "o"};
    case TableObject::Plain: return {"#697175", "+"};
    case TableObject::VerticalDoor: return {"#697175", "|"};
    case TableObject::Special: return {"#f7e26b", "$"};
    case TableObject::Unknown: break;
  }
  return {"#f7e26b", "?"};
}

void WriteWorldHtml(const sf::IntRect& view, const Region& region, const Array2D<BlockData>& blocks,
                    const std::vector<WorldObjectInfo>& objects, const std::vector<DebugLabel>& labels) {
  namespace fs = std::filesystem;
  const std::string html = BuildHtml(view, region, blocks, objects, labels);

  const fs::path folder = GetDebugPath();
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) TQ_LOG(WARN) << "Couldn't make the debug folder " << folder.string() << ": " << ec.message();

  const std::string uniquePath = (folder / ("world_" + UniqueName() + ".html")).string();
  std::string error;
  if (!platform::WriteFileAtomically(uniquePath, html, &error)) {
    TQ_LOG(WARN) << "Couldn't write " << uniquePath << ": " << error;
  }

  // The latest dump also goes under a fixed name, for a browser tab to reload.
  const std::string latestPath = (folder / "world.html").string();
  TQ_LOG(INFO) << "Debug world output to " << latestPath;
  if (!platform::WriteFileAtomically(latestPath, html, &error)) {
    TQ_LOG(WARN) << "Couldn't write " << latestPath << ": " << error;
  }
}

}  // namespace tq

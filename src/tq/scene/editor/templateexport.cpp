// The editor's template export: every object element becomes a template file
// in the save's export folder, cut from the running region (blocks, walls,
// world objects, fluid sources, anchors), and is read back at once so the
// templates tool can stamp it.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include <SFML/System/Vector2.hpp>

#include "tq/common/log.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/worldobject.h"
#include "tq/game/gameservices.h"
#include "tq/scene/editor/editorwindow.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/system/resources/plantmanager.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/system/resources/templatewriter.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/blockdatabase.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"

namespace tq {

namespace {

namespace fs = std::filesystem;

std::string TemplateName(const std::string& name) { return ReplaceUnsafeNameCharacters(name); }

// The object's area: columns left..right and rows bottom..top.
struct Area {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  int w() const { return right - left + 1; }
  int h() const { return top - bottom + 1; }
};

Area AreaOf(const EditorElement& e) {
  const double x = e.mRect[0];
  const double y = e.mRect[1];
  Area a;
  a.left = static_cast<int>(std::floor(x));
  a.right = static_cast<int>(std::floor(x + e.mRect[2]));
  a.top = static_cast<int>(std::floor(y));
  a.bottom = static_cast<int>(std::floor(y - e.mRect[3]));
  return a;
}

// The element's rectangle grown by one block on every side.
bool InCapture(const EditorElement& e, double px, double py) {
  const double x = e.mRect[0];
  const double y = e.mRect[1];
  const double w = e.mRect[2];
  const double h = e.mRect[3];
  return x - 1.0 <= px && px < x + w + 1.0 && y - h - 1.0 < py && py <= y + 1.0;
}

bool InsideArea(int column, int row, const Area& a) { return column >= 0 && column < a.w() && row >= 0 && row < a.h(); }

Block WorldBlock(const World& world, int x, int y, bool foreground) {
  // Negative cells wrap far outside the world, which reads them as air.
  const auto ux = static_cast<std::uint32_t>(x);
  const auto uy = static_cast<std::uint32_t>(y);
  return foreground ? world.getBlock(ux, uy) : world.getBackgroundBlock(ux, uy);
}

// Names the ids the cells use from this build's list.
void NameIds(const std::set<std::uint16_t>& ids, std::span<const char* const> list, bool wall,
             std::vector<Template::BlockName>& names) {
  for (const std::uint16_t id : ids) {
    // An id past the list stays unnamed: the writer refuses the template.
    if (static_cast<std::size_t>(id) > list.size()) continue;
    Template::BlockName& entry = names[id];
    entry.present = true;
    entry.name = list[id - 1u];
    entry.id = id;
    entry.wall = wall;
  }
}

// The base run in the anchor's row: the solid stretch through the anchor
// cell, or the anchor's neighbours when it stands in the air.
void BaseRun(const Area& area, int ax, int ay, Template& t) {
  sf::Vector2i aLeft(ax, ay);
  sf::Vector2i aRight(ax, ay);
  if (!IsSolidForBase(ax, ay)) {
    aLeft.x = ax - 1;
    aRight.x = ax + 1;
  }
  if (IsSolidForBase(aLeft.x, ay)) {
    while (aLeft.x > area.left && IsSolidForBase(aLeft.x, ay)) --aLeft.x;
  }
  if (IsSolidForBase(aRight.x, ay)) {
    while (aRight.x < area.right && IsSolidForBase(aRight.x, ay)) ++aRight.x;
  }
  aLeft.x = std::max(aLeft.x, area.left);
  aRight.x = std::min(aRight.x, area.right);
  TQ_CHECK(aLeft.x <= aRight.x);
  t.baseX = aLeft.x - area.left;
  t.baseW = aRight.x - aLeft.x + 1;
}

// The world objects and plants whose cell, or else whose anchor cell, lies
// in the capture rectangle, in component storage order.
void CaptureObjects(const EditorElement& element, const Area& area, Template& t) {
  if (gCore->entitySystem == nullptr) return;
  for (WorldObject& object : gCore->entitySystem->getComponentArray<WorldObject>()) {
    if (object.id == InvalidComponentID) continue;
    Template::Object entry;
    if (object.isPlant) {
      const PlantInfo* pi = GetPlantInfo(static_cast<int>(object.plantId));
      TQ_CHECK(pi != nullptr);
      entry.kind = Template::Plant;
    } else if (object.type != ResourceID()) {
      const WOInfo* wi = FindWOInfo(object.type);
      TQ_CHECK(wi != nullptr);
      entry.kind = Template::WorldObject;
      entry.id = wi->id;
    } else {
      continue;  // items, traps, debris: not template objects
    }
    const int x = static_cast<int>(object.x);
    const int y = static_cast<int>(object.y);
    const int ax = static_cast<int>(object.attachX);
    const int ay = static_cast<int>(object.attachY);
    if (!InCapture(element, x + 0.5, y + 0.5) && !InCapture(element, ax + 0.5, ay + 0.5)) continue;

    // Offsets in the file's terms: columns from the left, rows up from the
    // bottom row.
    const int column = x - area.left;
    const int row = y - area.bottom;
    const int anchorColumn = ax - area.left;
    const int anchorRow = ay - area.bottom;
    if (!InsideArea(column, row, area) || !InsideArea(anchorColumn, anchorRow, area)) {
      // The template reader drops such an object; say so now.
      TQ_LOG(WARN) << "Object " << GetResourceName(object.type != ResourceID() ? object.type : object.spriteMap)
                   << " at " << column << "," << row << " or its anchor lies outside template " << t.name
                   << ": left out";
      continue;
    }
    entry.sprite = object.spriteMap;
    entry.x = column;
    entry.y = area.h() - row - 1;
    entry.offsetX = anchorColumn - column;
    entry.offsetY = anchorRow - row;
    entry.message = object.text.str();
    t.objects.push_back(entry);
  }
}

// Every cell's source flag and fluid kind, as the file keeps them (a cell
// without fluid reads as the empty cell: 0, 0); the sources also go to the
// template. Only sources count: flowing fluid is not kept by a template.
std::string CaptureFluids(const Area& area, Template& t) {
  if (gCore->fluidManager == nullptr) return {};
  const FluidManager& fluids = *gCore->fluidManager;
  std::string cells;
  cells.reserve(static_cast<std::size_t>(area.w()) * static_cast<std::size_t>(area.h()) * 2);
  for (int r = 0; r < area.h(); ++r) {
    const int cy = area.top - r;
    for (int c = 0; c < area.w(); ++c) {
      const FluidCell& cell = fluids.getCell(area.left + c, cy);
      cells.push_back(static_cast<char>(cell.isSource ? 1 : 0));
      cells.push_back(static_cast<char>(cell.type));
      if (cell.isSource) t.fluids.push_back({cell.type, r, c});
    }
  }
  return cells;
}

// Removes what the folder holds (sub-folders only when empty), or makes it.
bool PrepareExportFolder(const fs::path& folder) {
  std::error_code ec;
  if (fs::exists(folder, ec)) {
    fs::directory_iterator it(folder, ec);
    const fs::directory_iterator end;
    while (!ec && it != end) {
      // Each removal overwrites the error of the one before: only a failure
      // of the last removal, or of the walk, is reported.
      fs::remove(it->path(), ec);
      std::error_code walk;
      it.increment(walk);
      if (walk) {
        ec = walk;
        break;
      }
      if (it != end) ec.clear();
    }
    if (ec) TQ_LOG(WARN) << "boost::filesystem warning: " << ec.message();
    return true;
  }
  fs::create_directories(folder, ec);
  if (ec) {
    TQ_LOG(WARN) << "Couldn't create export directory " << folder.string() << ". Reason: " << ec.message();
    return false;
  }
  return true;
}

}  // namespace

bool IsSolidForBase(int x, int y) {
  if (gCore == nullptr || gCore->world == nullptr) return false;
  // The world reads cells outside its inner chunks as air.
  const Block block = WorldBlock(*gCore->world, x, y, true);
  static const std::uint16_t forceAir = FindForegroundBlockId("FORCE_AIR");
  if (block.type == 0 || block.type == forceAir) return false;
  return GetBlockInfo(block.type, true).isSolid();
}

bool RegionScene::exportTemplate() {
  // Object names must be unique once made safe for file names.
  std::map<std::string, int> objectNames;
  for (const EditorElement& e : mEditorElements) {
    if (e.mKind != EEK_OBJECT) continue;
    if (!objectNames.emplace(TemplateName(e.mName), 0).second) {
      TQ_LOG(WARN) << "Multiple objects named " << e.mName;
      TQ_LOG(WARN) << "You must rename them!";
      return false;
    }
  }
  // At most one anchor per object.
  std::set<std::string> anchors;
  for (const EditorElement& e : mEditorElements) {
    if (e.mKind != EEK_ANCHOR) continue;
    const std::string name = TemplateName(e.mName);
    if (objectNames.count(name) == 0) continue;
    if (!anchors.insert(name).second) {
      TQ_LOG(WARN) << "Multiple anchors found for object " << e.mName;
      return false;
    }
  }

  mExportedTemplates.clear();

  // Without a save file the folder would be "export" under the working
  // folder, whose contents the export clears.
  if (mGame == nullptr || mGame->getSavePath().empty()) {
    TQ_LOG(WARN) << "Couldn't create export directory: there is no save file";
    return false;
  }
  const fs::path save(mGame->getSavePath());
  const fs::path folder = save.parent_path() / "export" / save.stem();
  if (!PrepareExportFolder(folder)) return false;

  const World* world = gCore != nullptr ? gCore->world : nullptr;
  for (const EditorElement& object : mEditorElements) {
    if (object.mKind != EEK_OBJECT || world == nullptr) continue;
    const Area area = AreaOf(object);
    Template t;
    t.version = 1;
    t.blockDbVersion = kTemplateBlockDbVersion;
    t.name = TemplateName(object.mName);
    t.note = object.mNote;
    t.w = area.w();
    t.h = area.h();

    // The anchor: the bottom row's middle, unless the object has an anchor
    // element of its own; other anchors in reach become elements.
    int ax = static_cast<int>(std::trunc(object.mRect[0] + object.mRect[2] / 2.0));
    int ay = area.bottom;
    for (const EditorElement& e : mEditorElements) {
      if (e.mKind != EEK_ANCHOR) continue;
      const std::string name = TemplateName(e.mName);
      if (name == t.name) {
        ax = static_cast<int>(std::trunc(e.mPoint[0]));
        ay = static_cast<int>(std::floor(e.mPoint[1]));
      } else if (InCapture(object, e.mPoint[0], e.mPoint[1])) {
        Template::Element element;
        element.kind = 1;
        element.name = name.substr(0, static_cast<std::size_t>(decltype(element.name)::capacity));
        element.note = e.mNote;
        element.x = e.mPoint[0] - area.left;
        element.y = e.mPoint[1] - area.bottom;
        t.elements.push_back(element);
      }
    }
    // An anchor placed outside the area has no base run and no cell in the
    // template: the export fails rather than the game.
    if (!InsideArea(ax - area.left, ay - area.bottom, area)) {
      TQ_LOG(WARN) << "The anchor of " << t.name << " lies outside the template";
      return false;
    }
    t.anchorX = ax - area.left;
    t.anchorY = t.h - (ay - area.bottom) - 1;

    BaseRun(area, ax, ay, t);

    t.hardW = 1;
    for (const EditorElement& e : mEditorElements) {
      if (e.mKind != EEK_HARD_BOUNDS || TemplateName(e.mName) != t.name) continue;
      // Bounds reaching past the area (the editor insets them by half a
      // block, which can round past its top) are cut to it.
      const int x0 = std::max(static_cast<int>(std::floor(e.mRect[0])), area.left);
      const int y0 = std::min(static_cast<int>(std::ceil(e.mRect[1])), area.top);
      const int x1 = std::min(static_cast<int>(std::ceil(e.mRect[0] + e.mRect[2])), area.right + 1);
      const int y1 = std::max(static_cast<int>(std::floor(e.mRect[1] - e.mRect[3])), area.bottom - 1);
      if (x1 - x0 != 0 && y0 - y1 != 0) {
        const int column = x0 - area.left;
        const int row = y0 - area.bottom;
        if (InsideArea(column, row, area) && x1 > x0 && y0 > y1) {
          t.hardBounds = sf::IntRect(column, t.h - row - 1, x1 - x0, y0 - y1);
        } else {
          // The template reader refuses bounds that start outside the area.
          TQ_LOG(WARN) << "Hard bounds of " << t.name << " lie outside the template: left out";
        }
      }
      break;
    }

    // The cells, top row first, each row left to right.
    const std::size_t cells = static_cast<std::size_t>(t.w) * static_cast<std::size_t>(t.h);
    t.foreground.assign(cells, TemplateBlock());
    if (object.mExportBackground) t.background.assign(cells, TemplateBlock());
    std::set<std::uint16_t> fgIds;
    std::set<std::uint16_t> bgIds;
    bool hasBlocks = false;
    for (int r = 0; r < t.h; ++r) {
      for (int c = 0; c < t.w; ++c) {
        const std::size_t i = static_cast<std::size_t>(r) * static_cast<std::size_t>(t.w) + c;
        const Block fg = WorldBlock(*world, area.left + c, area.top - r, true);
        const Block bg = WorldBlock(*world, area.left + c, area.top - r, false);
        t.foreground[i] = fg;
        if (fg.type != 0) fgIds.insert(fg.type);
        if (object.mExportBackground) {
          t.background[i] = bg;
          if (bg.type != 0) bgIds.insert(bg.type);
        }
        // Walls count even when they are left out.
        if (fg.type != 0 || bg.type != 0) hasBlocks = true;
      }
    }
    const int largestFg = fgIds.empty() ? 0 : *fgIds.rbegin();
    const int largestBg = bgIds.empty() ? 0 : *bgIds.rbegin();
    t.nameCount = std::max(largestFg, largestBg) + 1;
    t.foregroundNames.assign(static_cast<std::size_t>(t.nameCount), Template::BlockName());
    t.backgroundNames.assign(static_cast<std::size_t>(t.nameCount), Template::BlockName());
    NameIds(fgIds, ForegroundBlockNames(), false, t.foregroundNames);
    NameIds(bgIds, WallBlockNames(), true, t.backgroundNames);

    CaptureObjects(object, area, t);
    const std::string fluidCells = CaptureFluids(area, t);

    // Written to a temporary file and renamed, so a failed write is seen and
    // leaves no half file.
    const fs::path file = folder / (t.name + ".template");
    std::string error;
    if (!WriteTemplateFile(t, file.string(), error, hasBlocks, fluidCells)) {
      TQ_LOG(WARN) << "Couldn't export template " << t.name << ": " << error;
      return false;
    }

    if (gCore->templateManager != nullptr) {
      TemplateHolder back = gCore->templateManager->loadTemplate(file.string(), true);
      if (back) {
        gCore->templateManager->resolveIds(*back);
        mExportedTemplates.push_back(std::move(back));
      }
    }
  }
  return true;
}

}  // namespace tq

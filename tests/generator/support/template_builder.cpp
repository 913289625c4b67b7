#include "generator/support/template_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <typeinfo>
#include <utility>

#include "tq/common/data/resourceid.h"
#include "tq/system/core/core.h"
#include "tq/system/resources/resourcemanager.h"
#include "tq/world/blockdatabase.h"

namespace tq::test {

namespace {

// Fills one layer and its name table from the rows and the legend.
void BuildLayer(const std::vector<std::string>& rows, const std::map<char, std::string>& legend, bool wall, int w,
                std::vector<TemplateBlock>& cells, std::vector<Template::BlockName>& names) {
  if (rows.empty()) return;
  names.assign(1, Template::BlockName{});
  std::map<char, std::uint16_t> indexOf;
  cells.assign(static_cast<std::size_t>(w) * rows.size(), TemplateBlock());
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      const auto entry = legend.find(rows[r][c]);
      if (entry == legend.end()) continue;
      auto [it, added] = indexOf.emplace(entry->first, static_cast<std::uint16_t>(names.size()));
      if (added) {
        Template::BlockName name;
        name.present = true;
        name.name = entry->second.c_str();
        name.wall = wall;
        name.id = wall ? FindWallBlockId(entry->second) : FindForegroundBlockId(entry->second);
        names.push_back(name);
      }
      cells[r * static_cast<std::size_t>(w) + c].type = it->second;
    }
  }
}

}  // namespace

Template BuildTemplate(const TemplatePicture& picture) {
  Template t;
  t.name = picture.name;
  t.resourceId = GetResourceID(picture.name);
  t.version = picture.version;
  const auto& shape = picture.foreground.empty() ? picture.background : picture.foreground;
  t.h = static_cast<int>(shape.size());
  for (const auto& row : shape) t.w = std::max(t.w, static_cast<int>(row.size()));
  t.anchorX = picture.anchorX;
  t.anchorY = picture.anchorY;
  t.baseX = picture.baseX;
  t.baseW = picture.baseW;
  t.hardW = t.w;
  t.hardBounds = sf::IntRect(0, 0, t.w, t.h);
  BuildLayer(picture.foreground, picture.blocks, false, t.w, t.foreground, t.foregroundNames);
  BuildLayer(picture.background, picture.walls, true, t.w, t.background, t.backgroundNames);
  return t;
}

Template::Object TemplateObject(const std::string& resourceName, int column, int row, int offsetX, int offsetY) {
  Template::Object object;
  object.kind = Template::WorldObject;
  object.id = GetResourceID(resourceName);
  object.resourceName = resourceName.c_str();
  object.x = column;
  object.y = row;
  object.offsetX = offsetX;
  object.offsetY = offsetY;
  object.resolved = true;
  return object;
}

Template::Element TemplateElement(const char* name, double x, double y) {
  Template::Element element;
  element.kind = 1;
  element.name = name;
  element.x = x;
  element.y = y;
  return element;
}

Template::Object TemplatePlant(ResourceID plant, int column, int row) {
  Template::Object object;
  object.kind = Template::Plant;
  object.id = plant;
  object.x = column;
  object.y = row;
  object.resolved = true;
  return object;
}

const Template& InstallTemplate(Template t) {
  auto* owned = new Template(std::move(t));
  LoadedResource record;
  record.id = owned->resourceId;
  record.classType = &typeid(Template);
  record.object = owned;
  record.name = owned->name.c_str();
  gCore->templateManager->templates[owned->name] = TemplateHolder(owned, [](Template* p) { delete p; });
  EXPECT_TRUE(gCore->resources->insert(record)) << owned->name;
  return *owned;
}

}  // namespace tq::test

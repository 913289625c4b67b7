#include "content/support/template_checks.h"

#include <gtest/gtest.h>

#include "support/capture_logger.h"
#include <vector>

#include "content/support/template_helpers.h"
#include "tq/common/data/resourceid.h"
#include "tq/renderer/sprites/spriteloader.h"
#include "tq/system/resources/plantmanager.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/worldqueries.h"

namespace tq::test {

const Template* ExpectCleanTemplate(const std::string& name) {
  LogCapture log;
  const Template* t = GetTemplate(GetResourceID(name));
  EXPECT_NE(t, nullptr) << name;
  if (t == nullptr) return nullptr;
  EXPECT_TRUE(log.lines().empty()) << name;
  for (const auto* legend : {&t->foregroundNames, &t->backgroundNames}) {
    for (const Template::BlockName& entry : *legend) {
      if (entry.present) {
        EXPECT_NE(entry.id, 0) << name << ": " << entry.name.str();
      }
    }
  }
  for (const Template::Object& o : t->objects) {
    if (o.kind == Template::Plant) {
      // A plant names its sprite; loading turns that into the plant's id.
      EXPECT_NE(GetPlantInfo(static_cast<int>(o.id.value)), nullptr) << name << ": " << GetResourceName(o.sprite);
      continue;
    }
    EXPECT_TRUE(o.resolved && FindWOInfo(o.id) != nullptr) << name << ": " << o.resourceName.str();
  }
  for (const Template::Element& e : t->elements) {
    EXPECT_TRUE(e.x >= 0 && e.x < t->w && e.y >= 0 && e.y < t->h) << name << ": " << e.name.str();
  }
  return t;
}

void ExpectObjectsWithSprites(std::span<const char* const> names) {
  const SpriteLoader* sprites = GetActiveSpriteLoader();
  ASSERT_NE(sprites, nullptr);
  for (const char* name : names) {
    const WOInfo* wo = FindWOInfo(GetResourceID(name));
    ASSERT_NE(wo, nullptr) << name;
    std::vector<ResourceID> own(wo->sprites.begin(), wo->sprites.end());
    if (wo->sprite != ResourceID()) own.push_back(wo->sprite);
    EXPECT_FALSE(own.empty()) << name;
    for (const ResourceID sprite : own) EXPECT_NE(sprites->findSpriteMap(sprite), nullptr) << name;
  }
}

void ExpectObjectsAttachedWithSprites(std::span<const ExpectedAttachment> objects) {
  std::vector<const char*> names;
  for (const ExpectedAttachment& o : objects) {
    names.push_back(o.name);
    const WOInfo* wo = FindWOInfo(GetResourceID(o.name));
    ASSERT_NE(wo, nullptr) << o.name;
    EXPECT_EQ(wo->attachment, o.attachment) << o.name;
  }
  ExpectObjectsWithSprites(names);
}

void ExpectObjectsHeld(const Array2D<BlockData>& grid, const std::vector<WorldObjectInfo>& objects) {
  for (const WorldObjectInfo& o : objects) {
    const std::string name = o.kind == WorldObjectType::Plant ? "a plant" : GetResourceName(o.type);
    SCOPED_TRACE(name + " at " + std::to_string(o.x) + "," + std::to_string(o.y));
    ASSERT_TRUE(grid.inBounds(o.x, o.y));
    EXPECT_FALSE(Solid(grid.at(o.x, o.y))) << "inside a block";
    if (o.kind == WorldObjectType::Plant) {
      EXPECT_TRUE(Solid(grid.at(o.x, o.y - 1)));
      continue;
    }
    const WOInfo* wo = FindWOInfo(o.type);
    ASSERT_NE(wo, nullptr);
    if (wo->attachment == AttachmentType::Wall) {
      EXPECT_NE(grid.at(o.x, o.y).background, Block());
      continue;
    }
    if (wo->attachment == AttachmentType::Floating || wo->attachment == AttachmentType::Internal) continue;
    ASSERT_TRUE(grid.inBounds(o.attachX, o.attachY));
    const sf::Vector2i towards(o.attachX - o.x, o.attachY - o.y);
    EXPECT_TRUE(
        IsValidAttachmentTarget(grid.at(o.x, o.y).foreground, grid.at(o.attachX, o.attachY).foreground, towards))
        << "towards " << towards.x << "," << towards.y;
  }
}

}  // namespace tq::test

#include "content/support/template_checks.h"

#include <gtest/gtest.h>

#include "support/capture_logger.h"
#include <vector>

#include "tq/common/data/resourceid.h"
#include "tq/renderer/sprites/spriteloader.h"
#include "tq/system/resources/womanager.h"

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

}  // namespace tq::test

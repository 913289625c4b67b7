// Composite sprite definitions: JSON files of the kind "comp" whose parts each
// name a sprite map and hang on a pivot of their parent part.

#include <cmath>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include <json/json.h>

#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/common/log.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/data/resourceref.h"
#include "tq/renderer/sprites/spriteloader.h"
#include "tq/world/blockmanager.h"

namespace tq {

namespace {

constexpr std::size_t kMaxPartNameLength = 31;
constexpr const char* kDefinitionLabel = "csprite";

void ReadRect(const Dictionary& properties, const char* key, bool& has, CompositeSprite::Rect& rect) {
  if (!properties.has(key)) return;
  const Dictionary r = properties.getDictionary(key);
  rect.x = r.get<int>("x", 0);
  rect.y = r.get<int>("y", 0);
  rect.w = r.get<int>("w", 1);
  rect.h = r.get<int>("h", 1);
  has = true;
}

// A child index: truncated towards zero, then kept as its low 16 bits (the
// way an int narrows), without undefined conversions for huge values.
short ChildIndex(const Json::Value& value) {
  const double truncated = std::trunc(value.asDouble());
  const double low = std::fmod(truncated, 65536.0);  // exact, keeps the sign
  const auto bits = static_cast<std::uint16_t>(static_cast<std::int32_t>(low));
  return static_cast<short>(bits);
}

// False after a FATAL check that did not throw (the load is then abandoned).
bool ReadPart(const Dictionary& o, int index, CompositeSprite::ChildSprite& part) {
  std::string name = o.get<std::string>("name", "");
  if (name.size() > kMaxPartNameLength) {
    TQ_LOG(WARN) << "Composite has a child name that is too long! (>31 chars) [child=" << name << "]";
    name.resize(kMaxPartNameLength);
  }
  part.name = name;

  const std::string ref = o.get<std::string>("part", "");
  if (ref.empty()) {
    part.spriteMapId = ResourceID{};
    part.hasPart = false;
  } else {
    std::string path;
    std::string spriteMapType;
    SplitResourceRef(ref, path, spriteMapType);
    if (spriteMapType != "spritemap") {
      TQ_LOG(FATAL) << "Check failed: (spriteMapType == \"spritemap\"): ";
      return false;
    }
    part.spriteMapId = GetResourceID(path);
    part.hasPart = true;
  }

  for (const Json::Value& child : o.getArray("children")) part.children.push_back(ChildIndex(child));

  part.parentPivot = static_cast<std::uint8_t>(static_cast<unsigned>(o.get<int>("parentPivot", 0)) & 0xFFu);
  part.z = o.get<int>("z", 0);
  part.index = static_cast<std::uint16_t>(index);
  return true;
}

}  // namespace

void* SpriteLoader::loadComposite(const std::string& path, const std::string& name, ResourceID id) {
  (void)name;
  (void)id;
  Dictionary o;
  if (!JsonTools::LoadResource(&o, path.c_str())) return nullptr;
  if (!RequireField(kDefinitionLabel, o, "rootIndex")) return nullptr;
  if (!RequireField(kDefinitionLabel, o, "parts")) return nullptr;

  const bool fatalBefore = gFatalRaised.load();
  try {
    auto composite = std::make_unique<CompositeSprite>();
    composite->rootIndex = o.get<int>("rootIndex", 0);

    if (o.has("properties")) {
      const Dictionary properties = o.getDictionary("properties");
      ReadRect(properties, "hit_rect", composite->hasHitRect, composite->hitRect);
      ReadRect(properties, "hit2_rect", composite->hasHit2Rect, composite->hit2Rect);
      ReadRect(properties, "col_rect", composite->hasColRect, composite->colRect);
    }

    // An object of parts is read in its key order; every part read counts,
    // also one that no longer fits.
    int counter = 0;
    for (const Json::Value& element : (*o.view())["parts"]) {
      CompositeSprite::ChildSprite part;
      if (!ReadPart(Dictionary(&element), counter, part)) return nullptr;
      ++counter;
      composite->parts.push_back(part);
    }
    return composite.release();
  } catch (const std::exception& e) {
    // A failed check inside the reader goes on up; other errors (a child
    // index that is not a number, say) are reported here.
    if (!fatalBefore && gFatalRaised.load()) throw;
    TQ_LOG(FATAL) << e.what() << "\n";
    return nullptr;
  }
}

void SpriteLoader::resolveComposite(void* object) const {
  auto* composite = static_cast<CompositeSprite*>(object);
  for (CompositeSprite::ChildSprite& part : composite->parts) {
    part.spriteMap = nullptr;
    if (part.spriteMapId == ResourceID{}) continue;
    part.spriteMap = findSpriteMap(part.spriteMapId);
    if (part.spriteMap == nullptr) {
      TQ_LOG(WARN) << "Empty SpriteMap referenced from csprite. Hint: it has " << composite->parts.size()
                   << " parts";
    }
  }
}

}  // namespace tq

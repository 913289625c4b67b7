#pragma once
// Regions built around one hand-made template: the region plan names the
// template through a feature of kind 2, and the generator stamps it into its
// grid (usually at the centre, inside a solid box of indestructible rock).
// StampRegionTemplate is that routine for every such generator; the options
// carry what differs between them. Each generator then reads its own anchor
// elements from the answer.
//
// Also here: the spawn requests that template and connector regions draw
// from the region's mob sets, and a base class that adds them.

#include <functional>
#include <string>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/generator/toolkit/templatestamp.h"
#include "tq/generator/framework/worldgeneratorimpl.h"
#include "tq/world/wgarch.h"
#include "tq/world/worldobjectinfo.h"

namespace tq {

struct Template;

struct RegionTemplateOptions {
  enum class FlipRule {
    BelowHalf,  // flip when uniform() < 0.5
    AboveHalf,  // flip when uniform() > 0.5
  };
  // What happens when the region has no template feature. In every case a
  // feature list without one ends in the template lookup failing.
  enum class MissingFeature {
    Lookup,                      // nothing more
    FatalWhenNoFeatures,         // a failed check when there are no features at all
    FatalWhenNoTemplateFeature,  // a failed check when no feature is of kind 2
  };

  // Whose failed check (FatalWhenNoFeatures) names the generator.
  std::string generatorName = "TemplateGenerator";
  MissingFeature missingFeature = MissingFeature::Lookup;
  // The WorldGeneratorError text when the template does not exist.
  std::string missingTemplateText = "TemplateGenerator: bad templateId";
  // mHorizon is set to 16 before anything else.
  bool setHorizon = true;
  // The box of INDESTRUCTIUM over CLAY_WALL around the stamp cell: columns
  // x - w - boxMarginX .. x + w + boxMarginX, rows likewise (w, h the
  // template's size). The cells' fluid and force-air values stay.
  bool solidBox = true;
  int boxMarginX = 3;
  int boxMarginY = 3;
  FlipRule flipRule = FlipRule::BelowHalf;
  // The template feature's forced flip (isCustom, flipped) wins over the
  // drawn one; the draw is made either way.
  bool regionFlipOverride = true;
  // When not empty: stamped blocks are replaced through the map.
  BlockReplacementMap replacements;
  // The stamp row; -1 for the grid's middle row. The column is always the
  // grid's middle column.
  int stampRow = -1;
  // Which of the template's objects are placed (all without a filter).
  std::function<bool(const WorldObjectInfo&)> keepObject;
};

// What a successful stamp leaves for the generator to read.
struct RegionTemplateStamp {
  const Template* tmpl = nullptr;
  StampResult result;
  // Index of the template feature in mFeatures.
  int featureIndex = 0;
  bool flip = false;
  sf::Vector2i cell{0, 0};  // where the template's anchor was stamped
  sf::Vector2i gridSize{0, 0};  // the generator grid's width and height

  // The stamped area, y-up: (left, top + height, width, height) of the
  // result's bounds.
  sf::IntRect rect() const;
  // The stamp origin plus the template's first element of that name, taken
  // with the stamp's flip; the origin itself when the template lacks it,
  // the stamp cell (and a warning) when the element stands off the grid.
  sf::Vector2i anchor(const std::string& elementName) const;
  // Writes the stamp into the template feature's record: the stamp cell,
  // the area, the door cell, the flip and the origin.
  void recordFeature(WorldGeneratorImpl& generator, const sf::IntRect& area, sf::Vector2i door) const;
};

// Loads the generator's features, finds the first template feature, boxes
// and stamps the template and places its objects on their layers. Throws
// WorldGeneratorError when the template is missing or will not stamp; the
// only random draw of its own is the flip.
RegionTemplateStamp StampRegionTemplate(WorldGeneratorImpl& generator, const RegionTemplateOptions& options);

// Which of the region's mob sets the spawns come from.
enum class MobSetRule {
  // The common set.
  Common,
  // The common set when the primary set is 1 (none); otherwise one draw of
  // the generator's source picks the primary set below 0.5, else the common.
  PrimaryOrCommon,
};

MobSpawnRequestList MobSetSpawnRequests(WorldGeneratorImpl& generator, MobSetRule rule);

// A generator whose mobs come from the region's mob sets and which handles
// events as the base does.
class MobSetGenerator : public WorldGeneratorImpl {
 public:
  MobSetGenerator(WorldGenerator* worldGenerator, Random* random, MobSetRule rule)
      : WorldGeneratorImpl(worldGenerator, random), mMobSetRule(rule) {}

  MobSpawnRequestList getMobSpawnRequests(int chunkX, int chunkY, int subX, int subY) override;
  void onEvent(EventType kind, const void* record) override;

 private:
  MobSetRule mMobSetRule;
};

}  // namespace tq

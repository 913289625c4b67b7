#include "tq/generator/template/regiontemplate.h"

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/generator/toolkit/templatestamp.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/world/region.h"

namespace tq {

namespace {

constexpr std::uint16_t kIndestructium = 1;
constexpr std::uint16_t kClayWall = 17;
constexpr int kTemplateFeature = 2;
constexpr int kNoFeature = -1;

// The first feature of kind 2, or -1. The checks name their variables as
// the failed-check lines read.
int FindTemplateFeature(const std::vector<SerialisedFeature>& mFeatures, const RegionTemplateOptions& options) {
  int templateFeatureIndex = kNoFeature;
  for (std::size_t i = 0; i < mFeatures.size(); ++i) {
    if (mFeatures[i].kind == kTemplateFeature) {
      templateFeatureIndex = static_cast<int>(i);
      break;
    }
  }
  switch (options.missingFeature) {
    case RegionTemplateOptions::MissingFeature::FatalWhenNoFeatures:
      TQ_CHECK(mFeatures.size() > 0) << options.generatorName << " expected a template feature";
      break;
    case RegionTemplateOptions::MissingFeature::FatalWhenNoTemplateFeature:
      TQ_CHECK(templateFeatureIndex != -1);
      break;
    case RegionTemplateOptions::MissingFeature::Lookup:
      break;
  }
  return templateFeatureIndex;
}

void FillBox(Array2D<BlockData>& blocks, sf::Vector2i centre, int halfWidth, int halfHeight) {
  for (int x = centre.x - halfWidth; x <= centre.x + halfWidth; ++x) {
    for (int y = centre.y - halfHeight; y <= centre.y + halfHeight; ++y) {
      if (!blocks.inBounds(x, y)) continue;
      BlockData& cell = blocks.at(x, y);
      cell.foreground = Block(kIndestructium);
      cell.foregroundExtra = 1;
      cell.background = Block(kClayWall);
      cell.backgroundExtra = 0;
    }
  }
}

}  // namespace

sf::IntRect RegionTemplateStamp::rect() const {
  const sf::IntRect& b = result.bounds;
  return sf::IntRect(b.left, b.top + b.height, b.width, b.height);
}

sf::Vector2i RegionTemplateStamp::anchor(const std::string& elementName) const {
  const Template::Element e = tmpl->getElement(elementName, flip);
  if (const std::optional<sf::Vector2i> found = ElementCell(gridSize, result.origin, e.x, e.y)) return *found;
  TQ_LOG(WARN) << "Template " << tmpl->name << " has \"" << elementName << "\" off the grid; using the stamp cell";
  return cell;
}

void RegionTemplateStamp::recordFeature(WorldGeneratorImpl& generator, const sf::IntRect& area,
                                        sf::Vector2i door) const {
  if (featureIndex < 0 || static_cast<std::size_t>(featureIndex) >= generator.mFeatures.size()) return;
  SerialisedFeature& feature = generator.mFeatures[static_cast<std::size_t>(featureIndex)];
  feature.cell = cell;
  feature.area = area;
  feature.doorCell = door;
  feature.flipped = flip;
  feature.origin = result.origin;
}

RegionTemplateStamp StampRegionTemplate(WorldGeneratorImpl& generator, const RegionTemplateOptions& options) {
  Array2D<BlockData>& blocks = generator.mBlocks;
  Random& random = *generator.mRandom;

  if (options.setHorizon) generator.mHorizon = 16;
  generator.loadFeatures();

  RegionTemplateStamp stamp;
  const int found = FindTemplateFeature(generator.mFeatures, options);
  stamp.featureIndex = found == kNoFeature ? 0 : found;
  stamp.gridSize = sf::Vector2i(blocks.width(), blocks.height());
  stamp.cell = sf::Vector2i(blocks.width() / 2, options.stampRow >= 0 ? options.stampRow : blocks.height() / 2);

  // Without a template feature the id stays empty and the lookup fails.
  ResourceID templateId;
  const RegionFeature* planned = nullptr;
  if (found != kNoFeature) {
    const SerialisedFeature& record = generator.mFeatures[static_cast<std::size_t>(found)];
    templateId = record.templateId;
    const std::vector<RegionFeature>& features = generator.region().features;
    if (record.featureIndex >= 0 && static_cast<std::size_t>(record.featureIndex) < features.size()) {
      planned = &features[static_cast<std::size_t>(record.featureIndex)];
    }
  }
  stamp.tmpl = GetTemplate(templateId);
  if (stamp.tmpl == nullptr) throw WorldGeneratorError(options.missingTemplateText);
  const Template& tmpl = *stamp.tmpl;

  if (options.solidBox) FillBox(blocks, stamp.cell, tmpl.w + options.boxMarginX, tmpl.h + options.boxMarginY);

  StampOptions stampOptions;
  const double u = random.uniform();
  stampOptions.flip = options.flipRule == RegionTemplateOptions::FlipRule::BelowHalf ? u < 0.5 : u > 0.5;
  stampOptions.markGround = true;
  if (!options.replacements.empty()) {
    stampOptions.blockReplacements = options.replacements;
    stampOptions.replaceBlocks = true;
    stampOptions.replacementMode = BlockReplacementMode::Map;
  }
  if (options.regionFlipOverride && planned != nullptr && planned->isCustom) stampOptions.flip = planned->flipped;
  stamp.flip = stampOptions.flip;

  stamp.result = StampTemplate(blocks, random, &tmpl, stamp.cell.x, stamp.cell.y, StampMode::Normal,
                               std::move(stampOptions));
  if (!stamp.result.success) throw WorldGeneratorError("Couldn't stamp " + tmpl.name + " Can't create region!");

  for (const WorldObjectInfo& object : stamp.result.objects) {
    if (options.keepObject && !options.keepObject(object)) continue;
    generator.insertWorldObject(object.layer, object);
  }
  return stamp;
}

MobSpawnRequestList MobSetSpawnRequests(WorldGeneratorImpl& generator, MobSetRule rule) {
  const RegionAttributes& attributes = generator.region().attributes;
  int set = attributes.commonMobSet;
  if (rule == MobSetRule::PrimaryOrCommon && attributes.primaryMobSet != MS_NONE) {
    if (generator.mRandom->uniform() < 0.5) set = attributes.primaryMobSet;
  }
  return generator.spawnRequestsFromSpawnSet(set);
}

MobSpawnRequestList MobSetGenerator::getMobSpawnRequests(int /*chunkX*/, int /*chunkY*/, int /*subX*/,
                                                         int /*subY*/) {
  return MobSetSpawnRequests(*this, mMobSetRule);
}

void MobSetGenerator::onEvent(EventType kind, const void* record) { WorldGeneratorImpl::onEvent(kind, record); }

}  // namespace tq

// The dressing of a surface path's ground: clods of dirt or stone, ruins,
// huts with totems or graves with tombstones, bone growths with creep around
// them, and woods.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/connector/connectorgenerator.h"
#include "tq/generator/toolkit/epitaph.h"
#include "tq/generator/toolkit/plantplacement.h"
#include "tq/generator/toolkit/scatter.h"
#include "tq/generator/toolkit/templateset.h"
#include "tq/generator/toolkit/templatestamp.h"
#include "tq/generator/toolkit/treeplanting.h"
#include "tq/generator/toolkit/treetemplates.h"
#include "tq/system/resources/templatemanager.h"

namespace tq {

namespace {

constexpr std::uint16_t kSoil = 205;
constexpr std::uint16_t kSoilSlope = 207;

const TemplateSet& DirtClods() {
  static const TemplateSet set{
      "template/surface_connector/dirt_clod_1", "template/surface_connector/dirt_clod_2",
      "template/surface_connector/dirt_clod_3", "template/surface_connector/dirt_clod_4"};
  return set;
}

const TemplateSet& StoneClods() {
  static const TemplateSet set{
      "template/surface_connector/stone_clod_1", "template/surface_connector/stone_clod_2",
      "template/surface_connector/stone_clod_3", "template/surface_connector/stone_clod_4",
      "template/surface_connector/stone_clod_5"};
  return set;
}

const TemplateSet& Graves() {
  static const TemplateSet set{"template/surface_connector/grave_1", "template/surface_connector/grave_2",
                               "template/surface_connector/grave_3"};
  return set;
}

const TemplateSet& Ruins() {
  static const TemplateSet set{
      "template/surface_connector/ruins_1", "template/surface_connector/ruins_2", "template/surface_connector/ruins_3",
      "template/surface_connector/ruins_4", "template/surface_connector/ruins_5", "template/surface_connector/ruins_6"};
  return set;
}

const TemplateSet& Huts() {
  static const TemplateSet set{
      "template/surface_connector/wood_hut_1", "template/surface_connector/wood_hut_2",
      "template/surface_connector/wood_hut_3", "template/surface_connector/wood_hut_4",
      "template/surface_connector/wood_hut_5", "template/surface_connector/wood_hut_6"};
  return set;
}

const TemplateSet& Totems() {
  static const TemplateSet set{"template/surface_connector/wood_totem_1", "template/surface_connector/wood_totem_2",
                               "template/surface_connector/wood_totem_3"};
  return set;
}

const std::vector<ResourceID>& TombstoneSprites() {
  static const std::vector<ResourceID> sprites{GetResourceID("sprite/wo/tombstone_5"),
                                               GetResourceID("sprite/wo/tombstone_6"),
                                               GetResourceID("sprite/wo/tombstone_8")};
  return sprites;
}

// Surface structures keep their own depth and stand where they land.
ScatterOptions StructureOptions() {
  ScatterOptions options;
  options.offset = 0;
  options.randomOffset = false;
  options.randomMirror = true;
  return options;
}

}  // namespace

const TemplateSet& BoneGrowthTemplates() {
  static const TemplateSet set{
      "template/surface_connector/bone_growth_1", "template/surface_connector/bone_growth_2",
      "template/surface_connector/bone_growth_3", "template/surface_connector/bone_growth_4",
      "template/surface_connector/bone_growth_5", "template/surface_connector/bone_growth_6"};
  return set;
}

void ConnectorGenerator::scatterClods(const sf::IntRect& rect, ClodKind kind, int depth, int spacingClass,
                                      std::uint16_t surfaceBlock, std::uint16_t slopedBlock) {
  const bool dirt = kind == ClodKind::TintedDirt || kind == ClodKind::Dirt;
  const std::vector<const Template*> templates = (dirt ? DirtClods() : StoneClods()).templates();

  double gapMean = 0.0;
  double gapDeviation = 0.0;
  switch (spacingClass) {
    case 0:
      gapMean = 2.0;
      gapDeviation = 1.0;
      break;
    case 1:
      gapMean = 3.0;
      gapDeviation = 1.0;
      break;
    case 2:
      gapMean = 10.0;
      gapDeviation = 4.0;
      break;
    default:
      break;
  }

  ScatterOptions options;
  options.offset = depth;
  options.randomOffset = true;
  options.randomMirror = true;
  options.clampOffset = true;
  if (kind == ClodKind::TintedDirt) {
    // Tinted clods take the surface they lie on for their soil.
    options.replaceBlocks = true;
    options.replacementMode = BlockReplacementMode::Map;
    options.replacements[{kSoil, true}] = surfaceBlock;
    options.replacements[{kSoilSlope, true}] = slopedBlock;
  }

  const ScatterResult result = ScatterOnSurface(mBlocks, *mRandom, rect, gapMean, gapDeviation, templates, options);
  if (result.count > 0) {
    for (const WorldObjectInfo& woi : result.objects) insertWorldObject(woi.layer, woi);
  }
}

void ConnectorGenerator::scatterSurfaceStructures(const sf::IntRect& rect, SurfaceDecoration decoration) {
  struct Pass {
    std::vector<const Template*> templates;
    double gapMean;
    double gapDeviation;
  };
  std::vector<Pass> passes;
  std::vector<const Template*> graves;
  switch (decoration) {
    case SurfaceDecoration::Ruins:
      passes.push_back({Ruins().templates(), 12.0, 5.0});
      break;
    case SurfaceDecoration::Huts:
      // Totems go between the huts, spaced like them.
      passes.push_back({Huts().templates(), 20.0, 10.0});
      passes.push_back({Totems().templates(), 20.0, 10.0});
      break;
    case SurfaceDecoration::Graves:
      graves = Graves().templates();
      passes.push_back({graves, 12.0, 3.0});
      break;
    default:
      return;
  }

  Random& random = *mRandom;
  const ResourceID tombstone = GetResourceID("wo/tombstone");
  const ScatterOptions options = StructureOptions();
  for (const Pass& pass : passes) {
    const ScatterResult result =
        ScatterOnSurface(mBlocks, random, rect, pass.gapMean, pass.gapDeviation, pass.templates, options);
    if (result.count <= 0) continue;
    for (const WorldObjectInfo& woi : result.objects) insertWorldObject(woi.layer, woi);

    for (const SurfacePlacement& placement : result.placements) {
      const Template* tmpl = placement.tmpl;
      if (tmpl == nullptr || std::find(graves.begin(), graves.end(), tmpl) == graves.end()) continue;
      if (!tmpl->hasElement("tombstone")) continue;
      const Template::Element element = tmpl->getElement("tombstone", placement.mirrored);
      const std::optional<sf::Vector2i> cell =
          ElementCell(mBlocks, {placement.originX, placement.originY}, element.x, element.y);
      if (!cell) continue;

      WorldObjectInfo stone;
      stone.kind = WorldObjectType::WorldObject;
      stone.type = tombstone;
      stone.x = cell->x;
      stone.y = cell->y;
      const std::vector<ResourceID>& sprites = TombstoneSprites();
      stone.sprite = sprites[static_cast<std::size_t>(random.uniformInt(0, static_cast<int>(sprites.size()) - 1))];
      // A stone that would float or overlap is left out.
      if (!canAttach(stone.x, stone.y, 0, -1, 0) || !canPlaceWorldObject(0, stone).ok) continue;
      // The placed object's sign text, as the graveyards' stones carry it.
      stone.fixedText = GenerateEpitaph(random);
      insertWorldObject(0, stone);
    }
  }
}

void ConnectorGenerator::growBones(const sf::IntRect& rect) {
  ScatterOptions options;
  options.offset = 0;
  options.randomOffset = true;
  options.randomMirror = true;
  options.clampOffset = true;

  Random& random = *mRandom;
  const std::vector<const Template*> templates = BoneGrowthTemplates().templates();
  const sf::IntRect creepRect(rect.left, rect.top + 16, rect.width, rect.height + 16);
  const ScatterCallback creep = [this](Array2D<BlockData>& blocks, Random& draws, unsigned x, unsigned y) {
    return PlacePlantOfFamily(*this, PlantFamily::Creep, blocks, draws, x, y);
  };

  int total = 0;
  for (int attempt = 0; attempt < 10; ++attempt) {
    const ScatterResult result = ScatterOnSurface(mBlocks, random, rect, 10.0, 2.0, templates, options);
    if (result.placed) {
      total += result.count;
      for (const WorldObjectInfo& woi : result.objects) insertWorldObject(woi.layer, woi);
      for (const WorldObjectInfo& woi : ScatterInRect(mBlocks, random, creepRect, 1.5, 0.5, creep).objects) {
        insertWorldObject(2, woi);
      }
    }
    if (total >= 4) break;
  }
  TQ_LOG(INFO) << "Created " << total << " bone chunks";
}

int ConnectorGenerator::plantTrees(const sf::IntRect& rect, int treeType, double density) {
  Random& random = *mRandom;
  const std::vector<const Template*> trees = GetTreeTemplates(random, treeType);
  const std::vector<const Template*> bushes = GetBushTemplates(treeType);

  const int lastColumn = mBlocks.width() - 1;
  const int lastRow = mBlocks.height() - 1;
  const auto clampTo = [](long long value, int limit) {
    return static_cast<unsigned>(std::clamp<long long>(value, 0, limit));
  };
  const unsigned left = clampTo(rect.left, lastColumn);
  const unsigned right = clampTo(static_cast<long long>(rect.left) + rect.width, lastColumn);
  const unsigned bottom = clampTo(static_cast<long long>(rect.top) - rect.height, lastRow);
  const unsigned top = clampTo(rect.top, lastRow);

  const PlantingResult planted = PlantTreesAndBushesInRegion(mBlocks, random, left, right, bottom, top,
                                                             density * 0.24, density * 0.3, trees, bushes, treeType);
  for (const WorldObjectInfo& woi : planted.objects) insertWorldObject(woi.layer, woi);
  return planted.count;
}

}  // namespace tq

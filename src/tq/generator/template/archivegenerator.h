#pragma once
// Regions made of one hand-made template in a box of rock: the archive, and
// (castlegenerator.h) the castle. The template comes from the region's
// template feature; its "door", "spawn_king" and "moonstone" elements become
// the plan's anchors, which answer the entrance, moonstone and king
// positions.

#include <cstdint>
#include <iosfwd>
#include <string>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/generator/template/regiontemplate.h"
#include "tq/world/array2d.h"
#include "tq/world/wgarch.h"

namespace tq {

class Archive;

// What the archive and the castle share: generation, plan, positions and
// debug picture.
class TemplateRegionGenerator : public MobSetGenerator {
 public:
  struct Plan {
    sf::IntRect rect{0, 0, 0, 0};  // the stamped area, top the largest row
    sf::Vector2i door{0, 0};
    sf::Vector2i king{0, 0};
    sf::Vector2i moonstone{0, 0};  // the anchors are stored from version 2 on

    void serialise(Archive& archive, std::uint32_t version);
    friend bool operator==(const Plan&, const Plan&) = default;
  };

  struct UserBlock {};

  ~TemplateRegionGenerator() override;

  void generate() override;
  void printWorld() override;
  sf::Vector2<int> getPosition(RegionPosition type, int x, int y, int nearIndex) override;
  void loadPlan(std::istream& in) override;
  void savePlan(std::ostream& out) override;

  Array2D<TerrainCell> mTerrain;
  Plan mPlan;
  Array2D<UserBlock> mUserBlocks;

 protected:
  // className names the plan reader ("<className>::Plan") and the errors.
  TemplateRegionGenerator(WorldGenerator* worldGenerator, Random* random, std::string className,
                          RegionTemplateOptions options);

 private:
  std::string mClassName;
  RegionTemplateOptions mOptions;
};

class ArchiveGenerator : public TemplateRegionGenerator {
 public:
  ArchiveGenerator(WorldGenerator* worldGenerator, Random* random);
};

}  // namespace tq

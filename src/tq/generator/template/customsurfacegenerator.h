#pragma once
// The custom surface region (type 21): one hand-made template stamped on a
// flat strip of ground whose top row is 63, with open sky above. The region's
// theme picks the ground block and the surface level; the stable theme adds a
// herder or farmer with animals, the beach theme fish and lobsters. The
// template's "door", "sign_left" and "sign_right" elements give the entrance
// and the signpost points.

#include <cstdint>
#include <iosfwd>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/generator/template/regiontemplate.h"

namespace tq {

class Archive;

// Mobs come from the primary or the common set (the common one only when
// the primary spawns nothing); events are handled as the base handles them.
class CustomSurfaceGenerator : public MobSetGenerator {
 public:
  // What positions are answered from, kept in the region plan.
  struct Plan {
    sf::IntRect rect;  // the template and 32 rows above it; top the largest row
    sf::Vector2i door;
    sf::Vector2i signLeft;
    sf::Vector2i signRight;

    void serialise(Archive& archive, std::uint32_t version);
    friend bool operator==(const Plan&, const Plan&) = default;
  };

  CustomSurfaceGenerator(WorldGenerator* worldGenerator, Random* random);
  ~CustomSurfaceGenerator() override;

  void generate() override;
  void printWorld() override;
  sf::Vector2<int> getPosition(RegionPosition type, int x, int y, int nearIndex) override;
  bool supportsPosition(RegionPosition type) override;
  void loadPlan(std::istream& in) override;
  void savePlan(std::ostream& out) override;

  Plan mPlan;

 private:
  // The creatures of the stable and beach themes, as NPC records.
  void addStableCreatures(const RegionTemplateStamp& placed);
  void addBeachCreatures(const RegionTemplateStamp& placed);
};

}  // namespace tq

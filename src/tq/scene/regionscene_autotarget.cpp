// The controller's target query: what the player most likely means around
// an aim point, with the reach rules and the placement test.

#include "tq/scene/regionscene.h"

namespace tq {

bool IsInReachWindow(sf::Vector2i /*cell*/, sf::Vector2i /*reference*/) { return false; }
bool playerCanMineBlock(const Block& /*block*/) { return false; }
sf::Vector2<double> GetEntityTargetPoint(EntityID /*entity*/) { return {0.0, 0.0}; }
bool IsEntityInReach(EntityID /*entity*/, sf::Vector2<double> /*playerPosition*/) { return false; }
bool IsBackgroundMineable(int /*x*/, int /*y*/) { return false; }
bool CanPlaceBlockAt(std::uint16_t /*blockId*/, bool /*wall*/, int /*px*/, int /*py*/, int /*x*/, int /*y*/) {
  return false;
}
AttachmentPoint FindAttachmentPoint(const WOInfo* /*info*/, int /*rings*/, sf::Vector2<double> /*origin*/,
                                    sf::Vector2<double> /*point*/) {
  return {};
}
EdgeSnap FindEdgeSnapCell(bool /*foreground*/, sf::Vector2<double> /*position*/) { return {}; }

RegionScene::AutoTargetResults RegionScene::autoTarget(int /*toolKind*/, int /*mode*/, sf::Vector2<double> /*origin*/,
                                                       sf::Vector2<double> /*point*/) {
  return {};
}
RegionScene::TargetEntity RegionScene::findTargetEntity(bool /*holdingItem*/, bool /*skipTalkers*/,
                                                        sf::Vector2<double> /*playerPosition*/,
                                                        sf::Vector2<double> /*point*/, double /*radius*/) {
  return {};
}
sf::Vector2<double> RegionScene::nearestRingCandidate(int /*rings*/, bool /*foreground*/,
                                                      sf::Vector2<double> /*point*/) {
  return {-1.0, -1.0};
}

}  // namespace tq

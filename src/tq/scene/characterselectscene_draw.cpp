// Drawing of the character choice screen: the carousel, the texts and the
// choose fade, and the resources they need.

#include "tq/scene/characterselectscene.h"

namespace tq::Shaders {
// Stands in until the portrait program exists.
class render_portrait {};
}  // namespace tq::Shaders

namespace tq {

CharacterSelectScene::CharacterSelectScene() = default;
CharacterSelectScene::~CharacterSelectScene() = default;

void CharacterSelectScene::draw(RenderContext& /*context*/, int /*layer*/) {}

void CharacterSelectScene::loadDrawingResources() {}

void CharacterSelectScene::releaseDrawingResources() {}

sf::FloatRect CharacterSelectScene::skinArrowHitRect(bool /*upper*/) const { return {}; }

std::string CharacterSelectScene::traitIcon(int /*trait*/) { return {}; }

}  // namespace tq

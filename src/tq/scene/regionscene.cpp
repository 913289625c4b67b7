// The region scene's lifecycle and frame: construction, reset, shutdown,
// the update with its time scaling, timers and world step, the ambient
// light, the trail of safe positions, the fluid-flow particles, the event
// processing, the two drawing layers and the window events.

#include "tq/scene/regionscene.h"

#include <istream>
#include <ostream>

#include "tq/game/gameservices.h"
#include "tq/gui/ingamegui.h"
#include "tq/scene/gamemenu.h"

namespace tq {

// stub: not built yet
RegionScene::RegionScene(GameServices* game) : mGame(game) {}

RegionScene::~RegionScene() = default;

void RegionScene::reset() {}

bool RegionScene::shutdown() { return true; }

void RegionScene::setActive(bool active) { mActive = active; }

void RegionScene::update(float /*seconds*/) {}

void RegionScene::stepWorld(float /*seconds*/) {}

void RegionScene::processEvents() {}

void RegionScene::draw(RenderContext& /*context*/, int /*layer*/) {}

void RegionScene::handleEvent(const sf::Event& /*event*/) {}

void RegionScene::onWindowResized(unsigned /*width*/, unsigned /*height*/) {}

void RegionScene::onInputDeviceChanged() {}

bool RegionScene::requestPauseMenu() { return false; }

void RegionScene::setGamePaused(bool /*paused*/) {}

void RegionScene::setPaused(bool /*paused*/) {}

void RegionScene::refreshPlayerControls() {}

bool RegionScene::isModalOpen() const { return false; }

void RegionScene::addTimer(std::function<void()> /*action*/, double /*delay*/) {}

Region& RegionScene::getRegion() { return *mGame->region(mRegionIndex); }

void RegionScene::updateAmbientLight() {}

void RegionScene::runFlowParticlePass(int /*parity*/) {}

void RegionScene::sampleSafePosition(float /*seconds*/) {}

}  // namespace tq

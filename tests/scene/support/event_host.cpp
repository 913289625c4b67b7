#include "scene/support/event_host.h"

#include <sstream>
#include <utility>

#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/common/data/resourceid.h"
#include <gtest/gtest.h>
#include "tq/renderer/camera.h"
#include "tq/renderer/renderhost.h"
#include "tq/scene/gamemenu/gamemenu.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"

namespace tq::test {

namespace {

template <class... Values>
std::string Call(const char* name, Values... values) {
  std::ostringstream out;
  out << name;
  ((out << ' ' << values), ...);
  return out.str();
}

}  // namespace

void RecordingEventHost::flashHitBlock(int x, int y) { calls.push_back(Call("flashHitBlock", x, y)); }
void RecordingEventHost::triggerMeleeFreeze(double strength) {
  calls.push_back(Call("triggerMeleeFreeze", strength));
}
void RecordingEventHost::shakeCamera(double strength, double falloff) {
  calls.push_back(Call("shakeCamera", strength, falloff));
}
void RecordingEventHost::shakeCameraLight() { calls.push_back("shakeCameraLight"); }
void RecordingEventHost::applyActivationImpulse(EntityID entity, sf::Vector2f direction, double strength) {
  calls.push_back(Call("applyActivationImpulse", "ID(" + std::to_string(entity.value) + ")", direction.x, direction.y,
                       strength));
}
bool RecordingEventHost::isInPlayerSight(EntityID /*ignore*/, double /*x*/, double /*y*/) { return inSight; }
void RecordingEventHost::queueMinimapCell(int x, int y) { calls.push_back(Call("queueMinimapCell", x, y)); }
void RecordingEventHost::retargetBlock() { calls.push_back("retargetBlock"); }
void RecordingEventHost::retargetPlace() { calls.push_back("retargetPlace"); }
void RecordingEventHost::retargetAttach() { calls.push_back("retargetAttach"); }
void RecordingEventHost::setAimState(int aim, bool quiet) { calls.push_back(Call("setAimState", aim, quiet ? 1 : 0)); }
int RecordingEventHost::getPlayerToolKind() { return toolKind; }
void RecordingEventHost::refreshMapItems() { calls.push_back("refreshMapItems"); }
void RecordingEventHost::spawnDebris(int kind, const sf::Color* /*colours*/, int colourCount, int count, bool /*flag*/,
                                     double x, double y, float dx, float dy) {
  calls.push_back(Call("spawnDebris", kind, colourCount, count, x, y, dx, dy));
}
void RecordingEventHost::updateBlockEmitter(int x, int y) { calls.push_back(Call("updateBlockEmitter", x, y)); }

namespace {
std::string Id(EntityID id) { return "ID(" + std::to_string(id.value) + ")"; }
}  // namespace

void RecordingEventHost::addDelayedAction(std::function<void()> action, double delay) {
  calls.push_back(Call("addDelayedAction", delay));
  delayed.push_back({std::move(action), delay});
}
void RecordingEventHost::dropDelayedActions() {
  calls.push_back("dropDelayedActions");
  delayed.clear();
}
void RecordingEventHost::runDelayedActions(double clock) {
  std::vector<Delayed> due;
  for (auto it = delayed.begin(); it != delayed.end();) {
    if (clock > it->delay) {
      due.push_back(std::move(*it));
      it = delayed.erase(it);
    } else {
      ++it;
    }
  }
  for (Delayed& d : due) d.action();
}
void RecordingEventHost::buildDeathStash() { calls.push_back("buildDeathStash"); }
bool RecordingEventHost::canActivate(sf::Vector2<double> position, bool near, std::string& reason) {
  calls.push_back(Call("canActivate", position.x, position.y, near ? 1 : 0));
  if (!mayActivate) reason = refusal;
  return mayActivate;
}
void RecordingEventHost::destroyPlayerStashes(bool onlyOld) {
  calls.push_back(Call("destroyPlayerStashes", onlyOld ? 1 : 0));
}
void RecordingEventHost::endSpawnProtection() { calls.push_back("endSpawnProtection"); }
void RecordingEventHost::initCamera() { calls.push_back("initCamera"); }
bool RecordingEventHost::isOnScreen(sf::Vector2<double> /*position*/) { return onScreen; }
bool RecordingEventHost::isPlayerAirborne() { return airborne; }
bool RecordingEventHost::isPlayerBusy() { return busy; }
void RecordingEventHost::savePlayerInventory(std::string& out) {
  calls.push_back("savePlayerInventory");
  out = inventoryText;
}
void RecordingEventHost::loadPlayerInventory(const std::string& saved) {
  calls.push_back("loadPlayerInventory " + saved);
}
void RecordingEventHost::openInventoryScreen(bool open, EntityID object, int sound) {
  calls.push_back(Call("openInventoryScreen", open ? 1 : 0, Id(object), sound));
}
void RecordingEventHost::recoilEntity(EntityID entity, sf::Vector2<double> offset) {
  calls.push_back(Call("recoilEntity", Id(entity), offset.x, offset.y));
}
void RecordingEventHost::refreshTargetMarks(bool force) { calls.push_back(Call("refreshTargetMarks", force ? 1 : 0)); }
void RecordingEventHost::reportDeathDamage() { calls.push_back("reportDeathDamage"); }
RecordingEventHost::RecordingEventHost() = default;
RecordingEventHost::~RecordingEventHost() = default;

GameMenu* RecordingEventHost::gameMenu() {
  if (!hasMenu) return nullptr;
  if (menuScene == nullptr) {
    menuScene = std::make_unique<RegionScene>(nullptr);
    menuScene->mGameMenu->build();
  }
  return menuScene->mGameMenu.get();
}
void RecordingEventHost::showGameMenu(bool show) { calls.push_back(Call("showGameMenu", show ? 1 : 0)); }
void RecordingEventHost::startStoryDialogue(int number) { calls.push_back(Call("startStoryDialogue", number)); }
void RecordingEventHost::updateFluidEffects(EntityID entity) { calls.push_back(Call("updateFluidEffects", Id(entity))); }
void RecordingEventHost::respawnPlayer(const ExitState& exit) {
  calls.push_back(Call("respawnPlayer", static_cast<int>(exit.type), exit.targetRegion));
  exits.push_back(exit);
}
void RecordingEventHost::createRespawnedPlayer() {
  calls.push_back("createRespawnedPlayer");
  const EntityID player = makePlayer ? makePlayer() : EntityID();
  state.mPlayerEntity = player;
  state.mAlive = player != EntityID();
}

void RecordingEventHost::spawnBlockDebris(int x, int y) { calls.push_back(Call("spawnBlockDebris", x, y)); }

void EventHandlerTest::SetUp() {
  PhysicsWorldTest::SetUp();
  attachHost();
}

void EventHandlerTest::attachHost() {
  pump.setHost(&host);
  if (host.gui == nullptr) host.gui = std::make_unique<gui::InGameGUI>();
}

void EventHandlerTest::TearDown() {
  host.gui.reset();
  host.menuScene.reset();
  PhysicsWorldTest::TearDown();
}

void EventHandlerTest::setPlayer(EntityID entity) {
  host.state.mPlayerEntity = entity;
  host.state.mAlive = entity != EntityID();
}

void EventHandlerTest::pass() { pump.processEvents({{"regionscene", &scene}}); }

std::vector<std::string> EventHandlerTest::postedText() {
  std::vector<std::string> out;
  VisitPostedEvents(scene, [&](int kind, int /*delay*/, const void* record) {
    out.push_back(EventToString(static_cast<EventType>(kind), record));
  });
  return out;
}

std::vector<std::string> EventHandlerTest::takeGuiFlashes() { return TakeGuiFlashes(host.gui.get()); }

std::string EventHandlerTest::guiPanel() const {
  const gui::InGameGUI& g = *host.gui;
  switch (static_cast<gui::PanelMode>(g.mPanelMode)) {
    case gui::PanelMode::Crafter:
      return Call("Crafter", Id(g.mCrafterEntityId), g.mCrafterRecipeList);
    case gui::PanelMode::Container:
      return Call("Container", Id(g.mContainerEntityId));
    case gui::PanelMode::Slotted:
      return Call("Slotted", Id(g.mSlottedEntityId));
    default:
      return "";
  }
}

void EventHandlerTest::resetGui() { host.gui = std::make_unique<gui::InGameGUI>(); }

EntityID EventHandlerTest::putItemInSlot(EntityID owner, int slot, const std::string& name, int count, double energy) {
  Entity& e = gCore->entitySystem->createEntity();
  e.name = name;
  const EntityID id = e.id;
  Item item;
  item.itemBaseType = static_cast<int>(ItemBaseType::Item);
  item.itemInfoId = GetResourceID(name);
  item.count = count;
  item.energy = energy;
  item.inInventory = true;
  item.owner = owner;
  e.add(item);
  gCore->entitySystem->getEntity(owner).get<Inventory>().getSlot(slot).item = id;
  return id;
}

void PointMouseAtCell(int x, int y) {
  gCore->camera->setCentre(x + 0.5, y + 0.5);
  const sf::Vector2i pixel = gCore->camera->worldToScreen({x + 0.5, y + 0.5});
  gCore->mousePosition = {pixel.x, static_cast<int>(gRenderHost.windowSize.y) - pixel.y};
  const sf::Vector2<double> mouse = GetMouseWorldPosition();
  ASSERT_EQ(static_cast<int>(mouse.x), x);
  ASSERT_EQ(static_cast<int>(mouse.y), y);
}

}  // namespace tq::test

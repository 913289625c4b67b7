#include "scene/support/event_host.h"

#include <sstream>
#include <utility>

#include "tq/system/events.h"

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
bool RecordingEventHost::isInPlayerSight(EntityID /*ignore*/, double /*x*/, double /*y*/) { return inSight; }
void RecordingEventHost::queueMinimapCell(int x, int y) { calls.push_back(Call("queueMinimapCell", x, y)); }
void RecordingEventHost::refreshAutoTarget(int mode) { calls.push_back(Call("refreshAutoTarget", mode)); }
void RecordingEventHost::setAutoTargetMode(int mode, bool flag) {
  calls.push_back(Call("setAutoTargetMode", mode, flag ? 1 : 0));
}
int RecordingEventHost::wieldedItemClass() { return itemClass; }
void RecordingEventHost::refreshMapItems() { calls.push_back("refreshMapItems"); }
void RecordingEventHost::spawnDebris(int kind, const sf::Color* /*colours*/, int colourCount, int count, bool /*flag*/,
                                     double x, double y, float dx, float dy) {
  calls.push_back(Call("spawnDebris", kind, colourCount, count, x, y, dx, dy));
}
void RecordingEventHost::updateBlockEmitter(int x, int y) { calls.push_back(Call("updateBlockEmitter", x, y)); }

void EventHandlerTest::SetUp() {
  PhysicsWorldTest::SetUp();
  attachHost();
}

void EventHandlerTest::attachHost() {
  pump.setHost(&host);
  gui::SetGuiCallHookForTests([this](const std::string& call) { guiCalls.push_back(call); });
}

void EventHandlerTest::TearDown() {
  gui::SetGuiCallHookForTests(nullptr);
  PhysicsWorldTest::TearDown();
}

void EventHandlerTest::setPlayer(EntityID entity) {
  host.state.mPlayerId = entity;
  host.state.mHasPlayer = entity != EntityID();
}

void EventHandlerTest::pass() { pump.processEvents({{"regionscene", &scene}}); }

std::vector<std::string> EventHandlerTest::postedText() {
  std::vector<std::string> out;
  VisitPostedEvents(scene, [&](int kind, int /*delay*/, const void* record) {
    out.push_back(EventToString(static_cast<EventType>(kind), record));
  });
  return out;
}

std::vector<std::string> EventHandlerTest::takeGuiCalls() { return std::exchange(guiCalls, {}); }

}  // namespace tq::test

// The handlers of the event pump over the recording scene: the fixture itself.

#include <gtest/gtest.h>

#include "scene/support/event_host.h"
#include "tq/system/events/events.h"

namespace tq::test {
namespace {

class EventHostFixture : public EventHandlerTest {};

// A handler's follow-up events wait in the scene's stream for the next pass.
TEST_F(EventHostFixture, FollowUpsAreReadFromTheScenesStream) {
  EvSetPosition move;
  move.entity = EntityID(3);
  scene.stream(move, 0);
  EXPECT_EQ(postedText().size(), 1u);
  EXPECT_TRUE(postedText().empty());
}

}  // namespace
}  // namespace tq::test

#pragma once
// What the humanoid controller's sources share among themselves and nothing
// else includes.

namespace tq {

// Process-wide state of the held items (recharge and drain timers) and of
// the cape poses (frame counts and durations), put back by the test hook.
void ResetHeldItemTimers();
void ResetCapeFrameTable();

}  // namespace tq

#include "tq/system/core/calldelayed.h"

#include <utility>

#include "tq/game/gamestate.h"

namespace tq {

namespace {

DelayedCallQueue& Queue() {
  static DelayedCallQueue queue;
  return queue;
}

}  // namespace

void CallDelayed(double delaySeconds, DelayedCall call) {
  if (!call) return;
  DelayedCallQueue& queue = Queue();
  if (queue && CurrentGameState().running) {
    queue(delaySeconds, std::move(call));
    return;
  }
  call();
}

void SetDelayedCallQueue(DelayedCallQueue queue) { Queue() = std::move(queue); }

}  // namespace tq

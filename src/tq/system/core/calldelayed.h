#pragma once
// Calls that wait: while a game runs, a delayed call goes to the running
// region's queue and runs after the delay; otherwise it runs at once.

#include <functional>

namespace tq {

using DelayedCall = std::function<void()>;
// Where the running region queues delayed calls.
using DelayedCallQueue = std::function<void(double delaySeconds, DelayedCall call)>;

void CallDelayed(double delaySeconds, DelayedCall call);

// The region scene installs its queue while it runs (and removes it with an
// empty queue); tests install a recording one.
void SetDelayedCallQueue(DelayedCallQueue queue);

}  // namespace tq

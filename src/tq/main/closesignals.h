#pragma once
// SIGINT and SIGTERM close the program as closing its window does: the frame
// loop turns the request into a Closed event. A program stuck in a frame never
// gets there, so it is not waited on: a second SIGINT or SIGTERM ends the
// process at once (the signal's default action), and so does the first one
// when the loop has not taken it within the grace time.

#include <chrono>

namespace tq {

constexpr std::chrono::milliseconds kCloseGraceTime{5000};

// Main thread, once at start.
void InstallCloseSignals(std::chrono::milliseconds grace = kCloseGraceTime);
// Whether a close was asked for since the last call. Taking a request tells
// the handler that the loop is alive: the close goes on at its own pace.
bool TakeCloseRequest();

}  // namespace tq

#pragma once
// The start-up loading thread: CoreSystem::loadResources while the loading
// scene shows. A failure there (a FATAL check, an exception, or a pass that
// ends without resources and without being cancelled) is logged and ends the
// process with exit code 1, so the loading scene never waits for a flag that
// will not come. A failure after a FATAL is a fatal error (no crash report);
// any other is written to a crash report first.

#include <thread>

namespace tq {

class CoreSystem;

// The thread's body.
void RunResourceLoading(CoreSystem& core);

// Logs "Loading core resources on another thread" and starts the thread over
// gCore. When no thread can be started, warns and runs the work on the
// calling thread; the returned thread is then empty.
std::thread StartResourceLoading();

}  // namespace tq

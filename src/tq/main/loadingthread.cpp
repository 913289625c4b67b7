#include "tq/main/loadingthread.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <system_error>

#include "tq/common/random/crandom.h"
#include "tq/common/log.h"
#include "tq/main/appglobals.h"
#include "tq/main/crashreporting.h"
#include "tq/system/core/core.h"
#include "tq/system/resources/resourcemanager.h"

namespace tq {

namespace {

[[noreturn]] void EndAfterLoadingFailure(const std::string& reason) {
  TQ_LOG(ERROR) << "Resource loading failed: " << reason;
  // A FATAL said why (a damaged package, bad content): a fatal error, not a
  // crash.
  if (gFatalRaised) ExitAfterFatalError();
  // Crash reporting is set up before the loading thread starts; should it
  // not be, it is set up now so the failure still leaves a report.
  if (gCrashSender == nullptr) SetupCrashReporting();
  SendCrashReport();
  if (gLogger) gLogger->flush();
  std::fflush(nullptr);
  // The main thread is still running the frame loop: end without running
  // static destructors under it.
  std::_Exit(1);
}

}  // namespace

void RunResourceLoading(CoreSystem& core) {
  try {
    core.loadResources();
  } catch (const std::exception& e) {
    EndAfterLoadingFailure(e.what());
  } catch (...) {
    EndAfterLoadingFailure("unknown exception");
  }
  const bool cancelled = core.resourceManager != nullptr && core.resourceManager->cancelled();
  if (!core.resourcesLoaded.load() && !cancelled) EndAfterLoadingFailure("the pass ended without its resources");
}

std::thread StartResourceLoading() {
  TQ_LOG(INFO) << "Loading core resources on another thread";
  try {
    // The cosmetic random source is per thread: the loading thread carries on
    // from the main thread's time-seeded sequence instead of the same start
    // every run (the roster's human descriptions read it).
    const std::uint32_t cosmeticState = CRandState();
    return std::thread([cosmeticState] {
      SetCRandState(cosmeticState);
      RunResourceLoading(*gCore);
    });
  } catch (const std::system_error& e) {
    TQ_LOG(WARN) << "loadingThread: system_error with code " << e.code() << " meaning " << e.what() << "\n";
    TQ_LOG(INFO) << "Loading core resources on main thread";
    RunResourceLoading(*gCore);
    return std::thread();
  }
}

}  // namespace tq

// ---- the loading and saving threads ----
// The loading thread loads or generates the region the main thread asks for
// while the main thread draws the loading screen; the saving thread writes
// the prepared save texts into the save file. Both look for work every poll
// (or when woken), and a thread that cannot start leaves its work to the
// main thread.
//
// What the loading thread reads (the current region, its stream, the block
// table, the region scene and the core's world) is fixed when the load is
// asked for and left alone by the main thread until the load is done.

#include <chrono>
#include <system_error>
#include <utility>

#include "tq/common/log.h"
#include "tq/game/game.h"
#include "tq/generator/framework/worldgenerator.h"
#include "tq/main/crashreporting.h"
#include "tq/system/core/core.h"
#include "tq/world/sparegrids.h"

namespace tq {

namespace {

std::chrono::duration<double> Seconds(double seconds) { return std::chrono::duration<double>(seconds); }

}  // namespace

double Game::now() const {
  if (mTimings.clock) return mTimings.clock();
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void Game::startThreads() {
  const auto start = [this](void (Game::*body)(), bool& running, const char* prefix) -> std::thread {
    try {
      if (mTimings.startThread) return mTimings.startThread([this, body] { (this->*body)(); });
      return std::thread(body, this);
    } catch (const std::system_error& error) {
      TQ_LOG(WARN) << prefix << error.code().category().name() << ":" << error.code().value() << ": "
                   << (error.what()[0] != '\0' ? error.what() : "Unknown exception");
      SendCrashReport();
      running = false;
      return std::thread();
    }
  };
  mLoadingThread = start(&Game::loadingThread, mLoadingThreadRunning, "system_error ");
  mSavingThread = start(&Game::savingThread, mSavingThreadRunning, "system_error  ");
}

bool Game::RunRefusableLoad(const std::function<void()>& step) {
  std::string reason;
  try {
    const ScopedRefusableWork refusable;
    step();
    if (refusable.fatals() == 0) return true;
    reason = "Fatal Error (Check LOG)";
  } catch (const std::exception& error) {
    reason = error.what();
  } catch (...) {
    reason = "Unknown exception";
  }
  TQ_LOG(WARN) << "exception: " << reason;
  SendCrashReport();
  return false;
}

void Game::loadingThread() {
  while (!mStopLoading.load()) {
    {
      std::unique_lock<std::mutex> lock(mWakeMutex);
      mWake.wait_for(lock, Seconds(mTimings.loaderPollSeconds), [this] {
        return mStopLoading.load() || mLoadRequested.load() || mLoaderReleaseRequested.load();
      });
    }
    if (mLoaderReleaseRequested.load()) {
      ReleaseSpareGrids();
      {
        const std::lock_guard<std::mutex> lock(mWakeMutex);
        mLoaderReleaseRequested.exchange(false);
      }
      mWake.notify_all();
    }
    if (mStopLoading.load() || !mLoadRequested.load()) continue;
    try {
      // A save the load's checks refuse ends this load, not the program.
      const ScopedRefusableWork refusable;
      bool loaded = mLoadForTests ? mLoadForTests() : loadRegion();
      if (refusable.fatals() > 0) loaded = false;
      // The result is in place before the main thread sees the load done.
      mLoadSucceeded.exchange(loaded);
      mLoadRequested.exchange(false);
      mLoadDone.exchange(true);
    } catch (...) {
      mLoaderException = std::current_exception();
      mLoadSucceeded.exchange(false);
      mLoadRequested.exchange(false);
      mLoadDone.exchange(true);
    }
  }
}

void Game::savingThread() {
  // A request made before the stop is still written.
  for (;;) {
    if (mSaveThreadRequested.load()) {
      backupSave(false);
      saveRegionFiles();
      {
        const std::lock_guard<std::mutex> lock(mWakeMutex);
        mSaveThreadRequested.exchange(false);
      }
      mWake.notify_all();
    }
    if (mStopSaving.load()) break;
    std::unique_lock<std::mutex> lock(mWakeMutex);
    mWake.wait_for(lock, Seconds(mTimings.saverPollSeconds),
                   [this] { return mStopSaving.load() || mSaveThreadRequested.load(); });
  }
}

void Game::finishPendingSave() {
  if (!mSavingThreadRunning || !mSavingThread.joinable()) return;
  std::unique_lock<std::mutex> lock(mWakeMutex);
  mWake.wait(lock, [this] { return !mSaveThreadRequested.load(); });
}

void Game::releaseLoaderMemory() {
  if (!mLoadingThreadRunning || !mLoadingThread.joinable()) {
    ReleaseSpareGrids();
    return;
  }
  std::unique_lock<std::mutex> lock(mWakeMutex);
  mLoaderReleaseRequested.exchange(true);
  mWake.notify_all();
  // A load still running is not waited for: the release follows it.
  mWake.wait(lock, [this] {
    return !mLoaderReleaseRequested.load() || mStopLoading.load() || mLoadRequested.load();
  });
}

void Game::stopLoadingThread() {
  {
    const std::lock_guard<std::mutex> lock(mWakeMutex);
    mStopLoading.exchange(true);
  }
  mWake.notify_all();
  if (mLoadingThread.joinable()) mLoadingThread.join();
}

void Game::stopSavingThread() {
  {
    const std::lock_guard<std::mutex> lock(mWakeMutex);
    mStopSaving.exchange(true);
  }
  mWake.notify_all();
  if (mSavingThread.joinable()) mSavingThread.join();
}

}  // namespace tq

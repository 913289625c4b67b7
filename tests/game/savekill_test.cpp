// A real game saving in a loop in a child process, killed with SIGKILL at
// seeded moments and just before each step of its save cycle (each temporary
// file made, written, synced and renamed, each copy): after every kill the
// save and its backup still open and load, header, plans, region and player,
// without a FATAL line, and the next save leaves no temporary file behind.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "game/support/region_fixture.h"
#include "support/capture_logger.h"
#include "support/temp_folder.h"
#include "tq/common/data/zipfile.h"
#include "tq/platform/atomicfile.h"
#include "tq/world/blockdatabase.h"
#include "tq/world/world.h"

namespace tq::test {
namespace {

// The step hook's state in the process that sets it (the parent counting, or
// a child killing itself at the chosen step).
std::vector<std::pair<std::string, std::string>> gSaveKillSteps;  // step, file
int gSaveKillAtStep = 0;                                           // 0: never

void CountSaveStep(const char* step, const std::string& path) {
  gSaveKillSteps.emplace_back(step, std::filesystem::path(path).filename().string());
  if (static_cast<int>(gSaveKillSteps.size()) == gSaveKillAtStep) ::raise(SIGKILL);
}

// Waits for the child; a child still running after the time given is killed
// and reported as such (-1).
int WaitForChild(pid_t child, std::chrono::seconds patience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  int status = 0;
  while (::waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return status;
}

class SaveKillTest : public GameRegionTest {
 protected:
  void SetUp() override {
    GameRegionTest::SetUp();
    if (IsSkipped()) return;
    enter();
    savePath = game().mSavePath;
    backupPath = std::filesystem::path(savePath).replace_extension(".bak").string();
    game().mSaveFileExists = true;
    // The save and its backup both hold the visited region from here on.
    game().saveGame();
    game().saveCurrentRegion();
    game().backupSave(false);
  }
  void TearDown() override {
    platform::SetFileStepHook(nullptr);
    GameRegionTest::TearDown();
  }

  // One save as the game makes it: the region prepared on the main thread,
  // the saving thread's backup and region files, then the header.
  void saveCycle(int cycle) {
    gCore->world->setBlock(300 + cycle % 40, kStandRow, Block(FindForegroundBlockId("STONE")));
    game().prepareRegionSave();
    game().backupSave(false);
    game().saveRegionFiles();
    game().saveGame();
  }

  // A child that saves up to `cycles` times (a step hook set when killAtStep
  // is not 0) and exits 0 when it is not killed first.
  pid_t startSaving(int cycles, int killAtStep) {
    const pid_t child = ::fork();
    if (child != 0) return child;
    const int quiet = ::open("/dev/null", O_WRONLY);
    if (quiet >= 0) ::dup2(quiet, 2);
    gSaveKillSteps.clear();
    gSaveKillAtStep = killAtStep;
    if (killAtStep != 0) platform::SetFileStepHook(&CountSaveStep);
    try {
      for (int cycle = 0; cycle < cycles; ++cycle) saveCycle(cycle);
    } catch (...) {
      ::_exit(2);
    }
    ::_exit(0);
  }

  // The file opens as a zip and loads as the game loads a save: its header
  // (with the regions' plans), then the region into a fresh world and the
  // player's state. Read from a copy, so that loading never writes it.
  void expectLoads(const std::string& file) {
    SCOPED_TRACE(file);
    // A file as it was at the last check has been loaded already.
    std::string& last = mLastChecked[file];
    const std::string bytes = ReadFileBytes(file);
    if (bytes == last) return;
    last = bytes;
    const std::string copy = folder.file("check.sav");
    std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing);
    ZipFile zip;
    ASSERT_TRUE(zip.open(copy));
    ASSERT_TRUE(zip.hasEntry("save.json"));
    zip.close();

    regions->leave();
    game().mSavePath = copy;
    LogCapture log;
    ASSERT_NO_THROW(game().loadSaveHeader());
    ASSERT_EQ(game().mRegions.size(), 1u);
    EXPECT_TRUE(game().mRegions[0].visited);
    std::string whyNot;
    EXPECT_TRUE(regions->enter(0, &whyNot)) << whyNot;
    EXPECT_TRUE(game().mRegionVisited) << "the region came from the file, not the generator";
    EXPECT_EQ(log.count("FATAL"), 0);
    EXPECT_FALSE(gFatalRaised.load());
    game().mSavePath = savePath;
  }

  // The temporary files of our writers in the saves folder.
  std::vector<std::string> temporaries() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(savePath).parent_path())) {
      if (entry.path().extension() == ".tmp") found.push_back(entry.path().filename().string());
    }
    return found;
  }

  // After a kill: the files load, and the next save (in this process)
  // clears away what the killed one left half-written.
  void expectRecovered(int cycle) {
    expectSaveAndBackupLoad();
    if (HasFatalFailure()) return;
    saveCycle(cycle);
    EXPECT_EQ(temporaries(), std::vector<std::string>{});
  }

  void expectSaveAndBackupLoad() {
    expectLoads(savePath);
    if (std::filesystem::exists(backupPath)) expectLoads(backupPath);
  }

  std::string savePath;
  std::string backupPath;

 private:
  std::map<std::string, std::string> mLastChecked;
};

TEST_F(SaveKillTest, AKillBeforeAnyStepOfASaveLeavesTheSaveAndItsBackupLoadable) {
  // The steps of one save cycle, counted in this process.
  gSaveKillSteps.clear();
  gSaveKillAtStep = 0;
  platform::SetFileStepHook(&CountSaveStep);
  saveCycle(0);
  platform::SetFileStepHook(nullptr);
  const auto steps = gSaveKillSteps;
  const std::string save = std::filesystem::path(savePath).filename().string();
  const std::string backup = std::filesystem::path(backupPath).filename().string();
  for (const auto& expected : std::vector<std::pair<std::string, std::string>>{
           {"copy", backup}, {"sync", backup}, {"rename", backup}, {"create", save}, {"write", save},
           {"sync", save}, {"rename", save}}) {
    EXPECT_NE(std::find(steps.begin(), steps.end(), expected), steps.end()) << expected.first << " " << expected.second;
  }

  for (int step = 1; step <= static_cast<int>(steps.size()); ++step) {
    SCOPED_TRACE("killed before step " + std::to_string(step) + ": " + steps[step - 1].first + " " +
                 steps[step - 1].second);
    const int status = WaitForChild(startSaving(2, step), std::chrono::seconds(60));
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    expectRecovered(step);
    if (HasFatalFailure()) return;
  }
}

TEST_F(SaveKillTest, AKillAtAnyMomentLeavesTheSaveAndItsBackupLoadable) {
  const auto started = std::chrono::steady_clock::now();
  saveCycle(0);
  const auto cycle = std::chrono::steady_clock::now() - started;

  for (const std::uint32_t seed : {3u, 17u, 29u, 101u, 4242u, 90001u, 7u, 58u, 333u, 1009u, 65537u, 123457u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Anywhere in the first three cycles.
    const auto delay = std::chrono::duration_cast<std::chrono::microseconds>(
        cycle * std::uniform_real_distribution<double>(0.0, 3.0)(random));
    const pid_t child = startSaving(1000, 0);
    std::this_thread::sleep_for(delay);
    ::kill(child, SIGKILL);
    const int status = WaitForChild(child, std::chrono::seconds(60));
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    expectRecovered(static_cast<int>(seed % 40));
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace tq::test

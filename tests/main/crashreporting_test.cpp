#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

#include "support/capture_logger.h"
#include "support/temp_folder.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/common/data/zipfile.h"
#include "tq/common/log.h"
#include "tq/main/appglobals.h"
#include "tq/main/crashreporting.h"
#include "tq/main/folders.h"
#include "tq/platform/crashreporter.h"
#include "tq/system/core/core.h"

namespace tq {
namespace {

namespace fs = std::filesystem;

// A folder that parent and death-test child agree on: the child runs in a
// process of its own, started by the parent.
fs::path SharedFolder(bool inChild) {
  return fs::temp_directory_path() /
         ("velmora_crash_" + std::to_string(inChild ? ::getppid() : ::getpid()));
}

// Crash reporting over a portable user folder with a log file in it, and a
// core made from the settings text.
void SetUpReporting(const fs::path& folder, const std::string& settings) {
  fs::create_directories(folder);
  detail::ResetFolders();
  SetWorkingDir(folder.string());
  SetLaunchMode("portable");
  test::WriteFileBytes(folder / "log.txt", "the log of this run\n");
  gLogFilePath = (folder / "log.txt").string();
  Dictionary overrides;
  JsonTools::LoadString(&overrides, settings);
  if (gCore == nullptr) CoreSystem::Initialise(overrides, true);
  SetupCrashReporting();
}

std::string Entry(const fs::path& zip, const std::string& name) {
  std::string bytes;
  EXPECT_TRUE(ReadZipEntry(zip.string(), name, bytes)) << name;
  return bytes;
}

class CrashReportingTest : public ::testing::Test {
 protected:
  ~CrashReportingTest() override {
    ShutdownCrashReporting();
    CoreSystem::shutdown();
    detail::ResetFolders();
    gLogFilePath.clear();
    fs::remove_all(SharedFolder(false));
  }
};

// The lines a crash signal leaves at the end of the log, in the log's form.
void ExpectCrashLines(const std::string& log, int signal) {
  EXPECT_EQ(log.rfind("the log of this run\n", 0), 0u) << log;
  EXPECT_NE(log.find("\n!WARN crashreporting.cpp("), std::string::npos) << log;
  EXPECT_NE(log.find("): Error encountered! (exception code = " + std::to_string(signal) + ")\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("\nTotal play time: 0 minutes\nSending crash report...\n"), std::string::npos) << log;
}

// A crash signal only gathers the report beside the archive; the next start
// packs it, with the log as the crashed run left it.
void ExpectReportPackedAtNextStart(int signal, const std::string& reason) {
  const fs::path folder = SharedFolder(false);
  const fs::path zip = folder / "CrashReport.zip";
  ExpectCrashLines(test::ReadFileBytes(folder / "log.txt"), signal);
  EXPECT_FALSE(fs::exists(zip));
  ASSERT_TRUE(fs::is_directory(folder / "CrashReport.zip.pending"));

  SetUpReporting(folder, "{}");
  ASSERT_TRUE(fs::exists(zip));
  EXPECT_FALSE(fs::exists(folder / "CrashReport.zip.pending"));
  ExpectCrashLines(Entry(zip, "log.txt"), signal);
  const std::string report = Entry(zip, "report.txt");
  EXPECT_NE(report.find("Velmora"), std::string::npos);
  EXPECT_NE(report.find("Version: 611400"), std::string::npos);
  EXPECT_NE(report.find("Reason: " + reason + "\n"), std::string::npos) << report;
  EXPECT_NE(report.find("  " + (folder / "log.txt").string() + "\n"), std::string::npos) << report;
  EXPECT_FALSE(Entry(zip, "backtrace.txt").empty());
}

TEST_F(CrashReportingTest, ACrashLeavesTheReportWithTheLog) {
  EXPECT_EXIT(
      {
        SetUpReporting(SharedFolder(true), "{}");
        ::raise(SIGSEGV);
      },
      testing::KilledBySignal(SIGSEGV), "Error encountered! \\(exception code = 11\\)");
  ExpectReportPackedAtNextStart(SIGSEGV, "Fatal signal 11 (SIGSEGV)");
}

// Frees a chunk whose neighbour says it is free already: glibc finds the
// double free with the arena locked and aborts from inside free, so any
// allocation in the crash handler would wait for that lock for ever.
void FreeACorruptedChunk() {
  // A process that never had a second thread frees without taking the lock.
  std::thread([] {}).join();
  void* volatile chunk = std::malloc(4000);  // past the thread cache's sizes
  void* volatile guard = std::malloc(4000);  // keeps the chunk off the top
  auto* words = static_cast<std::size_t*>(chunk);
  const std::size_t size = words[-1] & ~static_cast<std::size_t>(7);
  auto* next = reinterpret_cast<std::size_t*>(reinterpret_cast<char*>(chunk) - 2 * sizeof(std::size_t) + size);
  next[1] &= ~static_cast<std::size_t>(1);  // the neighbour's "previous in use" bit
  std::free(chunk);
  std::free(guard);
}

TEST_F(CrashReportingTest, AFaultInsideTheAllocatorEndsTheProcessAndIsReportedNextStart) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator has no arena to corrupt";
#endif
  EXPECT_EXIT(
      {
        SetUpReporting(SharedFolder(true), "{}");
        // Only a hang reaches this: the test fails instead of stopping the run.
        ::alarm(60);
        FreeACorruptedChunk();
      },
      testing::KilledBySignal(SIGABRT), "Error encountered! \\(exception code = 6\\)");
  ExpectReportPackedAtNextStart(SIGABRT, "Fatal signal 6 (SIGABRT)");
}

TEST_F(CrashReportingTest, AnUncaughtExceptionIsReportedWithItsText) {
  const fs::path zip = SharedFolder(false) / "CrashReport.zip";
  EXPECT_EXIT(
      {
        SetUpReporting(SharedFolder(true), "{}");
        // Escapes the thread's function: the test framework cannot catch it.
        std::thread([] { throw std::runtime_error("boom"); }).join();
      },
      testing::KilledBySignal(SIGABRT), "Sending crash report...");
  EXPECT_NE(Entry(zip, "report.txt").find("Uncaught exception: boom"), std::string::npos);
  EXPECT_FALSE(fs::exists(SharedFolder(false) / "CrashReport.zip.new"));
}

// A FATAL said what went wrong and the log has it: no crash, no report.
TEST_F(CrashReportingTest, AnUncaughtFatalEndsWithoutAReport) {
  EXPECT_EXIT(
      {
        SetUpReporting(SharedFolder(true), "{}");
        std::thread([] { TQ_LOG(FATAL) << "the data is bad"; }).join();
      },
      testing::ExitedWithCode(1), "!FATAL .*the data is bad");
  EXPECT_FALSE(fs::exists(SharedFolder(false) / "CrashReport.zip"));
}

TEST_F(CrashReportingTest, ARequestedReportLetsTheProcessGoOn) {
  const fs::path folder = SharedFolder(false);
  SetUpReporting(folder, R"({"crash_report": "full", "auto_crash_reporting": false})");
  ASSERT_NE(gCrashSender, nullptr);
  EXPECT_TRUE(gCrashSender->isFullMemoryDumpAndExitEnabled());
  EXPECT_EQ(gCrashSender->getFlags(), 0x1Cu);
  // A crash can write its core file: the limit was lifted at set-up, as a
  // signal handler may not.
  struct rlimit core {};
  ASSERT_EQ(::getrlimit(RLIMIT_CORE, &core), 0);
  EXPECT_EQ(core.rlim_cur, core.rlim_max);
  EXPECT_EQ(gCrashSender->userZipPath(), (fs::absolute(folder) / "CrashReport.zip").string());

  gCrashSender->setFlags(gCrashSender->getFlags() | platform::CrashReporter::kFlagEndAfterReport);
  test::LogCapture log;
  SendCrashReport();
  EXPECT_TRUE(log.contains("Error encountered! (exception code = 0)"));
  EXPECT_TRUE(log.contains("Total play time: 0 minutes"));
  EXPECT_TRUE(log.contains("Sending crash report..."));
  EXPECT_TRUE(gCrashSender->isFullMemoryDumpAndExitEnabled());
  EXPECT_EQ(gCrashSender->getFlags(), 0x1Eu);
  const fs::path zip = folder / "CrashReport.zip";
  EXPECT_EQ(Entry(zip, "log.txt"), "the log of this run\n");
  EXPECT_NE(Entry(zip, "report.txt").find("Report requested"), std::string::npos);
}

TEST_F(CrashReportingTest, OnlyTheExactWordAsksForFullDumps) {
  SetUpReporting(SharedFolder(false), R"({"crash_report": "FULL"})");
  EXPECT_FALSE(gCrashSender->isFullMemoryDumpAndExitEnabled());
  EXPECT_EQ(gCrashSender->getFlags(), 0x1Du);
  // Other callback codes are ignored.
  test::LogCapture log;
  EXPECT_FALSE(OnCrashReportEvent(0x51, nullptr, nullptr));
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace tq

#include "tq/main/crashreporting.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "tq/common/data/dictionary.h"
#include "tq/common/fixedtext.h"
#include "tq/common/log.h"
#include "tq/common/loggers.h"
#include "tq/main/appglobals.h"
#include "tq/main/folders.h"
#include "tq/platform/crashreporter.h"
#include "tq/platform/systemstubs.h"
#include "tq/system/core/core.h"

namespace tq {

namespace {

constexpr unsigned kBaseFlags = 0x1C;

// The log file opened for appending at set-up: a crash signal writes its
// lines through it without the logger (which allocates and locks).
int gCrashLogFile = -1;

// The minutes played with two significant digits, as the play-time line
// prints them. Safe in a signal handler.
void AppendPlayMinutes(FixedText& text) { text.appendGeneral(gTimeSinceStart.asSeconds() / 60.0f, 2); }

// A finished line to the log file and to standard error.
void WriteCrashLine(const FixedText& line) {
  WriteFully(gCrashLogFile, line.view());
  WriteFully(STDERR_FILENO, line.view());
}

// The callback's lines for a crash signal, in the log's form: no allocation,
// no lock. The log file was attached at set-up.
void OnCrashSignal(std::uint32_t code) {
  char buffer[256];
  FixedText warning(buffer, sizeof buffer);
  AppendLogLinePrefix(warning, LL_WARN, cpplog::LogData::FileNameOf(__FILE__), __LINE__);
  warning.append("Error encountered! (exception code = ").appendUnsigned(code).append(")\n");
  WriteCrashLine(warning);
  FixedText playTime(buffer, sizeof buffer);
  AppendPlayMinutes(playTime.append("Total play time: "));
  WriteCrashLine(playTime.append(" minutes\n"));
  FixedText sending(buffer, sizeof buffer);
  WriteCrashLine(sending.append("Sending crash report...\n"));
}

void CloseCrashLogFile() {
  if (gCrashLogFile >= 0) ::close(gCrashLogFile);
  gCrashLogFile = -1;
}

}  // namespace

void SetupCrashReporting() {
  platform::InitialiseCom();

  bool autoReporting = true;
  bool fullDumps = false;
  if (gCore && gCore->settings) {
    autoReporting = gCore->settings->get<bool>("auto_crash_reporting", true);
    fullDumps = gCore->settings->get<std::string>("crash_report", "normal") == "full";
  }

  std::error_code ec;
  const std::string zipPath =
      std::filesystem::absolute(std::filesystem::path(GetUserPath()) / "CrashReport.zip", ec).string();

  const unsigned flags = kBaseFlags | (autoReporting ? platform::CrashReporter::kFlagUnattended : 0u);
  delete gCrashSender;
  gCrashSender = new platform::CrashReporter("Velmora", "Velmora", GameVersionString, "", flags);
  gCrashSender->setUserZipPath(zipPath);
  gCrashSender->setCallback(&OnCrashReportEvent);
  if (fullDumps) gCrashSender->enableFullMemoryDumpAndExit(true);

  // A crash signal can attach nothing: the log goes with every report from
  // here on, and the signal's lines go straight to its file.
  gCrashSender->setSignalCallback(&OnCrashSignal);
  CloseCrashLogFile();
  if (!gLogFilePath.empty()) {
    gCrashSender->sendAdditionalFile(gLogFilePath);
    gCrashLogFile = ::open(gLogFilePath.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  }

  // What a crash of the last run left is packed now.
  if (gCrashSender->writePendingReport()) TQ_LOG(INFO) << "Wrote the crash report of the last run: " << zipPath;
}

void ShutdownCrashReporting() {
  platform::UninitialiseCom();
  CloseCrashLogFile();
  delete gCrashSender;
  gCrashSender = nullptr;
}

bool OnCrashReportEvent(unsigned code, void* data, void* extra) {
  if (code != platform::CrashReporter::kCodeExceptionNotice) return false;
  const std::uint32_t exceptionCode = data ? *static_cast<const std::uint32_t*>(data) : 0;
  if (gLogger) {
    TQ_LOG(WARN) << "Error encountered! (exception code = " << exceptionCode << ")";
    char minutes[32];
    FixedText text(minutes, sizeof minutes);
    AppendPlayMinutes(text);
    TQ_LOG(INFO) << "Total play time: " << text.view() << " minutes";
    gLogger->flush();
  }
  if (gCrashSender && !gLogFilePath.empty()) gCrashSender->sendAdditionalFile(gLogFilePath);
  TQ_LOG(INFO) << "Sending crash report...";
  return false;
}

void SendCrashReport() {
  if (gLogger) gLogger->flush();
  if (!gCrashSender) return;
  const bool fullDumps = gCrashSender->isFullMemoryDumpAndExitEnabled();
  gCrashSender->enableFullMemoryDumpAndExit(false);
  const unsigned flags = gCrashSender->getFlags();
  gCrashSender->setFlags(flags & ~platform::CrashReporter::kFlagEndAfterReport);
  OnCrashReportEvent(platform::CrashReporter::kCodeExceptionNotice, nullptr, nullptr);
  gCrashSender->createReport();
  gCrashSender->setFlags(flags);
  gCrashSender->enableFullMemoryDumpAndExit(fullDumps);
}

[[noreturn]] void ForceCrashReport() {
  if (gLogger) gLogger->flush();
  if (gCrashSender) {
    gCrashSender->setFlags(gCrashSender->getFlags() | platform::CrashReporter::kFlagEndAfterReport);
    OnCrashReportEvent(platform::CrashReporter::kCodeExceptionNotice, nullptr, nullptr);
    gCrashSender->createReport();
  }
  std::abort();
}

}  // namespace tq

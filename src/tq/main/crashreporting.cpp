#include "tq/main/crashreporting.h"

#include <cstdlib>

#include <cstdint>
#include <filesystem>
#include <iomanip>
#include <sstream>

#include "tq/common/data/dictionary.h"
#include "tq/common/log.h"
#include "tq/main/appglobals.h"
#include "tq/main/folders.h"
#include "tq/platform/crashreporter.h"
#include "tq/platform/systemstubs.h"
#include "tq/system/core/core.h"

namespace tq {

namespace {

constexpr unsigned kBaseFlags = 0x1C;

// Minutes with two significant digits, as the play-time lines print them.
std::string Minutes(float seconds) {
  std::ostringstream text;
  text << std::setprecision(2) << seconds / 60.0f;
  return text.str();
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
}

void ShutdownCrashReporting() {
  platform::UninitialiseCom();
  delete gCrashSender;
  gCrashSender = nullptr;
}

bool OnCrashReportEvent(unsigned code, void* data, void* extra) {
  if (code != platform::CrashReporter::kCodeExceptionNotice) return false;
  const std::uint32_t exceptionCode = data ? *static_cast<const std::uint32_t*>(data) : 0;
  if (gLogger) {
    TQ_LOG(WARN) << "Error encountered! (exception code = " << exceptionCode << ")";
    TQ_LOG(INFO) << "Total play time: " << Minutes(gTimeSinceStart.asSeconds()) << " minutes";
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

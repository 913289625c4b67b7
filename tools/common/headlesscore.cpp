#include "common/headlesscore.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iostream>
#include <system_error>

#include <json/json.h>

#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/common/log.h"
#include "tq/main/folders.h"
#include "tq/platform/console.h"
#include "tq/platform/steamclient.h"
#include "tq/system/core/core.h"

namespace fs = std::filesystem;

namespace tq::tools {

ToolLogger::ToolLogger(bool verbose)
    : mConsole(std::cerr, tq::platform::StandardOutputConsole()), mVerbose(verbose) {}

bool ToolLogger::sendMessage(cpplog::LogData* data) {
  if (!mVerbose && data->level < tq::LL_WARN) return true;
  return mConsole.sendMessage(data);
}

bool StartHeadlessCore(const fs::path& scratch, const std::string& package) {
  for (const char* file : {"settings.json", "keybindings.json"}) {
    std::error_code ignored;
    fs::copy_file(fs::path(package).parent_path() / file, scratch / file, ignored);
  }
  tq::SetWorkingDir(scratch.string());
  tq::SetLaunchMode("portable");
  tq::Dictionary overrides;
  Json::Value values(Json::objectValue);
  values["data_path"] = package;
  if (!tq::JsonTools::LoadString(&overrides, Json::writeString(Json::StreamWriterBuilder(), values))) return false;
  tq::CoreSystem::Initialise(overrides, true);
  tq::gCore->statsWait = {std::chrono::milliseconds(1), 1};
  tq::gCore->findResourcePackage();
  tq::gCore->loadSystems();
  tq::gCore->loadResources();
  return tq::gCore->resourcesLoaded.load();
}

void StopHeadlessCore() {
  tq::CoreSystem::shutdown();
  tq::platform::steam::Shutdown();
}

bool WriteToolOutput(const std::string& path, const std::string& text, std::string& error) {
  errno = 0;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out << text;
  if (out.is_open()) out.close();
  if (out) return true;
  error = errno != 0 ? std::strerror(errno) : "the write failed";
  return false;
}

}  // namespace tq::tools

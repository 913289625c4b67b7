#include "support/default_package_core.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include <json/json.h>

#include "tq/common/dictionary.h"
#include "tq/common/jsontools.h"
#include "tq/common/log.h"
#include "tq/main/folders.h"
#include "tq/platform/steamclient.h"
#include "tq/system/core.h"

namespace tq::bench {

namespace {

namespace fs = std::filesystem;

class NullLogger : public cpplog::BaseLogger {
 public:
  bool sendMessage(cpplog::LogData*) override { return true; }
};

}  // namespace

bool CoreWithBlocks() {
  static const bool started = [] {
    static NullLogger quiet;
    tq::gLogger = &quiet;
    static char scratch[] = "/tmp/velmora_bench_XXXXXX";
    if (mkdtemp(scratch) == nullptr) return false;
    tq::SetWorkingDir(scratch);
    tq::SetLaunchMode("portable");
    Json::Value values(Json::objectValue);
    values["data_path"] = VELMORA_DEFAULT_PACKAGE;
    tq::Dictionary overrides;
    if (!tq::JsonTools::LoadString(&overrides, Json::writeString(Json::StreamWriterBuilder(), values))) return false;
    tq::CoreSystem::Initialise(overrides, true);
    std::atexit([] {
      tq::CoreSystem::shutdown();
      tq::platform::steam::Shutdown();
      std::error_code ignored;
      fs::remove_all(scratch, ignored);
    });
    tq::gCore->statsWait = {std::chrono::milliseconds(1), 1};
    tq::gCore->findResourcePackage();
    tq::gCore->loadSystems();
    tq::gCore->loadResources();
    return tq::gCore->resourcesLoaded.load();
  }();
  return started;
}

}  // namespace tq::bench

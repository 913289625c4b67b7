#include "support/default_package_core.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <json/json.h>

#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/common/log.h"
#include "tq/main/folders.h"
#include "tq/platform/steamclient.h"
#include "tq/system/core/core.h"

// Last: its macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>

namespace tq::bench {

namespace {

namespace fs = std::filesystem;

// Errors and fatal checks still reach stderr: a benchmark that stops says why.
class QuietLogger : public cpplog::BaseLogger {
 public:
  bool sendMessage(cpplog::LogData* data) override {
    if (data->level >= tq::LL_ERROR) std::fprintf(stderr, "%.*s\n", static_cast<int>(data->used()), data->buffer);
    return true;
  }
};

enum class Kind { NotStarted, Headless, Windowed };

Kind gKind = Kind::NotStarted;
bool gLoaded = false;

// SFML aborts the process when it cannot reach the display: ask X first.
bool DisplayOpen() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  XCloseDisplay(display);
  return true;
}

bool Start(bool window, void (*setUp)()) {
  gKind = window ? Kind::Windowed : Kind::Headless;
  static QuietLogger quiet;
  tq::gLogger = &quiet;
  static char scratch[] = "/tmp/velmora_bench_XXXXXX";
  if (mkdtemp(scratch) == nullptr) return false;
  tq::SetWorkingDir(scratch);
  tq::SetLaunchMode("portable");
  Json::Value values(Json::objectValue);
  values["data_path"] = VELMORA_DEFAULT_PACKAGE;
  if (window) {
    values["window_width"] = 1280;
    values["window_height"] = 720;
    values["fullscreen"] = false;
    values["vsync"] = false;
  }
  tq::Dictionary overrides;
  if (!tq::JsonTools::LoadString(&overrides, Json::writeString(Json::StreamWriterBuilder(), values))) return false;
  tq::CoreSystem::Initialise(overrides, !window);
  tq::gCore->statsWait = {std::chrono::milliseconds(1), 1};
  if (setUp != nullptr) setUp();
  tq::gCore->findResourcePackage();
  tq::gCore->loadSystems();
  if (window) tq::gCore->createWindow();
  tq::gCore->loadResources();
  const bool loaded = tq::gCore->resourcesLoaded.load();
  if (loaded && window) tq::gCore->finishResourceLoading();

  // Registered last: the core must go before the function-local statics its
  // loading made (the template pool among them), which exit destroys first
  // when they were made after the handler.
  std::atexit([] {
    tq::CoreSystem::shutdown();
    tq::platform::steam::Shutdown();
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
  });
  return loaded;
}

}  // namespace

bool CoreWithBlocks() {
  if (gKind == Kind::NotStarted) gLoaded = Start(false, nullptr);
  return gLoaded;
}

bool CoreWithWindow(void (*setUp)(), std::string& whyNot) {
  if (gKind == Kind::NotStarted) {
    if (!DisplayOpen()) {
      whyNot = "no display open: run under xvfb-run -a -s \"-screen 0 1280x720x24 -noreset\"";
      return false;
    }
    gLoaded = Start(true, setUp);
  }
  if (gKind != Kind::Windowed) {
    whyNot = "the run's core started without a window: run the frame benchmarks alone (--benchmark_filter=Frame)";
    return false;
  }
  if (!gLoaded) whyNot = "the default package did not load";
  return gLoaded;
}

}  // namespace tq::bench

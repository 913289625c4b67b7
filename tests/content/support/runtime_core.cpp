#include "content/support/runtime_core.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include <json/json.h>

#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/main/folders.h"
#include "tq/platform/steamclient.h"
#include "tq/system/core/core.h"
#include "tq/system/core/graphicsprobes.h"

namespace tq::test {

namespace fs = std::filesystem;

fs::path RuntimeFolder() { return fs::path(VELMORA_PACKAGE_DIR).parent_path(); }

void PrepareUserFolder(const fs::path& folder) {
  detail::ResetFolders();
  SetWorkingDir(folder.string());
  SetLaunchMode("portable");
  fs::copy_file(RuntimeFolder() / "settings.json", folder / "settings.json");
  fs::copy_file(RuntimeFolder() / "keybindings.json", folder / "keybindings.json");
}

void InitialiseRuntimeCore() {
  static GraphicsProbes probes;
  probes.supportsFBO = [] { return true; };
  probes.supportsVBO = [] { return true; };
  probes.rendererName = [] { return std::string(); };
  Dictionary overrides;
  Json::Value o(Json::objectValue);
  o["data_path"] = (RuntimeFolder() / "data.dat").string();
  ASSERT_TRUE(JsonTools::LoadString(&overrides, Json::writeString(Json::StreamWriterBuilder(), o)));
  CoreSystem::Initialise(overrides, true, &probes);
  gCore->statsWait = {std::chrono::milliseconds(1), 5};
}

void ShutDownRuntimeCore() {
  CoreSystem::shutdown();
  platform::steam::Shutdown();
  detail::ResetFolders();
}

void LoadedPackageSuite::SetUpTestSuite() {
  folder = std::make_unique<TempFolder>();
  PrepareUserFolder(folder->path());
  InitialiseRuntimeCore();
  gCore->findResourcePackage();
  gCore->loadSystems();
  gCore->loadResources();
  ASSERT_TRUE(gCore->resourcesLoaded.load());
}

void LoadedPackageSuite::TearDownTestSuite() {
  ShutDownRuntimeCore();
  folder.reset();
}

}  // namespace tq::test

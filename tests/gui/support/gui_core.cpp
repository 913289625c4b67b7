#include "gui/support/gui_core.h"

#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/main/folders.h"
#include "tq/platform/steamclient.h"

namespace tq::test {

GuiCoreTest::GuiCoreTest() {
  detail::ResetFolders();
  SetWorkingDir(folder.path().string());
  SetLaunchMode("portable");
}

GuiCoreTest::~GuiCoreTest() {
  CoreSystem::shutdown();
  platform::steam::Shutdown();
  detail::ResetFolders();
}

CoreSystem& GuiCoreTest::start(const std::string& overrides) {
  Dictionary dict;
  EXPECT_TRUE(JsonTools::LoadString(&dict, overrides));
  GraphicsProbes probes;
  probes.supportsFBO = [] { return true; };
  probes.supportsVBO = [] { return true; };
  probes.rendererName = [] { return std::string(); };
  CoreSystem::Initialise(dict, true, &probes);
  gCore->statsWait = {std::chrono::milliseconds(1), 5};
  return *gCore;
}

}  // namespace tq::test

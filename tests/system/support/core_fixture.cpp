#include "system/support/core_fixture.h"

#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/main/folders.h"
#include "tq/platform/steamclient.h"

namespace tq::test {

GraphicsProbes FakeProbes(bool fbo, bool vbo, const std::string& renderer) {
  GraphicsProbes probes;
  probes.supportsFBO = [fbo] { return fbo; };
  probes.supportsVBO = [vbo] { return vbo; };
  probes.rendererName = [renderer] { return renderer; };
  return probes;
}

CoreTest::CoreTest() {
  detail::ResetFolders();
  SetWorkingDir(folder.path().string());
  SetLaunchMode("portable");
}

CoreTest::~CoreTest() {
  CoreSystem::shutdown();
  platform::steam::Shutdown();
  detail::ResetFolders();
}

CoreSystem& CoreTest::start(const std::string& overrides, const GraphicsProbes& probes) {
  Dictionary dict;
  EXPECT_TRUE(JsonTools::LoadString(&dict, overrides));
  CoreSystem::Initialise(dict, true, &probes);
  // Statistics tasks give up quickly unless a test wants them to wait.
  gCore->statsWait = {std::chrono::milliseconds(1), 5};
  return *gCore;
}

CoreSystem& CoreTest::restart(const std::string& overrides) {
  CoreSystem::shutdown();
  return start(overrides);
}

void CoreTest::writeSettings(const std::string& json) const { WriteFileBytes(folder / "settings.json", json); }

std::string CoreTest::settingsText() const { return ReadFileBytes(folder / "settings.json"); }

}  // namespace tq::test

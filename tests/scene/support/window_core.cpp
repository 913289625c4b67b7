#include "scene/support/window_core.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/RenderWindow.hpp>
#include <json/json.h>

#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/main/folders.h"
#include "tq/system/core/core.h"
#include "tq/system/core/windowgl.h"
#include "tq/system/core/windowstartup.h"

namespace tq::test {

namespace fs = std::filesystem;

void StartWindowCoreOverPackage(const fs::path& runtime, const fs::path& folder, unsigned width, unsigned height,
                                const char* preset) {
  detail::ResetFolders();
  SetWorkingDir(folder.string());
  SetLaunchMode("portable");
  fs::copy_file(runtime / "settings.json", folder / "settings.json");
  fs::copy_file(runtime / "keybindings.json", folder / "keybindings.json");
  PrepareUserFolder();

  Json::Value o(Json::objectValue);
  o["data_path"] = (runtime / "data.dat").string();
  o["window_width"] = static_cast<int>(width);
  o["window_height"] = static_cast<int>(height);
  o["fullscreen"] = false;
  if (preset != nullptr) o["graphics_preset"] = preset;
  o["debug_disable_save"] = true;
  Dictionary overrides;
  ASSERT_TRUE(JsonTools::LoadString(&overrides, Json::writeString(Json::StreamWriterBuilder(), o)));
  CoreSystem::Initialise(overrides, false);
  CoreSystem& core = *gCore;
  CreateWindowWithLegacyFallback(core);
  ASSERT_TRUE(InitialiseGlew());
  ASSERT_EQ(core.window->getSize(), sf::Vector2u(width, height)) << "run under a screen of at least that size";
  core.findResourcePackage();
  core.loadFonts();
  core.loadSystems();
  core.loadResources();
  ASSERT_TRUE(core.resourcesLoaded.load());
  core.finishResourceLoading();
  core.controllerMode = false;
}

}  // namespace tq::test

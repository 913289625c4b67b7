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
#include "tq/system/resources/plantmanager.h"
#include "tq/renderer/sprites/spriteloader.h"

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

std::vector<int> ExpectSpeciesPlantsWithSprites(const char* species) {
  SCOPED_TRACE(species);
  const SpriteLoader* sprites = GetActiveSpriteLoader();
  EXPECT_NE(sprites, nullptr);
  const std::vector<int>& ids = gCore->plantManager->findPlantsOfSpecies(species);
  EXPECT_FALSE(ids.empty());
  for (const int id : ids) {
    const PlantInfo* plant = GetPlantInfo(id);
    if (plant == nullptr) {
      ADD_FAILURE() << "no plant record " << id;
      continue;
    }
    EXPECT_EQ(plant->species, species);
    if (sprites != nullptr) {
      EXPECT_NE(sprites->findSpriteMap(plant->sprite), nullptr) << plant->spriteName;
    }
  }
  return ids;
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

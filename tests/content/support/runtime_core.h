#pragma once
// A headless core over the built default package, started as the game
// starts: the default files beside the executable seed a portable user
// folder. Shared by the content tests that read the loaded package.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "support/temp_folder.h"

namespace tq::test {

// The folder of the built executable's runtime files (data.dat beside it).
std::filesystem::path RuntimeFolder();

// Makes `folder` the portable user folder and copies the default settings
// and key bindings into it.
void PrepareUserFolder(const std::filesystem::path& folder);

// Makes gCore over the runtime folder's package (no resource pass yet).
void InitialiseRuntimeCore();

// Shuts gCore down and forgets the folders.
void ShutDownRuntimeCore();

// Checks that the loaded package grows plants of the species, each a record
// of that species whose sprite the loaded sprites hold; answers their ids.
std::vector<int> ExpectSpeciesPlantsWithSprites(const char* species);

// A suite over the runtime core with its resources loaded, started once for
// the suite in a scratch user folder and shut down after it.
class LoadedPackageSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();

 private:
  static inline std::unique_ptr<TempFolder> folder;
};

}  // namespace tq::test

#pragma once
// A headless core over the built default package, started as the game
// starts: the default files beside the executable seed a portable user
// folder. Shared by the content tests that read the loaded package.

#include <filesystem>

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

}  // namespace tq::test

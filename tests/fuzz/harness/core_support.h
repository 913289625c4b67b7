#pragma once
// A headless core for the drivers whose loaders read through it: portable
// mode over the child's scratch folder, so the user folder (settings, key
// bindings, app.dat) and the resource folder are that folder.

#include <string>

namespace tq::fuzz {

// Points the folders at the scratch folder (once per child).
void UseScratchFolders();
// Makes tq::gCore with the overrides (JSON object text; "{}" for none).
void StartCore(const std::string& overrides = "{}");
// Shuts it down again (nothing when there is none).
void StopCore();

}  // namespace tq::fuzz

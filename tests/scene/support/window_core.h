#pragma once
// The core started as the program starts it, in a window of its own over the
// built default package: for the picture tests that draw a region through the
// real renderer and our shaders.

#include <filesystem>

namespace tq::test {

// A portable user folder in `folder` holding the shipped settings and key
// bindings, the core initialised with a window of width x height (and the
// graphics preset, when one is given; else the shipped settings' guess) and
// saving off, the package's fonts, systems and resources loaded, keyboard
// and mouse in charge. Fails the calling test (check with
// ASSERT_NO_FATAL_FAILURE) when a step fails.
void StartWindowCoreOverPackage(const std::filesystem::path& runtime, const std::filesystem::path& folder,
                                unsigned width, unsigned height, const char* preset = nullptr);

}  // namespace tq::test

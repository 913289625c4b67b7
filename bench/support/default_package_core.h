#pragma once
// A core over the built default package (VELMORA_DEFAULT_PACKAGE), its user
// files in a scratch folder and its log silenced; made once for the whole run
// and shut down at exit. The benchmarks read its block table; the frame
// benchmarks draw through its window.
//
// One core per process: the first call decides whether it has a window.

#include <string>

namespace tq::bench {

// Starts a headless core on the first call (or reuses the windowed one);
// whether its resources loaded.
bool CoreWithBlocks();

// Starts the core with a 1280 x 720 window, the graphics settings set by
// setUp before anything reads them, and the resources the window needs
// (textures, programs, the renderer started). False with the reason in
// whyNot when no display is open, when a headless core started first, or
// when the package did not load.
bool CoreWithWindow(void (*setUp)(), std::string& whyNot);

}  // namespace tq::bench

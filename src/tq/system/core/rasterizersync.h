#pragma once
// Waits for Mesa's threaded software rasterizer at every change of render
// target, flush and buffer swap, so that no drawing is in flight when the
// next target's drawing begins (why: rasterizersync.cpp).

#include <cstdint>
#include <string>

namespace tq {

// Whether the renderer named (GL_RENDERER) is the threaded software
// rasterizer that needs the waits.
bool NeedsRasterizerSync(const std::string& renderer);

// Turns the waits on or off; off, the calls are passed on unchanged.
void SetRasterizerSync(bool on);
bool RasterizerSyncOn();

// The waits made so far.
std::uint64_t RasterizerSyncWaits();

}  // namespace tq

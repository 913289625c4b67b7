#pragma once
// A headless core over the built default package (VELMORA_DEFAULT_PACKAGE),
// its user files in a scratch folder and its log silenced; made once for the
// whole run and shut down at exit. The benchmarks read its block table.

namespace tq::bench {

// Starts the core on the first call; whether its resources loaded.
bool CoreWithBlocks();

}  // namespace tq::bench

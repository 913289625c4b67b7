#pragma once
// The table of known graphics cards and the guess of a graphics preset from
// the OpenGL renderer name.

#include <span>
#include <string>

#include "tq/system/core/graphicssettings.h"

namespace tq {

struct GpuInfo {
  const char* vendor;
  const char* name;  // as the driver reports it
  int memoryMB;
  // 0 unsupported, 1 legacy, 2 low, 3 medium, 4 high, 5 decided by memory.
  int performanceClass;
};

std::span<const GpuInfo> GpuTable();

// The row that matches the renderer name, or -1. Three passes over the table:
// exact name; name contained in the renderer text (case ignored); longest
// common subsequence of at least a third of the longer text. A row of class 0
// found by the first two passes lets the next pass try for a better one.
int FindGpu(const std::string& renderer);

// The driver draws on the processor: the renderer text names Mesa's
// llvmpipe, softpipe or swrast (case ignored). No card of the table is that
// slow.
bool IsSoftwareRenderer(const std::string& renderer);

// The preset guessed for a software renderer: the lowest (the simple
// renderer at half resolution), the one at which a start region keeps 30
// frames a second on two cores.
GraphicsPreset SoftwareRendererPreset();

// The preset for a matched row (-1: none matched, then medium with frame-buffer
// objects and vertex buffers, else legacy). Never high or custom.
GraphicsPreset GuessGraphicsPreset(int gpuIndex, bool supportsFBO, bool supportsVBO);

}  // namespace tq

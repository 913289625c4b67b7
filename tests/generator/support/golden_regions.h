#pragma once
// Recorded digests of regions generated as the region tool generates them
// (plan, block grid, object layers, world save and entities) over the built default
// package, and the core that test runs them in.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "support/capture_logger.h"
#include "system/support/core_fixture.h"
#include "tq/world/regiontype.h"

namespace tq::test {

struct GoldenRegion {
  RegionType type;
  const char* record;  // a region record under tests/generator/regions/, without ".json"; null for none
  std::uint32_t seed;
  std::uint64_t digest;
};

// A headless core over the built default package, as the region tool starts
// one, with its log kept quiet.
class DefaultPackageRegions : public CoreTest {
 protected:
  void SetUp() override;

  LogCapture quiet;
};

// The path of a region record under tests/generator/regions/ (name without
// ".json").
std::string RegionRecordPath(const std::string& record);

// One line per region that did not generate or gave another digest.
std::vector<std::string> CheckGoldenRegions(std::span<const GoldenRegion> regions);
// The same, with the tool driven from a thread of its own (its cosmetic
// source, archive switch and warning flags are that thread's).
std::vector<std::string> CheckGoldenRegionsOnASecondThread(std::span<const GoldenRegion> regions);

}  // namespace tq::test

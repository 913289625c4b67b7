#include "tq/world/wgarch.h"

#include "tq/common/data/archive.h"

namespace tq {

void TerrainCell::serialise(Archive& archive, std::uint32_t /*version*/) {
  archive.serialise(flag1);
  archive.serialise(flag2);
  archive.serialise(value);
}

}  // namespace tq

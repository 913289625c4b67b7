#include "tq/world/worldobjectinfo.h"

namespace tq {

WorldObjectInfo::WorldObjectInfo() = default;
WorldObjectInfo::WorldObjectInfo(const WorldObjectInfo&) = default;
WorldObjectInfo::WorldObjectInfo(WorldObjectInfo&&) noexcept = default;
WorldObjectInfo& WorldObjectInfo::operator=(const WorldObjectInfo&) = default;
WorldObjectInfo& WorldObjectInfo::operator=(WorldObjectInfo&&) noexcept = default;
WorldObjectInfo::~WorldObjectInfo() = default;

}  // namespace tq

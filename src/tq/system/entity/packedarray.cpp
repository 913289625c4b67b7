#include "tq/system/entity/packedarray.h"

#include "tq/common/debugallocations.h"
#include "tq/common/log.h"

namespace tq::detail {

void ReportPackedArrayMemory(const char* name, const char* verb, std::size_t bytes, std::int32_t objects) {
  if (!gDebugAllocations) return;
  TQ_LOG(INFO) << "Memory: PackedArray<" << name << "> " << verb << " " << (bytes / 1024) << "kB (" << objects
               << " objects)";
}

void ReportPackedArrayError(const char* name, const std::string& text) {
  TQ_LOG(WARN) << "Error: PackedArray<" << name << ">:" << text << "\n";
}

}  // namespace tq::detail

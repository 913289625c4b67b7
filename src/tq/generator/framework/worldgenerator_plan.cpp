// The region plan: marker, plan version, the generator save as a byte
// string, the ambient-sound grid and a test marker.

#include <cstdint>
#include <istream>
#include <ostream>
#include <sstream>
#include <string>

#include "tq/common/data/archive.h"
#include "tq/common/log.h"
#include "tq/generator/framework/worldgenerator.h"
#include "tq/generator/framework/worldgeneratorimpl.h"

namespace tq {

void WorldGenerator::savePlan(std::ostream& out) {
  TQ_CHECK(mWorldGeneratorImpl) << "Error with world generator";
  if (!mWorldGeneratorImpl) return;

  Archive archive(&out, "OutArchive");
  archive.serialiseMarker();
  archive.serialise(kPlanVersion);

  std::ostringstream save(std::ios::out | std::ios::binary);
  mWorldGeneratorImpl->writeSave(save);
  archive.serialise(save.str());

  archive.serialiseVersion(AmbientSoundSubChunk::kVersion);
  archive.serialise(mAmbientSounds);
  archive.serialise(kPlanTestMarker);
}

void WorldGenerator::loadPlan(std::istream& in) {
  TQ_CHECK(mWorldGeneratorImpl);
  if (!mWorldGeneratorImpl) return;

  // While the plan is read, archive errors are warnings: reading goes on with
  // what could be read. Restored on every way out, a FATAL included.
  const ScopedArchiveErrorsAreFatal errorsAreWarnings(false);

  Archive archive(&in, "WorldGenerator::Plan");
  archive.serialiseMarker();
  std::int32_t version = 0;
  archive.serialise(version);
  if (version != kPlanVersion) return;

  std::string save;
  archive.serialise(save);
  {
    std::istringstream saveStream(save, std::ios::in | std::ios::binary);
    mWorldGeneratorImpl->readSave(saveStream);
  }

  archive.serialiseVersion(AmbientSoundSubChunk::kVersion);
  archive.serialise(mAmbientSounds);

  std::int32_t testMarker = 0;
  archive.serialise(testMarker);
  TQ_CHECK(testMarker == 123);
}

}  // namespace tq

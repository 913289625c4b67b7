// The region plan: marker, plan version, the generator save as a byte
// string, the ambient-sound grid and a test marker.

#include <cstdint>
#include <istream>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>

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
  if (!archive.fail()) {
    std::istringstream saveStream(save, std::ios::in | std::ios::binary);
    mWorldGeneratorImpl->readSave(saveStream);
  }

  // One cell per sub-chunk of the world: a grid of another size, or one that
  // failed to read, is damage, and the region keeps the default grid.
  archive.serialiseVersion(AmbientSoundSubChunk::kVersion);
  Array2D<AmbientSoundSubChunk> sounds;
  archive.serialise(sounds);
  const int width = mWidth * 16;
  const int height = mHeight * 16;
  if (archive.fail()) {
    TQ_LOG(WARN) << archive.name() << ": the ambient-sound grid is damaged; kept the default grid";
    mAmbientSounds.resize(width, height, AmbientSoundSubChunk());
  } else if (sounds.width() != width || sounds.height() != height) {
    TQ_LOG(WARN) << archive.name() << ": an ambient-sound grid of " << sounds.width() << "x" << sounds.height()
                 << " for a world of " << width << "x" << height << " sub-chunks; kept the default grid";
    mAmbientSounds.resize(width, height, AmbientSoundSubChunk());
  } else {
    // Shares of a sub-chunk's cells: anything but a fraction is damage.
    int refused = 0;
    for (int x = 0; x < width; ++x) {
      for (int y = 0; y < height; ++y) {
        AmbientSoundSubChunk& cell = sounds.at(x, y);
        for (double* share : {&cell.treeShare, &cell.wallShare, &cell.openShare}) {
          if (*share >= 0.0 && *share <= 1.0) continue;  // NaN fails too
          *share = 0.0;
          ++refused;
        }
      }
    }
    if (refused > 0) {
      TQ_LOG(WARN) << archive.name() << ": " << refused << " ambient-sound shares outside 0..1; taken as 0";
    }
    mAmbientSounds = std::move(sounds);
  }

  std::int32_t testMarker = 0;
  archive.serialise(testMarker);
  TQ_CHECK(testMarker == 123);
}

}  // namespace tq

#pragma once
// The front of one region's world generation. Every region owns one (the
// region record's generator) from the moment the record exists: it picks the
// generator class by the region type, keeps the generation random source
// seeded from the region's seed, runs the generator with retries, applies the
// shared passes, copies the result into the world and keeps one cell of
// ambient-sound shares per 16 by 16 sub-chunk. After generation it stays for
// the whole game: the mob spawner asks it for spawn requests, the event pump
// hands it every event, and the game writes and reads its region plan.
//
// Generation is reproducible: every random number comes from mRandom, and the
// front checks after each run that the cosmetic source (tq::CRand) of the
// generating thread was left untouched.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>

#include "tq/common/random/random.h"
#include "tq/generator/framework/worldgenrecords.h"
#include "tq/scene/region/scene/events.h"
#include "tq/system/events/eventstreamer.h"
#include "tq/world/array2d.h"
#include "tq/world/mobspawnrequest.h"
#include "tq/world/region.h"

namespace tq {

class FireManager;
class FluidManager;
class GameServices;
class World;
class WorldGeneratorImpl;

// Watches one generation for the developer tools: the end of each stage
// ("generate", "shared passes", "world copy" or "html dump", "release") and
// the generated region before its grids and object layers are released.
class GenerationObserver {
 public:
  virtual ~GenerationObserver() = default;
  virtual void stageDone(const char* /*stage*/) {}
  virtual void generated(WorldGeneratorImpl& /*generator*/) {}
};

class WorldGenerator : public EventStreamer, public EventReceiver {
 public:
  static constexpr int kMaxAttempts = 10;
  // The versions this build writes into the region plan.
  static constexpr std::int32_t kPlanVersion = 2;
  static constexpr std::int32_t kPlanTestMarker = 123;

  // The front of the region; the region must stay where it is while the
  // front lives. A region type without a generator (0, 1, 8, 9) is FATAL.
  explicit WorldGenerator(Region& region);
  ~WorldGenerator() override;

  // Generates the region into the world and the two managers (all three
  // required), or, in debug mode (all three null), writes it as an HTML page
  // instead. True on success; false after ten failed attempts or when the
  // cosmetic random source was used while generating.
  bool generate(World* world, FluidManager* fluidManager, FireManager* fireManager, bool debugMode);

  // A new generator for the region's type, or null.
  std::unique_ptr<WorldGeneratorImpl> createImpl();

  // The region plan: what a saved region needs to be entered again without
  // generating it anew. savePlan runs where the game prepares saves (main
  // thread): the generator save reads live entities. loadPlan runs while a
  // saved game is loaded; damaged plans end in warnings or the FATAL test
  // marker check, never in a crash.
  void loadPlan(std::istream& in);
  void savePlan(std::ostream& out);

  MobSpawnRequestList getNPCSpawnRequests();
  MobSpawnRequestList getSpawnRequests(int chunkX, int chunkY, int subX, int subY);
  // The event pump's world-generator receiver: every event goes to the
  // generator.
  void onEvent(EventType kind, void* event) override;

  // The cell of the sub-chunk (chunkX * 16 + subX, chunkY * 16 + subY);
  // outside the grid its out-of-range element.
  AmbientSoundSubChunk& getAmbientSound(int chunkX, int chunkY, int subX, int subY);

  // Writes made to the region record while generating go through the front
  // (they happen on the generating thread). A surface connector that keeps
  // failing asks for its long form; later attempts and the saved region keep it.
  void setConnectorSize(int size);

  int width() const { return mWidth; }
  int height() const { return mHeight; }
  Region& region() const;
  std::uint32_t seed() const { return mSeed; }
  WorldGeneratorImpl* impl() const { return mWorldGeneratorImpl.get(); }
  Random& random() { return mRandom; }
  const Array2D<AmbientSoundSubChunk>& ambientSounds() const { return mAmbientSounds; }
  // Null for none; set before generate() starts, from the thread that runs it
  // or before that thread starts.
  void setObserver(GenerationObserver* observer) { mObserver = observer; }

 private:
  // The game whose region list held the region when the generator was made:
  // region() then looks the record up there by index, as the list may have
  // been reallocated since.
  GameServices* mGame = nullptr;
  int mRegionIndex;
  Region* mRegion;
  Random mRandom;
  int mWidth;
  int mHeight;
  std::uint32_t mSeed;
  Array2D<AmbientSoundSubChunk> mAmbientSounds;
  std::unique_ptr<WorldGeneratorImpl> mWorldGeneratorImpl;
  GenerationObserver* mObserver = nullptr;
};

// A new front for the region, owned the way the region record holds it.
WorldGeneratorPtr CreateWorldGenerator(Region& region);

// Test seam: while set, createImpl asks this first; a null answer falls
// through to the table of region types. Set it before generation starts
// (it is read by the generating thread).
using WorldGeneratorFactory =
    std::function<std::unique_ptr<WorldGeneratorImpl>(WorldGenerator& front, Random* random, RegionType type)>;
void SetWorldGeneratorFactoryForTests(WorldGeneratorFactory factory);

}  // namespace tq

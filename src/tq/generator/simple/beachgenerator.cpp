#include "tq/generator/simple/beachgenerator.h"

#include "tq/common/log.h"

namespace tq {

namespace {

constexpr std::uint16_t kSand = 183;
constexpr std::uint16_t kClayWall = 17;
constexpr int kSandRows = 128;
constexpr int kWalledRows = 64;

}  // namespace

BeachGenerator::BeachGenerator(WorldGenerator* worldGenerator, Random* random)
    : WorldGeneratorImpl(worldGenerator, random) {}

BeachGenerator::~BeachGenerator() = default;

void BeachGenerator::generate() {
  TQ_LOG(INFO) << "Beach Generator: Generating World Plan";
  mTerrain.resize(mWidth * 32, mHeight * 32, TerrainCell());
  for (int x = 0; x < mBlocks.width(); ++x) {
    for (int y = 0; y < kSandRows && y < mBlocks.height(); ++y) {
      BlockData& cell = mBlocks.at(x, y);
      cell.foreground = Block(kSand);
      cell.foregroundExtra = 0;
      if (y < kWalledRows) {
        cell.background = Block(kClayWall);
        cell.backgroundExtra = 0;
      }
    }
  }
  mHorizon = kSandRows;
  mSpawnPosition = sf::Vector2<double>(mBlocks.width() / 2, kSandRows);
}

}  // namespace tq
